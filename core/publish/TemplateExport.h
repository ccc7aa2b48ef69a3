#pragma once

#include <optional>
#include <string>
#include <vector>

class CFeedDocument;

// The export templates of a folder and the export of a feed through one of them into a file.
class CTemplateExport {
public:
    // kExported, or the key of the text that tells what failed.
    enum Result {
        kExported = 0,
        kTargetNotReplaced = 16015,  // the target is read-only or not a file; it stays as it was
        kTemplateUnreadable = 16025,
        kTargetNotWritten = 16026,  // the target's folder is missing or read-only, or the disk full
    };

    struct TemplateFile {
        std::string m_path;
        std::string m_fileName;
    };

    // The files of folder, sorted by file name (directory order differs between file systems);
    // sub-folders and hidden files are left out.
    static std::vector<TemplateFile> List(const std::string& folder);
    // "HTML Tabelle.html" -> "HTML Tabelle"; a name without "." stays whole.
    static std::string NameWithoutExtension(const std::string& fileName);
    // From the last "." to the end, dot included: "HTML Tabelle.html" -> ".html"; empty without.
    static std::string Extension(const std::string& fileName);
    // The target with the extension of another template: "/out/News.html" -> "/out/News.csv";
    // a target without "." becomes the extension alone.
    static std::string SwitchExtension(const std::string& target, const std::string& extension);
    // The file name to propose for an export: the feed's file name up to its last "." followed
    // by the extension: "News.xml" -> "News.html".
    static std::string ProposedName(const std::string& feedFileName, const std::string& extension);

    // The template as UTF-8, up to its first NUL. A byte-order mark names UTF-16 (little or big
    // endian) or UTF-8 and is dropped; without one the bytes are taken as UTF-8 when they are,
    // else as Windows-1252. Nothing when it can't be read; cause, when given, then says why and
    // where ("can't read /t/a.html: Permission denied").
    static std::optional<std::string> ReadTemplate(const std::string& path, std::string* cause = nullptr);
    // Fills the template with the feed's articles and writes the result as UTF-8 without a
    // byte-order mark: into a temporary file beside the target, renamed over it once complete,
    // so that a failed export leaves an earlier one as it was. cause, when given, gets what failed
    // and where, with the system's reason ("can't write /a/b.html: No space left on device").
    static Result Export(const CFeedDocument& feed, const std::string& templatePath, const std::string& target,
        std::string* cause = nullptr);
    // The same with the template's text already read; the preview writes its files through this.
    static Result Write(
        const CFeedDocument& feed, std::string templateText, const std::string& target, std::string* cause = nullptr);
};
