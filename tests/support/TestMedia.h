#pragma once

#include <string>
#include <vector>

class TempFolder;

// Short media files made for a test by ffmpeg (the test group of scripts/install-deps.sh).
class TestMedia {
public:
    // A 2.5 second tone, its container and codec as the name's extension makes ffmpeg choose.
    static constexpr double kSeconds = 2.5;
    static std::vector<std::string> Tone() { return {"-f", "lavfi", "-i", "sine=frequency=440:duration=2.5"}; }
    // 2.5 seconds of a test picture, 64x48 at 10 frames a second, as MPEG-4 video.
    static std::vector<std::string> Picture()
    {
        return {"-f", "lavfi", "-i", "testsrc=duration=2.5:size=64x48:rate=10", "-c:v", "mpeg4"};
    }

    // Runs ffmpeg with the input arguments, writing folder + name; the file's path. A failure
    // fails the test and returns an empty path.
    static std::string Make(const TempFolder& folder, const std::string& name, std::vector<std::string> arguments);
};
