#pragma once

#include "core/validate/ValidationOptions.h"
#include "core/validate/ValidationReport.h"

#include <string>

class CFeedDocument;

// The feed validator. Checks a feed file as written (what the reader drops included) or a
// feed in memory (unsaved edits included), against RSS 2.0, the RSS Advisory Board's best
// practices and the podcast directories' requirements. CValidationRules gives each problem's
// texts, CFeedFix mends what can be mended without asking.
class CFeedValidator {
public:
    // The file at path, with line and column of each problem; m_readable is false when it
    // can't be read as a feed.
    static CValidationReport CheckFile(const std::string& path, const CValidationOptions& options = {});
    // The feed in memory: what saving it would write.
    static CValidationReport CheckDocument(const CFeedDocument& feed, const CValidationOptions& options = {});
    // What the editor shows for an open feed. Without unsaved changes the feed is its file,
    // checked with lines and all the file holds. With changes (or when the file can't be read)
    // the document is checked, and the problems only the saved file can show (the XML
    // declaration, duplicates, unknown elements, extensions) are added from it with m_fromFile.
    static CValidationReport CheckFeed(const CFeedDocument& feed, const CValidationOptions& options = {});
    // The same with the file's report made before (at opening or saving): a check after an edit
    // then reads no file. fileReport is CheckFile's report of the feed's file.
    static CValidationReport CheckFeed(
        const CFeedDocument& feed, const CValidationReport& fileReport, const CValidationOptions& options = {});

    // The options the editor checks a feed with. Its web address is known only when the feed
    // itself makes it certain: a channel link to the feed's own file ("https://example.org/
    // news.xml" for news.xml). The upload settings name a server folder, not a web address.
    static CValidationOptions OptionsFor(const CFeedDocument& feed);
};
