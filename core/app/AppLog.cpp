/*
 * Appends timestamped lines to a log file and normalises paths. Write opens and closes the file on
 * each call, so no handle stays open between lines; with no folder or a failed open the line is
 * dropped.
 */
#include "core/app/AppLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

CAppLog::CAppLog(std::string userDataFolder, std::string versionText)
    : m_userDataFolder(std::move(userDataFolder)), m_versionText(std::move(versionText))
{
}

void CAppLog::Write(const std::string& text) const noexcept
{
    // Write is noexcept, so an exception leaving it, such as from a failed allocation, would end
    // the program.
    try {
        if (m_userDataFolder.empty())
            return;
        std::FILE* file = std::fopen(Path().c_str(), "ab");
        if (!file)
            return;
        std::string out;
        // Position 0 at the end means a new or empty file, which gets the version line first.
        if (std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) == 0)
            out = "Morvane Tidewright Version : " + m_versionText + "\r\n";
        out += TimeText() + " => " + text + "\r\n";
        std::fwrite(out.data(), 1, out.size(), file);
        std::fclose(file);
    } catch (...) {
    }
}

std::string CAppLog::TimeText()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The part within the second: 12345 ms gives 345.
    const int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local {};
    localtime_r(&seconds, &local);
    return TimeText(local.tm_hour, local.tm_min, local.tm_sec, millis);
}

std::string CAppLog::TimeText(int hour, int minute, int second, int millisecond)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d:%03d", hour, minute, second, millisecond);
    return buffer;
}

std::string CAppLog::CanonicalPath(const std::string& path)
{
    static const std::string notFound = "Error: Path not found!";
    if (path.empty())
        return notFound;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return notFound;
    // Also resolves paths whose last parts don't exist yet, so a missing file alone doesn't give
    // the error text.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    if (error)
        return notFound;
    return canonical.string();
}
