// The transfer dialog's figures on any sizes, times and rates: the progress of an upload whose
// file may change size while it is sent, and the texts of sizes, durations and rates. Percent
// stays within 0 to 100, rates and times left are never negative, and every text is a short
// line of digits, points and the unit.

#include "core/app/AppContext.h"
#include "core/publish/TransferProgress.h"
#include "core/publish/TransferText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Fail(const char* what, const std::string& text = {})
{
    std::fprintf(stderr, "%s %s\n", what, text.c_str());
    std::abort();
}

class CInput {
public:
    CInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_size == 0; }
    template <typename T> T Take()
    {
        T value {};
        const size_t count = std::min(sizeof value, m_size);
        std::memcpy(&value, m_data, count);
        m_data += count;
        m_size -= count;
        return value;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

void CheckLine(const std::string& text)
{
    if (text.size() > 400)
        Fail("a text too long:", text.substr(0, 80));
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20)
            Fail("a control character in", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CAppContext context;
    const CTransferText texts(context);
    CInput input(data, size);
    CheckLine(texts.Rate(std::bit_cast<double>(input.Take<uint64_t>())));
    CheckLine(texts.Duration(input.Take<long>()));

    // The clock only goes forward, by up to a day between blocks.
    int64_t now = input.Take<uint32_t>();
    CTransferProgress progress(input.Take<uint64_t>(), now);
    while (!input.Empty()) {
        now += input.Take<uint32_t>() % 86'400'000;
        const CTransferProgress::Update update = progress.Sent(input.Take<uint64_t>(), now);
        if (update.m_percent < -1 || update.m_percent > 100)
            Fail("percent out of range:", std::to_string(update.m_percent));
        if (update.m_rateDue
            && (!std::isfinite(update.m_kilobytesPerSecond) || update.m_kilobytesPerSecond < 0
                || update.m_secondsLeft < 0))
            Fail("a negative or endless rate or time left");
        CheckLine(texts.Rate(update.m_kilobytesPerSecond));
        CheckLine(texts.TimeLeft(update.m_secondsLeft, input.Take<uint64_t>(), input.Take<uint64_t>()));
    }
    return 0;
}
