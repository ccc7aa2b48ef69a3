#pragma once

#include <cstdint>
#include <string>

struct CAppContext;

// The lines of the transfer dialog, in the current language. Numbers are formatted as the C
// library does in its "C" locale, whatever the locale of the process:
//   TimeLeft(125, 1536, 3145728)  "2 Min 5 Sec (1.5 KB bis 3.00 MB kopiert)"
//   Rate(0.5) "512 Byte/Sec"   Rate(5.25) "5.25 KB/Sec"   Rate(42.4) "42 KB/Sec"
class CTransferText {
public:
    static constexpr int kFileNumberKey = 50650;
    static constexpr int kSentKey = 50651;
    static constexpr int kFileProgressKey = 50652;
    static constexpr int kOverallProgressKey = 50653;

    explicit CTransferText(const CAppContext& context) : m_context(context) {}

    // Up to 1023 "%d Bytes", below 1 MiB "%0.1f KB" of KiB, else "%0.2f MB" of MiB.
    std::string Size(uint64_t bytes) const;
    // "59 Sec", "2 Min", "2 Min 5 Sec".
    std::string Duration(long seconds) const;
    // The duration, then the amount copied in brackets.
    std::string TimeLeft(long seconds, uint64_t bytesSoFar, uint64_t totalBytes) const;
    // kilobytesPerSecond below 1 as bytes ("%0.0f Byte/Sec" of the value * 1024), below 10 as
    // "%0.2f KB/Sec", else "%0.0f KB/Sec".
    std::string Rate(double kilobytesPerSecond) const;
    // The caption while sending: "42 von /html/feed.xml fertig gestellt".
    std::string Caption(int percent, const std::string& remotePath) const;
    // How much of a file or upload is sent: "3.50 MB von 20.00 MB gesendet (17 %)".
    std::string Sent(uint64_t bytesSoFar, uint64_t totalBytes) const;
    // Which of the upload's files is on its way: "Datei 2 von 4".
    std::string FileNumber(int number, int count) const;
    // The file line: "/html/feed.xml bis ftp.example.org".
    std::string FileLine(const std::string& remotePath, const std::string& server) const;
    // A status text key (39014 and its fellows) and what follows it, joined by a blank.
    std::string Status(int textKey, const std::string& detail) const;
    // An error message: the text, and the detail on a line of its own below it.
    std::string Error(int textKey, const std::string& detail) const;

private:
    const CAppContext& m_context;
};
