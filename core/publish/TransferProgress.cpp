/*
 * Turns byte counts and times passed in by the caller into a percentage, a rate and a time left;
 * it reads no clock itself. Each call is compared with what was last reported, so the calls must
 * come in order of time. The rate covers the time since the last rate, the time left the average
 * since the start.
 */
#include "core/publish/TransferProgress.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t kRateIntervalMs = 1000;

}  // namespace

CTransferProgress::CTransferProgress(uint64_t totalBytes, int64_t startMs)
    : m_total(totalBytes), m_start(startMs), m_lastRateTime(startMs)
{
}

CTransferProgress::Update CTransferProgress::Sent(uint64_t bytesSoFar, int64_t nowMs)
{
    Update update;
    if (m_total > 0) {
        // A file that grows while it is sent gives more bytes than counted at the start.
        const uint64_t sent = std::min(bytesSoFar, m_total);
        // sent * 100 must fit into 64 bits; larger counts go through double.
        const int percent = sent <= std::numeric_limits<uint64_t>::max() / 100
            ? static_cast<int>(sent * 100 / m_total)
            : static_cast<int>(static_cast<double>(sent) / static_cast<double>(m_total) * 100.0);
        if (percent != m_lastPercent)
            update.m_percent = m_lastPercent = percent;
    }
    const int64_t sinceRate = nowMs - m_lastRateTime;
    // More than a full interval also means that the division below is never by 0.
    if (sinceRate > kRateIntervalMs) {
        update.m_rateDue = true;
        const uint64_t since = bytesSoFar > m_lastRateBytes ? bytesSoFar - m_lastRateBytes : 0;
        update.m_kilobytesPerSecond = static_cast<double>(since) / static_cast<double>(sinceRate);
        if (bytesSoFar > 0) {
            // With 1000 of 4000 bytes sent in 2000 ms, a byte takes 2 ms and the 3000 left take 6
            // seconds.
            const double msPerByte = static_cast<double>(nowMs - m_start) / static_cast<double>(bytesSoFar);
            const uint64_t left = m_total > bytesSoFar ? m_total - bytesSoFar : 0;
            const double seconds = msPerByte * static_cast<double>(left) / 1000.0;
            // A stalled start can give a time beyond any clock: shown as the longest one.
            constexpr long kLongest = std::numeric_limits<long>::max() / 2;
            update.m_secondsLeft =
                seconds < static_cast<double>(kLongest) ? static_cast<long>(std::max(seconds, 0.0)) : kLongest;
        }
        m_lastRateTime = nowMs;
        m_lastRateBytes = bytesSoFar;
    }
    return update;
}
