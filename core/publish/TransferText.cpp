/*
 * Builds the lines of the transfer dialog from numbers and from words that m_context gives for the
 * current language. The longer lines are put together from the shorter: TimeLeft uses Duration and
 * Size, Sent uses Size. The words are looked up at each call and none is kept, but the context is
 * held by reference and must outlive the object.
 */
#include "core/publish/TransferText.h"

#include "core/app/AppContext.h"
#include "core/app/TextKeys.h"
#include "core/validate/ValidationRules.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// printf's "%0.<decimals>f" without the process's locale: the point is always a point.
std::string Fixed(double value, int decimals)
{
    // Room for the largest double in fixed notation with the few decimals asked for.
    char buffer[std::numeric_limits<double>::max_exponent10 + 64];
    // to_chars writes no closing zero, so the string ends at result.ptr. The buffer's 308 + 64
    // characters hold a sign, 309 digits, the point and up to 61 decimals.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string CTransferText::Size(uint64_t bytes) const
{
    if (bytes < 1024)
        return std::to_string(bytes) + " " + m_context.LangText(TextKey::kBytes);
    // The unit follows from the exact count, before any rounding: 1023 is still in bytes, 1024
    // gives "1.0" and 1048576 gives "1.00" of the next unit.
    if (bytes < 1048576)
        return Fixed(static_cast<double>(bytes) / 1024.0, 1) + " " + m_context.LangText(TextKey::kKilobytes);
    return Fixed(static_cast<double>(bytes) / 1048576.0, 2) + " " + m_context.LangText(TextKey::kMegabytes);
}

std::string CTransferText::Duration(long seconds) const
{
    if (seconds < 60)
        return std::to_string(seconds) + " " + m_context.LangText(TextKey::kSeconds);
    // Minutes are the largest unit, so 7200 seconds give 120 minutes; the rest of 0 is left out.
    const long minutes = seconds / 60;
    const long rest = seconds % 60;
    std::string text = std::to_string(minutes) + " " + m_context.LangText(TextKey::kMinutes);
    if (rest != 0)
        text += " " + std::to_string(rest) + " " + m_context.LangText(TextKey::kSeconds);
    return text;
}

std::string CTransferText::TimeLeft(long seconds, uint64_t bytesSoFar, uint64_t totalBytes) const
{
    return Duration(seconds) + " (" + Size(bytesSoFar) + " " + m_context.LangText(TextKey::kTo) + " " + Size(totalBytes)
        + " " + m_context.LangText(TextKey::kCopied) + ")";
}

std::string CTransferText::Rate(double kilobytesPerSecond) const
{
    if (kilobytesPerSecond < 1)
        return Fixed(kilobytesPerSecond * 1024.0, 0) + " " + m_context.LangText(TextKey::kBytesPerSecond);
    return Fixed(kilobytesPerSecond, kilobytesPerSecond < 10 ? 2 : 0) + " "
        + m_context.LangText(TextKey::kKilobytesPerSecond);
}

std::string CTransferText::Caption(int percent, const std::string& remotePath) const
{
    return std::to_string(percent) + " " + m_context.LangText(TextKey::kPercentOf) + " " + remotePath + " "
        + m_context.LangText(TextKey::kCompleted);
}

std::string CTransferText::Sent(uint64_t bytesSoFar, uint64_t totalBytes) const
{
    // A file that grew while being sent stays at 100 percent, though its size is shown as counted.
    // Whole-number division cuts the fraction off: 3.5 of 20 MB is 17.5 and shows as 17.
    const uint64_t sent = std::min(bytesSoFar, totalBytes);
    // An empty file is whole at once.
    const int percent = totalBytes == 0 ? 100
        : sent <= std::numeric_limits<uint64_t>::max() / 100
        ? static_cast<int>(sent * 100 / totalBytes)
        : static_cast<int>(static_cast<double>(sent) / static_cast<double>(totalBytes) * 100.0);
    // The order is fixed by the language text that takes the values: sent, total, percent.
    const std::string values[] = {Size(bytesSoFar), Size(totalBytes), std::to_string(percent)};
    return CValidationRules::Fill(m_context.LangText(kSentKey), values);
}

std::string CTransferText::FileNumber(int number, int count) const
{
    const std::string values[] = {std::to_string(number), std::to_string(count)};
    return CValidationRules::Fill(m_context.LangText(kFileNumberKey), values);
}

std::string CTransferText::FileLine(const std::string& remotePath, const std::string& server) const
{
    return remotePath + " " + m_context.LangText(TextKey::kTo) + " " + server;
}

std::string CTransferText::Status(int textKey, const std::string& detail) const
{
    const std::string text = m_context.LangText(textKey);
    // Without a detail no blank is left hanging at the end.
    return detail.empty() ? text : text + " " + detail;
}

std::string CTransferText::Error(int textKey, const std::string& detail) const
{
    const std::string text = m_context.LangText(textKey);
    return detail.empty() ? text : text + "\n" + detail;
}
