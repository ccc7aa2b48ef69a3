/*
 * Turns the picture and enclosure addresses of a feed into lists of local files to upload, and
 * makes absolute picture addresses relative. The two Collect methods hand each address to Take,
 * which skips web addresses, has RelativeFile turn the rest into file names and LiesInside check
 * where links lead, then lists or refuses them. StripImageFolder works the other way:
 * InsideImageFolder turns a path or file: address into an encoded relative one that RelativeFile
 * can read back. A picture chosen by absolute path is therefore refused by CollectPictures until
 * StripImageFolder has run.
 */
#include "core/publish/MediaCollector.h"

#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditor.h"
#include "core/feed/PodcastFields.h"
#include "core/publish/RelativePath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The value of one hex digit in either case, -1 for another character: 'F' is lowered to 'f' and
// gives 5 + 10 = 15.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Nothing for a "%" without two hex digits after it.
std::optional<std::string> PercentDecoded(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both digits must exist: in "a%2" the "%" is at 1, and 1 + 2 is not below the size 3, so
        // the text is refused.
        const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        // An escape gives one byte, not one character: "%C3" is 12 * 16 + 3 = 195, the first half
        // of a two-byte UTF-8 letter.
        decoded += static_cast<char>(high * 16 + low);
        // Skipping the digits keeps decoding to a single pass: "%2541" becomes "%41", not "A".
        i += 2;
    }
    return decoded;
}

// A relative path as an address: what an address can't hold as it is gets its escape.
std::string PathAddress(std::string_view path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string address;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // "%", "?" and "#" are not in the list, so they get escapes; RelativeFile would otherwise
        // decode them or cut the name there. "/" stays, as it separates folders.
        if (std::isalnum(byte) || std::string_view("-._~/!$&'()*+,;=:@").find(c) != std::string_view::npos) {
            address += c;
        } else {
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 0x0F];
        }
    }
    return address;
}

// start is in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    // The size is compared first because std::equal reads as many characters of text as start has.
    return text.size() >= start.size() && std::equal(start.begin(), start.end(), text.begin(), [](char lower, char c) {
        return std::tolower(static_cast<unsigned char>(c)) == lower;
    });
}

// The local path of a file: address ("file:///a", "file://localhost/a", "file:/a"), still
// encoded; nothing for another host or another kind of address.
std::optional<std::string_view> FileAddressPath(std::string_view address)
{
    if (!StartsWithNoCase(address, "file:"))
        return std::nullopt;
    address.remove_prefix(5);
    if (address.starts_with("//")) {
        address.remove_prefix(2);
        const size_t slash = address.find('/');
        if (slash == std::string_view::npos)
            return std::nullopt;
        const std::string_view host = address.substr(0, slash);
        // With the length fixed at 9, the prefix test becomes a test for equality, and
        // "localhost2" is refused.
        if (!host.empty() && (host.size() != 9 || !StartsWithNoCase(host, "localhost")))
            return std::nullopt;
        address.remove_prefix(slash);
    }
    if (!address.starts_with('/'))
        return std::nullopt;
    return address;
}

// Whether folder + file, links followed, still lies inside folder. A file that isn't there is
// inside: the transfer reports it missing, as it does a missing picture.
bool LiesInside(const std::string& folder, const std::string& file)
{
    std::error_code error;
    const fs::path path = fs::path(folder) / file;
    // symlink_status looks at the entry itself, so a link whose target is gone does not count as
    // missing here.
    if (!fs::exists(fs::symlink_status(path, error)))
        return true;
    const fs::path real = fs::weakly_canonical(path, error);
    if (error)
        return false;
    // The folder is resolved too, since it may be reached through a link itself: with /pics
    // leading to /data/pics, both sides start with /data/pics and a.png stays inside.
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    const fs::path inside = real.lexically_relative(base);
    // A target outside begins with a ".." component. Comparing the component rather than the text
    // lets a file named "..a.png" pass.
    return !inside.empty() && *inside.begin() != "..";
}

// Lists the file an address names inside folder, or refuses the address.
void Take(const std::string& address, const std::string& folder, std::vector<std::string>& folders,
    std::vector<std::string>& files, std::vector<std::string>& refused)
{
    // Neither case is an error, so nothing is added to refused.
    if (address.empty() || CMediaCollector::IsWebAddress(address))
        return;
    // An empty folder leaves file empty as well, so the address is refused before LiesInside could
    // resolve it against the current directory.
    const std::optional<std::string> file = folder.empty() ? std::nullopt : CMediaCollector::RelativeFile(address);
    if (!file || !LiesInside(folder, *file)) {
        refused.push_back(address);
        return;
    }
    if (std::find(files.begin(), files.end(), *file) != files.end())
        return;
    folders.push_back(folder);
    files.push_back(*file);
}

}  // namespace

std::optional<std::string> CMediaCollector::RelativeFile(std::string_view address)
{
    // Cut before decoding, so that an escaped "?" or "#" stays in the name: "a%3Fb.mp3?x=1" names
    // "a?b.mp3".
    address = address.substr(0, address.find_first_of("?#"));
    if (address.find('\\') != std::string_view::npos)
        return std::nullopt;
    const std::optional<std::string> decoded = PercentDecoded(address);
    // The decoded text is what gets checked, as "%2E%2E/x" shows its ".." segment only then. The
    // cast to unsigned keeps UTF-8 bytes from 0x80 up from counting as negative and so as control
    // characters.
    if (!decoded || decoded->find('\\') != std::string::npos || !CRelativePath::StaysInside(*decoded)
        || std::any_of(decoded->begin(), decoded->end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte < 0x20 || byte == 0x7F;
           }))
        return std::nullopt;
    std::string file;
    size_t start = 0;
    // Each round takes one segment; the last one ends at size(), which puts start beyond it and
    // ends the loop. "./media//ep.mp3" becomes "media/ep.mp3", so that different spellings of one
    // file compare equal in Take.
    while (start <= decoded->size()) {
        size_t end = decoded->find('/', start);
        if (end == std::string::npos)
            end = decoded->size();
        const std::string_view segment = std::string_view(*decoded).substr(start, end - start);
        if (!segment.empty() && segment != ".") {
            if (!file.empty())
                file += '/';
            file += segment;
        }
        start = end + 1;
    }
    // "a/" names a folder.
    if (file.empty() || decoded->back() == '/')
        return std::nullopt;
    return file;
}

bool CMediaCollector::IsWebAddress(std::string_view address)
{
    return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

void CMediaCollector::CollectPictures(const CFeedDocument& feed, const std::string& imageFolder,
    std::vector<std::string>& folders, std::vector<std::string>& files, std::vector<std::string>& refused)
{
    // An empty folder stays empty instead of becoming "/", which would make the root of the file
    // system the image folder; Take then refuses the pictures.
    std::string folder = imageFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const CFeedNamespaces& namespaces = feed.m_channel.m_namespaces;
    Take(CPodcastFields::Get(feed.m_channel.m_extensions, namespaces, CPodcastFields::kImage), folder, folders, files,
        refused);
    for (const CFeedArticle& article : feed.m_articles.Rows())
        Take(CPodcastFields::Get(article.m_extensions, namespaces, CPodcastFields::kEpisodeImage), folder, folders,
            files, refused);
}

void CMediaCollector::CollectEnclosures(const CFeedDocument& feed, std::vector<std::string>& folders,
    std::vector<std::string>& files, std::vector<std::string>& refused)
{
    for (const CFeedArticle& article : feed.m_articles.Rows())
        Take(article.m_enclosureUrl, feed.m_location.m_folder, folders, files, refused);
}

std::optional<std::string> CMediaCollector::InsideImageFolder(
    const std::string& address, const std::string& imageFolder)
{
    if (imageFolder.empty())
        return std::nullopt;
    // The slash makes the prefix end at a folder boundary: "/pics" must not match "/pics2/a.jpg".
    std::string folder = imageFolder;
    if (folder.back() != '/')
        folder += '/';
    std::optional<std::string> path;
    // Only a file: address is decoded. A plain path is taken literally, so the "%" in
    // "/pics/50%.jpg" belongs to the name and comes out as "50%25.jpg" below.
    if (const std::optional<std::string_view> encoded = FileAddressPath(address))
        path = PercentDecoded(*encoded);
    else if (address.starts_with('/'))
        path = address;
    if (!path || !path->starts_with(folder))
        return std::nullopt;
    std::string relative = PathAddress(std::string_view(*path).substr(folder.size()));
    // Confirms that the result can be read back as a file; the folder itself leaves an empty text,
    // and a ".." segment after the folder is refused here.
    if (!RelativeFile(relative))
        return std::nullopt;
    return relative;
}

bool CMediaCollector::StripImageFolder(CFeedEditor& editor, const std::string& imageFolder)
{
    const CFeedDocument& feed = editor.Feed();
    const CFeedNamespaces& namespaces = feed.m_channel.m_namespaces;
    bool changed = false;
    // Writes one field back if its address lies in the folder. An address that is already relative
    // gives nothing, so a second run changes nothing.
    const auto strip = [&](const CFeedExtensions& kept, CPodcastFields::Field field, int list, uint32_t id) {
        const std::optional<std::string> relative =
            InsideImageFolder(CPodcastFields::Get(kept, namespaces, field), imageFolder);
        if (!relative)
            return;
        CPodcastFields::Write(editor, list, id, CPodcastFields::kStepNames + field,
            CPodcastFields::Set(kept, namespaces, field, *relative));
        changed = true;
    };
    // The channel has no row, so list and id are both 0.
    strip(feed.m_channel.m_extensions, CPodcastFields::kImage, 0, 0);
    for (const int list : {CFeedDocument::kArticles, CFeedDocument::kArchive}) {
        const CFeedArticleList& rows = feed.List(list);
        for (size_t i = 0; i < rows.Count(); ++i)
            strip(rows.At(i).m_extensions, CPodcastFields::kEpisodeImage, list, rows.At(i).m_id);
    }
    return changed;
}
