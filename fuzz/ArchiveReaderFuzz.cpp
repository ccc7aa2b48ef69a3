// The archive reader on any bytes.

#include "FuzzFile.h"
#include "core/app/AppContext.h"
#include "core/feed/ArchiveFile.h"
#include "core/feed/FeedDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzFile input;
    // Built once, after input, whose folder it reads; later inputs change only the file's content.
    static const CAppContext context = [] {
        CAppContext archives;
        archives.m_userDataFolder = input.Folder();
        return archives;
    }();
    if (!input.Set(data, size))
        return 0;
    // A new document for each input, so nothing read from one carries over to the next.
    CFeedDocument feed(context, "", false);
    feed.m_location.m_archiveFileName = input.Name();
    CArchiveFile::ReadArchive(feed);
    return 0;
}
