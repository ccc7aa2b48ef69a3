#pragma once

class CFeedDocument;

// The feed's archived articles in their own RSS 2.0 file in the user data folder.
class CArchiveFile {
public:
    // 1 when written completely (the archive changed flag is then cleared), else 0.
    static int WriteArchive(CFeedDocument& feed);
    // 1 on success (also when no archive file exists), 0 when the file can't be loaded.
    static int ReadArchive(CFeedDocument& feed);
};
