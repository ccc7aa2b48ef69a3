/*
 * Tests the writer against the reader: what one reports as written, the other must accept.
 */
#include "FuzzRoundTrip.h"

#include "FuzzFolder.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"
#include "core/feed/RssWriter.h"

#include <cstdio>
#include <cstdlib>

void CFuzzRoundTrip::SaveAndReadAgain(CFeedDocument& feed, const CFuzzFolder& folder, const char* what)
{
    // The feed keeps this new location afterwards, and feed.xml stays in the folder, where
    // FeedValidatorFuzz checks it again.
    feed.m_location.m_folder = folder.Path();
    feed.m_location.m_fileName = "feed.xml";
    // A refusal to write is a permitted outcome, not a finding.
    if (!CRssWriter::WriteFeed(feed))
        return;
    CFeedDocument again(feed.Environment(), "", false);
    again.m_location.m_folder = folder.Path();
    again.m_location.m_fileName = "feed.xml";
    if (!CRssReader::ReadFeed(again).Accepted()) {
        std::fprintf(stderr, "%s written as complete was refused when read again\n", what);
        std::abort();
    }
}
