#pragma once

#include <string>

// Appends time-stamped lines to "Tidewright.log" in the user data folder.
// Holds no open file: every write opens, appends and closes, so a crash loses nothing written.
class CAppLog {
public:
    CAppLog() = default;
    CAppLog(std::string userDataFolder, std::string versionText);

    void SetFolder(std::string userDataFolder) { m_userDataFolder = std::move(userDataFolder); }
    void SetVersionText(std::string versionText) { m_versionText = std::move(versionText); }
    std::string Path() const { return m_userDataFolder + "Tidewright.log"; }

    // Never throws; a missing folder or full disk drops the line.
    void Write(const std::string& text) const noexcept;

    // "hh:mm:ss:mmm" of the current local time.
    static std::string TimeText();
    static std::string TimeText(int hour, int minute, int second, int millisecond);

    // The absolute, normalised form of a path; "Error: Path not found!" when it can't be formed.
    static std::string CanonicalPath(const std::string& path);

private:
    std::string m_userDataFolder;
    std::string m_versionText;
};
