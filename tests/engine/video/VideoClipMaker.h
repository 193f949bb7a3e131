#pragma once

#include <cstdlib>
#include <string>

namespace VideoTest {

// Short H.264 clips made by the ffmpeg command for the tests: a still colour, or (`changing`) a
// picture whose top half is red and bottom half blue, the top turning green at half time.
struct ClipSettings {
    int width = 64;
    int height = 36;
    double seconds = 1.0;
    int frameRate = 10;
    bool withAudio = false;
    bool changing = false;
};

// Writes the clip to `file` (a path inside the test's own temporary folder); false when ffmpeg
// failed.
inline bool MakeClip(const std::string& file, const ClipSettings& clip) {
    const std::string size = std::to_string(clip.width) + "x" + std::to_string(clip.height);
    const std::string seconds = std::to_string(clip.seconds);
    std::string picture = "color=c=red:s=" + size + ":r=" + std::to_string(clip.frameRate) + ":d=" + seconds;
    if (clip.changing) {
        const std::string half = std::to_string(clip.height / 2);
        picture += ",drawbox=x=0:y=" + half + ":w=iw:h=" + half + ":c=blue:t=fill" +
                   ",drawbox=x=0:y=0:w=iw:h=" + half + ":c=lime:t=fill:enable='gte(t," +
                   std::to_string(clip.seconds / 2) + ")'";
    }
    std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i \"" + picture + "\"";
    if (clip.withAudio)
        command += " -f lavfi -i \"sine=frequency=660:sample_rate=44100:duration=" + seconds + "\"";
    command += " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 5";
    if (clip.withAudio) command += " -c:a aac -b:a 64k -shortest";
    command += " '" + file + "'";
    return std::system(command.c_str()) == 0;
}

}  // namespace VideoTest
