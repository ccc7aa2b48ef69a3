#pragma once

#include "core/TidewrightVersion.h"

#include <string>

// Makes this program the one that opens .rss, .xml and .rdf files, the freedesktop way:
// a desktop entry under $XDG_DATA_HOME/applications that runs the program with the file, and
// that entry as the default for the file's MIME type in $XDG_CONFIG_HOME/mimeapps.list. An association is only ever
// added or renewed, never removed.
class CGCFileTypeAccess {
public:
    enum FileType { Rss, Xml, Rdf };

    // The id of the installed desktop entry, which the user's entry takes the place of.
    static constexpr const char* kDesktopEntryId = kTidewrightDesktopId;

    CGCFileTypeAccess() = default;
    explicit CGCFileTypeAccess(std::string programPath) : m_programPath(std::move(programPath)) {}

    void SetProgramPath(std::string programPath) { m_programPath = std::move(programPath); }
    const std::string& ProgramPath() const { return m_programPath; }

    // Writes the desktop entry (adding the type to its MimeType list) and makes it the
    // type's default. False when the program path is unknown or a file could not be written;
    // every other line of mimeapps.list is kept as it was.
    bool RegisterFileType(FileType type) const;
    // True only when mimeapps.list names our entry first as the type's default and the
    // entry runs the program at its current path: a moved program counts as unregistered.
    bool IsFileTypeRegistered(FileType type) const;

    // "application/rss+xml", "application/xml", "application/rdf+xml".
    static const char* MimeType(FileType type);
    // The desktop entry's Exec value for a program path, as the file holds it:
    //   /opt/tw/tidewright %f
    //   "/opt/my tools/tidewright" %f        (quoted when the path holds a reserved character)
    static std::string ExecValue(const std::string& programPath);
    // Where the entry and the defaults live, from the XDG variables at the time of the call.
    static std::string DesktopEntryPath();
    static std::string MimeAppsPath();

private:
    std::string m_programPath;
};
