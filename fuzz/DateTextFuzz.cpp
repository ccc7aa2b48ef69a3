// The date parsers on any text. A date and time they give, written in the program's own form,
// must parse back to the same values.

#include "core/feed/DateText.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string normalised = CDateText::Normalise(std::string(reinterpret_cast<const char*>(data), size));
    const auto date = CDateText::ParseDate(normalised);
    const auto time = CDateText::ParseTime(normalised);
    if (!date || !time)
        return 0;
    const std::string composed = CDateText::Compose(*date, *time, " +0100");
    if (composed == "Invalid DateTime")
        return 0;
    const std::string again = CDateText::Normalise(composed);
    if (CDateText::ParseDate(again) != date || CDateText::ParseTime(again) != time) {
        std::fprintf(stderr, "\"%s\" does not parse back\n", composed.c_str());
        std::abort();
    }
    return 0;
}
