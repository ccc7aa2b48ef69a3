// The media file probe on any bytes: what libavformat is let open, and the signatures.

#include "FuzzFile.h"
#include "core/feed/MediaFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzFile input;
    if (!input.Set(data, size))
        return 0;
    const CMediaFile file = CMediaFile::Read(input.Path());
    // A file that was read has what an enclosure needs; one that was not says why.
    if (file.Ok() ? file.Type().empty() || file.Length() != static_cast<int64_t>(size) : file.ErrorKey() == 0)
        __builtin_trap();
    return 0;
}
