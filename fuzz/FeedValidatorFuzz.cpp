// The validator on any bytes: the file check, and for a file the reader takes, the check of the
// document and of the open feed. Every fix on offer is applied; the document must still be
// saved and read again, and a fix applied once is not offered again for the same problem.

#include "FuzzFile.h"
#include "FuzzFolder.h"
#include "FuzzRoundTrip.h"
#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditor.h"
#include "core/feed/RssReader.h"
#include "core/validate/FeedFix.h"
#include "core/validate/FeedValidator.h"
#include "core/validate/ValidationOptions.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzFile input;
    static const CFuzzFolder output;
    static const CAppContext context;
    if (!input.Set(data, size))
        return 0;
    const CValidationReport fileReport = CFeedValidator::CheckFile(input.Path());
    CFeedDocument feed(context, "", false);
    feed.m_location.m_folder = input.Folder();
    feed.m_location.m_fileName = input.Name();
    if (!CRssReader::ReadFeed(feed).Accepted())
        return 0;
    CFeedValidator::CheckFeed(feed, fileReport, CFeedValidator::OptionsFor(feed));
    CValidationOptions options;
    options.m_selfUrl = "https://example.org/feed.xml";
    const CValidationReport report = CFeedValidator::CheckDocument(feed, options);

    CFeedEditor editor(feed, {true, " +0100"});
    for (const CFeedProblem& problem : report.m_problems) {
        if (!CFeedFix::CanApply(feed, problem))
            continue;
        CFeedFix::Apply(editor, problem);
        if (problem.m_fix != FixKind::kDropDuplicate && CFeedFix::CanApply(feed, problem)) {
            std::fprintf(stderr, "a fix applied is offered again\n");
            std::abort();
        }
    }
    CFuzzRoundTrip::SaveAndReadAgain(feed, output, "a fixed feed");
    CFeedValidator::CheckFile(output.Path() + "feed.xml");
    return 0;
}
