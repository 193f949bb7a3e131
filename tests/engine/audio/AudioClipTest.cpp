/*
 * Checks where an AudioClip gets its format and length: from shipped Ogg files by resource path,
 * from WAV headers, and from plain numbers given to Create. The WAV files are put together byte by
 * byte in the fixture's temporary folder and read back through AudioClip::FromFile, which lets a
 * header disagree with the content. Input that is no sound, or a format that makes no sense, has
 * to give a null clip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "tests/engine/audio/AudioTestFixture.h"

namespace {

using Engine::AudioClip;

class AudioClipTest : public AudioTest::AudioFixture {
protected:
    // A PCM WAV file; `extraChunk` puts a LIST chunk before the data, `claimedDataBytes` overrides
    // the data size written in the header.
    std::string WriteWav(const std::string& name, int channels, int frequency, int frames,
                         bool extraChunk = false, int64_t claimedDataBytes = -1) {
        // Each sample takes 2 bytes, so a stereo frame takes 4 and 22050 stereo frames make 88200
        // bytes of data.
        const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
        const uint32_t dataBytes = static_cast<uint32_t>(frames) * blockAlign;
        std::vector<uint8_t> out;
        // WAV numbers are little-endian; shifting writes the low byte first whatever the byte
        // order of the machine.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        auto u16 = [&](uint16_t v) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
        tag("RIFF");
        // The overall RIFF size stays 0, yet the cases expect correct lengths, so loading must not
        // depend on it.
        u32(0);
        tag("WAVE");
        tag("fmt ");
        // The format chunk has a 16-byte body, and format code 1 means PCM.
        u32(16);
        u16(1);
        u16(static_cast<uint16_t>(channels));
        u32(static_cast<uint32_t>(frequency));
        u32(static_cast<uint32_t>(frequency) * blockAlign);
        u16(static_cast<uint16_t>(blockAlign));
        u16(16);
        if (extraChunk) {
            tag("LIST");
            // The size is odd on purpose: RIFF pads a chunk to an even length without counting the
            // pad byte. Six bytes follow a size of 5, and a reader that skips only 5 misses the
            // data chunk.
            u32(5);
            out.insert(out.end(), {'I', 'N', 'F', 'O', 'x', 0});
        }
        tag("data");
        u32(claimedDataBytes >= 0 ? static_cast<uint32_t>(claimedDataBytes) : dataBytes);
        out.resize(out.size() + dataBytes, 0);
        const std::string file = dir() + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        return file;
    }
};

TEST_F(AudioClipTest, ShippedOggClipsLoadByResourcePathWithTheirLength) {
    auto music = Engine::Resources::Load<AudioClip>("Sound/bg_02");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->name(), "bg_02");
    EXPECT_EQ(music->channels(), 1);
    EXPECT_EQ(music->frequency(), 22050);
    // Samples are counted per channel: 16 s at 22050 Hz.
    EXPECT_EQ(music->samples(), 16 * 22050);
    EXPECT_NEAR(music->length(), 16.0f, 1e-4f);

    auto meow = Engine::Resources::Load<AudioClip>("Sound/Cat/ef_0101");
    ASSERT_NE(meow, nullptr);
    EXPECT_EQ(meow->name(), "ef_0101");
    EXPECT_NEAR(meow->length(), 0.8f, 1e-3f);
    // Cached: the same clip on the next load.
    EXPECT_EQ(Engine::Resources::Load<AudioClip>("Sound/Cat/ef_0101"), meow);
}

TEST_F(AudioClipTest, WavHeadersGiveFormatAndLength) {
    struct Case {
        const char* name;
        int channels, frequency, frames;
        bool extraChunk;
        int64_t claimedBytes;
        int64_t expectedFrames;
    };
    const Case cases[] = {
        {"mono.wav", 1, 8000, 4000, false, -1, 4000},
        {"stereo-with-list.wav", 2, 44100, 22050, true, -1, 22050},
        // A recorder that died before fixing the header: only what is in the file counts.
        {"truncated.wav", 1, 16000, 1600, false, 1 << 30, 1600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::FromFile(
            WriteWav(c.name, c.channels, c.frequency, c.frames, c.extraChunk, c.claimedBytes));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        // For the truncated file the header claims 1 << 30 bytes, but only 3200 are there: 1600
        // mono frames, or 0.1 s at 16000 Hz.
        EXPECT_EQ(clip->samples(), c.expectedFrames);
        EXPECT_NEAR(clip->length(), static_cast<double>(c.expectedFrames) / c.frequency, 1e-6);
    }
}

TEST_F(AudioClipTest, FilesThatAreNoSoundAreRefusedWithALogLine) {
    const std::string text = dir() + "/notes.ogg";
    std::ofstream(text) << "not a sound";
    EXPECT_EQ(AudioClip::FromFile(text), nullptr);
    EXPECT_TRUE(LoggedErrorContaining("notes.ogg"));

    const std::string noFmt = dir() + "/nofmt.wav";
    // The length is passed explicitly because the text contains zero bytes. The data chunk is well
    // formed, but no format chunk comes before it, so its bytes cannot be interpreted.
    std::ofstream(noFmt, std::ios::binary).write("RIFF\0\0\0\0WAVEdata\4\0\0\0abcd", 24);
    EXPECT_EQ(AudioClip::FromFile(noFmt), nullptr);

    EXPECT_EQ(AudioClip::FromFile(dir() + "/missing.wav"), nullptr);
    EXPECT_EQ(Engine::Resources::Load<AudioClip>("Sound/ef_0202"), nullptr);
}

TEST_F(AudioClipTest, CreatedClipsNeedAValidFormat) {
    // The numbers are frames, channels and frequency: 11025 / 22050 = 0.5 s. No file stands behind
    // such a clip, hence the empty path.
    auto clip = AudioClip::Create("tone", 11025, 1, 22050);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_TRUE(clip->file().empty());
    // Each call spoils one value only: a negative frame count, no channels, then a frequency of
    // zero, which would leave the length undefined.
    EXPECT_EQ(AudioClip::Create("bad", -1, 1, 22050), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", 10, 0, 22050), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", 10, 1, 0), nullptr);
}

}  // namespace
