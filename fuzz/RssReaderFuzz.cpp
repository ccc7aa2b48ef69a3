// The RSS reader on any bytes. A feed it accepts is written back as RSS 2.0, and a file the
// writer reports as written must be one the reader accepts again: the writer is to fail rather
// than leave a feed that can't be opened.

#include "FuzzFile.h"
#include "FuzzFolder.h"
#include "FuzzRoundTrip.h"
#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzFile input;
    static const CFuzzFolder output;
    static const CAppContext context;
    if (!input.Set(data, size))
        return 0;
    CFeedDocument feed(context, "", false);
    feed.m_location.m_folder = input.Folder();
    feed.m_location.m_fileName = input.Name();
    if (!CRssReader::ReadFeed(feed).Accepted())
        return 0;
    CFuzzRoundTrip::SaveAndReadAgain(feed, output, "a feed");
    return 0;
}
