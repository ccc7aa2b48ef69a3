// The update check's version file on any bytes, and the version comparison on any two texts:
// it must order them consistently.

#include "core/app/UpdateCheck.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string version = CUpdateCheck::ReadVersionFile(text);
    CUpdateCheck::CompareVersions(version, "1.1.14.0");

    const std::string left = text.substr(0, size / 2);
    const std::string right = text.substr(size / 2);
    if (CUpdateCheck::CompareVersions(left, left) != 0
        || CUpdateCheck::CompareVersions(left, right) != -CUpdateCheck::CompareVersions(right, left))
        std::abort();
    return 0;
}
