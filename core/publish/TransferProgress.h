#pragma once

#include <cstdint>

// What the transfer dialog shows after each block sent: the percentage whenever its whole
// number changes, and at most about once a second the rate and the time left.
class CTransferProgress {
public:
    struct Update {
        int m_percent = -1;  // -1: unchanged since the last update
        bool m_rateDue = false;
        double m_kilobytesPerSecond = 0;  // bytes per millisecond, as the dialog shows it
        long m_secondsLeft = 0;
    };

    CTransferProgress(uint64_t totalBytes, int64_t startMs);

    // bytesSoFar bytes have been sent by nowMs (milliseconds on the clock of startMs).
    Update Sent(uint64_t bytesSoFar, int64_t nowMs);

private:
    uint64_t m_total;
    int64_t m_start;
    int m_lastPercent = -1;
    int64_t m_lastRateTime;
    uint64_t m_lastRateBytes = 0;
};
