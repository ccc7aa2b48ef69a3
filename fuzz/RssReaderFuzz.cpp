// The RSS reader on any bytes. A feed it accepts is written back as RSS 2.0, and a file the
// writer reports as written must be one the reader accepts again: the writer is to fail rather
// than leave a feed that can't be opened.

#include "FuzzFile.h"
#include "FuzzFolder.h"
#include "app/AppContext.h"
#include "feed/FeedDocument.h"
#include "feed/RssReader.h"
#include "feed/RssWriter.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzFile input;
    static const CFuzzFolder output;
    static const CAppContext context;
    if (!input.Set(data, size))
        return 0;
    CFeedDocument feed(context, "", false);
    feed.m_folder = input.Folder();
    feed.m_fileName = input.Name();
    if (!CRssReader::ReadFeed(feed))
        return 0;
    feed.m_folder = output.Path();
    feed.m_fileName = "feed.xml";
    if (!CRssWriter::WriteFeed(feed))
        return 0;
    CFeedDocument again(context, "", false);
    again.m_folder = output.Path();
    again.m_fileName = "feed.xml";
    if (!CRssReader::ReadFeed(again)) {
        std::fprintf(stderr, "a feed written as complete was refused when read again\n");
        std::abort();
    }
    return 0;
}
