/*
 * Lists template files, reads them as UTF-8 and fills them with a feed into a target file. Export
 * is ReadTemplate followed by Write; a caller that already has the text can start at Write. Write
 * streams the pieces from CTemplateSubstitution into a CAtomicFile, and the target is replaced at
 * Commit. Failures come back as a Result, with the reason in cause where the caller passed one.
 */
#include "core/publish/TemplateExport.h"

#include "core/app/TextEncoding.h"
#include "core/feed/AtomicFile.h"
#include "core/publish/TemplateSubstitution.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

std::vector<CTemplateExport::TemplateFile> CTemplateExport::List(const std::string& folder)
{
    std::vector<TemplateFile> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // A separate error code, so that an entry whose type can't be read is skipped without
        // ending the loop, which stops on error.
        std::error_code typeError;
        if (name.empty() || name[0] == '.' || !it->is_regular_file(typeError))
            continue;
        files.push_back({it->path().string(), std::move(name)});
    }
    // Compares bytes, so capitals come before small letters: "Z.html" precedes "a.html".
    std::sort(files.begin(), files.end(),
        [](const TemplateFile& a, const TemplateFile& b) { return a.m_fileName < b.m_fileName; });
    return files;
}

std::string CTemplateExport::NameWithoutExtension(const std::string& fileName)
{
    // Without a dot rfind gives npos, and substr then returns the whole name.
    return fileName.substr(0, fileName.rfind('.'));
}

std::string CTemplateExport::Extension(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

std::string CTemplateExport::SwitchExtension(const std::string& target, const std::string& extension)
{
    const size_t dot = target.rfind('.');
    return (dot == std::string::npos ? std::string() : target.substr(0, dot)) + extension;
}

std::string CTemplateExport::ProposedName(const std::string& feedFileName, const std::string& extension)
{
    return NameWithoutExtension(feedFileName) + extension;
}

std::optional<std::string> CTemplateExport::ReadTemplate(const std::string& path, std::string* cause)
{
    // Stores the reason if the caller wants it and gives the empty result, so that each failure
    // below is a single return.
    auto failed = [&](const std::string& why) -> std::optional<std::string> {
        if (cause)
            *cause = why;
        return std::nullopt;
    };
    std::error_code error;
    // status follows links, so a link to a regular file is accepted as a template.
    const fs::file_status status = fs::status(path, error);
    if (error)
        return failed("can't read " + path + ": " + error.message());
    // A pipe or device could block the read or never end.
    if (!fs::is_regular_file(status))
        return failed("not a regular file: " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return failed("can't read " + path + ": " + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return failed("can't read " + path);
    std::string text;
    // The mark decides the decoding and is cut off first: 2 bytes for UTF-16, 3 for UTF-8. The
    // last argument is true for FE FF, the big-endian order.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        text = CTextEncoding::Utf16ToUtf8(std::string_view(bytes).substr(2), bytes[0] == '\xFE');
    else if (bytes.starts_with("\xEF\xBB\xBF"))
        text = CTextEncoding::ToUtf8(std::string_view(bytes).substr(3));
    else
        text = CTextEncoding::ToUtf8(bytes);
    // Must come after the conversion, since plain letters in UTF-16 contain zero bytes and the raw
    // text would end at the first of them. Without a NUL find gives npos, and min keeps the full
    // size.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

CTemplateExport::Result CTemplateExport::Export(
    const CFeedDocument& feed, const std::string& templatePath, const std::string& target, std::string* cause)
{
    std::optional<std::string> text = ReadTemplate(templatePath, cause);
    if (!text)
        return kTemplateUnreadable;
    // The text is moved, as it isn't needed here again.
    return Write(feed, std::move(*text), target, cause);
}

CTemplateExport::Result CTemplateExport::Write(
    const CFeedDocument& feed, std::string templateText, const std::string& target, std::string* cause)
{
    std::error_code error;
    // Noted before Open, as it decides which failure is reported: an existing target couldn't be
    // replaced, a new one couldn't be written. A link counts as existing even if it leads nowhere.
    const bool targetExists = fs::exists(fs::symlink_status(target, error));
    CAtomicFile file(target);
    if (!file.Open()) {
        if (cause)
            *cause = file.Error();
        return targetExists ? kTargetNotReplaced : kTargetNotWritten;
    }
    const CTemplateSubstitution substitution(std::move(templateText));
    const bool written =
        substitution.Fill(feed, [&file](std::string_view piece) { return file.Write(piece.data(), piece.size()); });
    // Commit runs only after a complete fill. If either fails, the result is kTargetNotWritten,
    // whether or not the target existed.
    if (written && file.Commit())
        return kExported;
    if (cause)
        *cause = file.Error();
    return kTargetNotWritten;
}
