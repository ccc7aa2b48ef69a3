#pragma once

#include <string>

class CFeedDocument;

// The feed's archived articles in their own RSS 2.0 file in the user data folder.
class CArchiveFile {
public:
    // Digits and "_Archive.ar", as the program names archives: "4711_Archive.ar". Any other name
    // is no archive of ours, whatever a configuration file says.
    static bool IsArchiveName(const std::string& name);

    // 1 when written completely (the archive changed flag is then cleared), else 0; cause, when
    // given, then receives why (the system's reason where a call failed). A feed without an
    // archive name gets one first.
    static int WriteArchive(CFeedDocument& feed, std::string* cause = nullptr);
    // 1 on success (also when no archive file exists), 0 when the file can't be loaded.
    static int ReadArchive(CFeedDocument& feed);
};
