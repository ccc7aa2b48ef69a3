#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CFeedDocument;
class CFeedEditor;

// Finds the local files a podcast feed names besides its descriptions' pictures, so that an
// upload sends them with the feed: the cover (itunes:image of the channel) and the episodes'
// pictures, which lie in the image folder as the descriptions' pictures do, and the enclosures
// whose address is relative to the feed file's folder. Each goes to the same relative place
// on the server. Web addresses are left alone; any other address that is not relative and
// inside its folder is refused, so that a feed from elsewhere can't make the upload send
// files from anywhere else.
class CMediaCollector {
public:
    // The file a relative address names inside its folder: the query and fragment left off,
    // percent escapes decoded, "." and empty segments dropped: "media/ep%201.mp3" ->
    // "media/ep 1.mp3". Nothing for an address that is absolute, has a scheme, a ".." segment
    // or a backslash (decoded or not), a control character or a broken escape, or names no file.
    static std::optional<std::string> RelativeFile(std::string_view address);

    // An http or https address: not a local file, and not the upload's business.
    static bool IsWebAddress(std::string_view address);

    // Appends imageFolder to folders and the file to files for the cover and the pictures of
    // the articles (not the archived ones, which stay local) whose address is relative, as
    // CImageCollector::CollectImages does. A file already listed by its name is not listed
    // again. An address that is neither a web address nor such a file (without an image folder,
    // no picture is) goes to refused; so does a file that lies outside its folder through a
    // symbolic link.
    static void CollectPictures(const CFeedDocument& feed, const std::string& imageFolder,
        std::vector<std::string>& folders, std::vector<std::string>& files, std::vector<std::string>& refused);
    // The same for the articles' enclosures, relative to the feed's folder.
    static void CollectEnclosures(const CFeedDocument& feed, std::vector<std::string>& folders,
        std::vector<std::string>& files, std::vector<std::string>& refused);

    // Makes the picture addresses that name a file inside imageFolder (a path or a file:
    // address, as choosing a picture writes it) relative to that folder, as the descriptions'
    // pictures become before an upload: "file:///home/anna/Bilder/cover%201.jpg" with
    // "/home/anna/Bilder/" -> "cover%201.jpg". The cover, and the pictures of the articles and
    // archived articles, each change through the editor. Returns whether anything changed.
    static bool StripImageFolder(CFeedEditor& editor, const std::string& imageFolder);

    // The address of a picture inside imageFolder relative to it; nothing when it names no file
    // there or is not a path or file: address.
    static std::optional<std::string> InsideImageFolder(const std::string& address, const std::string& imageFolder);
};
