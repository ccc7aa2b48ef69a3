#include "publish/TransferProgress.h"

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
        const int percent = static_cast<int>(bytesSoFar * 100 / m_total);
        if (percent != m_lastPercent)
            update.m_percent = m_lastPercent = percent;
    }
    const int64_t sinceRate = nowMs - m_lastRateTime;
    if (sinceRate > kRateIntervalMs) {
        update.m_rateDue = true;
        update.m_kilobytesPerSecond =
            static_cast<double>(bytesSoFar - m_lastRateBytes) / static_cast<double>(sinceRate);
        if (bytesSoFar > 0) {
            const double msPerByte = static_cast<double>(nowMs - m_start) / static_cast<double>(bytesSoFar);
            const uint64_t left = m_total > bytesSoFar ? m_total - bytesSoFar : 0;
            update.m_secondsLeft = static_cast<long>(msPerByte * static_cast<double>(left) / 1000.0);
        }
        m_lastRateTime = nowMs;
        m_lastRateBytes = bytesSoFar;
    }
    return update;
}
