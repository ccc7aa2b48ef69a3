#include "core/publish/TransferProgress.h"

#include <gtest/gtest.h>

namespace {

TEST(TransferProgressTest, PercentOnChangeRateAndTimeAtMostOncePerSecond)
{
    CTransferProgress progress(1000, 5000);

    CTransferProgress::Update update = progress.Sent(10, 5100);
    EXPECT_EQ(update.m_percent, 1);
    EXPECT_FALSE(update.m_rateDue);

    EXPECT_EQ(progress.Sent(19, 5200).m_percent, -1) << "still 1 %";
    EXPECT_FALSE(progress.Sent(19, 6000).m_rateDue) << "exactly one second is not more than one";

    update = progress.Sent(500, 6001);
    EXPECT_EQ(update.m_percent, 50);
    ASSERT_TRUE(update.m_rateDue);
    EXPECT_DOUBLE_EQ(update.m_kilobytesPerSecond, 500.0 / 1001.0);  // bytes per millisecond
    EXPECT_EQ(update.m_secondsLeft, 1);  // 1001 ms for 500 bytes, 500 bytes to go

    EXPECT_FALSE(progress.Sent(600, 6900).m_rateDue) << "counted from the last rate now";
    update = progress.Sent(700, 8002);
    ASSERT_TRUE(update.m_rateDue);
    EXPECT_DOUBLE_EQ(update.m_kilobytesPerSecond, 200.0 / 2001.0);
    EXPECT_EQ(update.m_secondsLeft, 1);  // 3002 ms / 700 bytes * 300 bytes = 1286 ms

    update = progress.Sent(1000, 9100);
    EXPECT_EQ(update.m_percent, 100);
}

TEST(TransferProgressTest, SlowAndEmptyTransfers)
{
    CTransferProgress slow(100 * 1024 * 1024, 0);
    const CTransferProgress::Update update = slow.Sent(1024 * 1024, 10001);
    EXPECT_EQ(update.m_percent, 1);
    EXPECT_EQ(update.m_secondsLeft, 990);  // 10 s per MiB, 99 MiB to go

    CTransferProgress empty(0, 0);
    EXPECT_EQ(empty.Sent(0, 5000).m_percent, -1);
}

// The file grows or is rewritten while it is sent: the percentage stops at 100, a rate is never
// negative (nor a wrapped-around count), and a transfer that stalled at once gives no endless time.
TEST(TransferProgressTest, AFileThatChangesWhileSentStaysInRange)
{
    CTransferProgress growing(1000, 0);
    EXPECT_EQ(growing.Sent(1040, 1100).m_percent, 100);
    CTransferProgress::Update update = growing.Sent(500, 2200);
    ASSERT_TRUE(update.m_rateDue);
    EXPECT_EQ(update.m_kilobytesPerSecond, 0.0);

    CTransferProgress huge(UINT64_MAX, 0);
    EXPECT_EQ(huge.Sent(UINT64_MAX / 2, 10).m_percent, 50);
    update = huge.Sent(UINT64_MAX / 2 + 1, 1'000'000'000);
    ASSERT_TRUE(update.m_rateDue);
    EXPECT_GT(update.m_secondsLeft, 0);

    CTransferProgress stalled(UINT64_MAX, 0);
    update = stalled.Sent(1, 86'400'000);
    ASSERT_TRUE(update.m_rateDue);
    EXPECT_GT(update.m_secondsLeft, 1'000'000'000L);
}

}  // namespace
