/*
 * Compares the shipped Ogg clips with the generator that makes them, and the generator's list with
 * the catalogues the game loads. Since lossy coding changes individual samples, clips are reduced
 * to a few measures: loudness over time, overall level, sign changes and sounding length. Shipped
 * files are decoded first, while generated clips are measured straight from their buffers, so the
 * same helpers serve both. The later tests look at the generated clips alone, for repeatability,
 * clean loops and cat calls that can be told apart.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/sound/SoundManager.h"
#include "tools/soundgen/ClipCatalogue.h"

namespace {

using Pawmark::Sound::SoundManager;
using SoundGen::ClipCatalogue;
using SoundGen::ClipRecipe;

struct Decoded {
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;  // first channel
};

// Reads a whole file into memory. A file that can't be opened gives zero channels and no samples,
// which the caller's expectations then reject.
Decoded Decode(const std::string& file) {
    Decoded out;
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return out;
    // The link number -1 asks for the stream section being decoded at present.
    const vorbis_info* info = ov_info(&vf, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // The decoder owns the buffers behind pcm, one per channel, so the samples are copied out
        // before the next read. Zero means the end and a negative value an error; both stop the
        // loop, and a damaged file then shows up as a wrong sample count.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        out.samples.insert(out.samples.end(), pcm[0], pcm[0] + n);
    }
    // This also closes the file that ov_fopen opened.
    ov_clear(&vf);
    return out;
}

// Loudness in 20 ms windows.
std::vector<double> Envelope(const std::vector<float>& s, int rate) {
    // A fiftieth of a second: at 44100 Hz that is 882 samples. The rate must be at least 50, since
    // a window of zero would never advance the loop below.
    const size_t window = static_cast<size_t>(rate / 50);
    std::vector<double> env;
    // Only full windows count, so a remainder at the end is dropped: 1000 samples with a window of
    // 882 give one value.
    for (size_t i = 0; i + window <= s.size(); i += window) {
        double sum = 0;
        for (size_t k = i; k < i + window; ++k) sum += static_cast<double>(s[k]) * s[k];
        env.push_back(std::sqrt(sum / static_cast<double>(window)));
    }
    return env;
}

// Pearson correlation over the length both share, from -1 to 1. Scaling one input doesn't change
// it: {1, 2, 3} against {2, 4, 6} gives 4 / sqrt(2 * 8) = 1. It therefore says nothing about
// level, which has to be compared separately through Rms.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const size_t n = std::min(a.size(), b.size());
    if (n < 2) return 0.0;
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    // An envelope that doesn't vary has no defined correlation; it counts as 0 instead of dividing
    // by zero.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Sign changes per second: high for hiss and bright calls, low for purrs and low yowls.
double CrossingRate(const std::vector<float>& s, int rate) {
    // Zero counts as positive here. A pure tone changes sign twice a cycle, so 440 Hz comes out
    // near 880. The samples must not be empty, because the sum is divided by their number.
    size_t crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    return static_cast<double>(crossings) * rate / static_cast<double>(s.size());
}

// Seconds during which the clip is within 30 dB of its loudest window.
double SoundingSeconds(const std::vector<double>& env) {
    // The envelope needs at least one window, as the maximum of an empty range can't be read. The
    // factor 0.0316 is 10^(-30/20), which is 30 dB as an amplitude ratio, and 45 windows above it
    // make 0.9 s.
    const double loudest = *std::max_element(env.begin(), env.end());
    const auto n = std::count_if(env.begin(), env.end(), [&](double e) { return e > loudest * 0.0316; });
    return static_cast<double>(n) * 0.02;
}

std::string ShippedFile(const ClipRecipe& recipe) {
    return Engine::Resources::ResolvePath(recipe.resourcePath, {".ogg"});
}

TEST(SoundCatalogueTest, TheGeneratorMakesExactlyTheClipsTheGameLoads) {
    std::set<std::string> game, generated, music;
    for (const auto& e : SoundManager::BGM_CATALOGUE) {
        game.insert(std::string(e.resourcePath));
        music.insert(std::string(e.resourcePath));
    }
    for (const auto& e : SoundManager::SFX_CATALOGUE) game.insert(std::string(e.resourcePath));
    for (const auto& r : ClipCatalogue::All()) {
        generated.insert(r.resourcePath);
        EXPECT_EQ(r.music, music.count(r.resourcePath) == 1) << r.resourcePath;
    }
    // The sets are compared with each other next; the fixed number also catches a clip that
    // disappears from both.
    EXPECT_EQ(game.size(), 19u);
    EXPECT_EQ(generated, game);
    // Each key is the clip's file name with the ".mp3" of the catalogue.
    for (const auto& e : SoundManager::SFX_CATALOGUE) {
        const std::string path(e.resourcePath);
        // "Sound/ef_0801", for example, must have the key "ef_0801.mp3".
        EXPECT_EQ(std::string(e.key), path.substr(path.rfind('/') + 1) + ".mp3");
    }
}

TEST(SoundCatalogueTest, EveryShippedFileIsTheGeneratorsCurrentOutput) {
    for (const auto& recipe : ClipCatalogue::All()) {
        SCOPED_TRACE(recipe.resourcePath);
        const std::string file = ShippedFile(recipe);
        // Stops here, because the measures below need samples to work on.
        ASSERT_FALSE(file.empty()) << "not shipped; run pawmark-soundgen";
        const Decoded shipped = Decode(file);
        const SoundGen::SoundBuffer made = recipe.make();
        EXPECT_EQ(shipped.channels, 1);
        EXPECT_EQ(shipped.rate, ClipCatalogue::kSampleRate);
        EXPECT_EQ(shipped.samples.size(), made.size());
        // Lossy coding keeps the loudness over time and the overall level.
        EXPECT_GT(Correlation(Envelope(shipped.samples, ClipCatalogue::kSampleRate),
                              Envelope(made.samples(), ClipCatalogue::kSampleRate)),
                  0.97);
        const double shippedRms = Rms(shipped.samples), madeRms = Rms(made.samples());
        // A silent clip would make the decibel ratio below meaningless, so it ends the test.
        ASSERT_GT(madeRms, 0.01) << "silent clip";
        // Two decibels either way allow a level ratio between about 0.79 and 1.26.
        EXPECT_NEAR(20 * std::log10(shippedRms / madeRms), 0.0, 2.0);
        // Short effects stay short; music loops are 10 to 20 seconds.
        if (recipe.music) {
            EXPECT_GE(made.seconds(), 10.0);
            EXPECT_LE(made.seconds(), 20.0);
        } else {
            EXPECT_LE(made.seconds(), 2.0);
        }
    }
}

TEST(SoundCatalogueTest, TheGeneratorIsDeterministic) {
    for (const auto& recipe : ClipCatalogue::All()) {
        SCOPED_TRACE(recipe.resourcePath);
        // Two separate runs must agree in every sample exactly, with no tolerance.
        EXPECT_EQ(recipe.make().samples(), recipe.make().samples());
    }
}

TEST(SoundCatalogueTest, MusicLoopsRunFromTheirEndIntoTheirStartWithoutAClick) {
    for (const auto& recipe : ClipCatalogue::All()) {
        if (!recipe.music) continue;
        SCOPED_TRACE(recipe.resourcePath);
        const SoundGen::SoundBuffer made = recipe.make();
        const auto& s = made.samples();
        std::vector<float> steps;
        // Sorting the steps between neighbouring samples lets the 99th percentile be read by
        // index: of 1000 steps it is the one at 990. Using that instead of the largest keeps a few
        // sharp attacks from hiding a click at the seam.
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        const float typical = steps[steps.size() * 99 / 100];
        // The seam is no bigger a step than the music takes anywhere else, and the loop is sounding
        // on both sides of it (no fade to silence at the loop point).
        EXPECT_LE(std::fabs(s.front() - s.back()), typical);
        const size_t tenth = static_cast<size_t>(made.sampleRate() / 10);
        const std::vector<float> head(s.begin(), s.begin() + static_cast<long>(tenth));
        const std::vector<float> tail(s.end() - static_cast<long>(tenth), s.end());
        // A tenth of a second at each end must reach 15 percent of the whole loop's level, about
        // 16.5 dB below it.
        EXPECT_GT(Rms(head), Rms(s) * 0.15);
        EXPECT_GT(Rms(tail), Rms(s) * 0.15);
    }
}

TEST(SoundCatalogueTest, TheTenCatVoicesAreDistinctCalls) {
    struct Voice {
        std::string path;
        double seconds;
        double crossings;
        std::vector<double> envelope;
    };
    std::vector<Voice> voices;
    for (const auto& recipe : ClipCatalogue::All()) {
        // Searching backwards from position 0 can only match at the start, so this keeps just the
        // paths that begin with the cat folder.
        if (recipe.resourcePath.rfind("Sound/Cat/", 0) != 0) continue;
        const SoundGen::SoundBuffer made = recipe.make();
        auto env = Envelope(made.samples(), made.sampleRate());
        // Braced values are evaluated from left to right, so the envelope is measured before it is
        // moved into the last field. Swapping the fields could measure an emptied vector.
        voices.push_back({recipe.resourcePath, SoundingSeconds(env),
                          CrossingRate(made.samples(), made.sampleRate()), std::move(env)});
    }
    ASSERT_EQ(voices.size(), 10u);
    for (size_t a = 0; a < voices.size(); ++a) {
        // Starting at a + 1 compares each pair once and no voice with itself: ten voices make 45
        // pairs.
        for (size_t b = a + 1; b < voices.size(); ++b) {
            const Voice& x = voices[a];
            const Voice& y = voices[b];
            // One clear difference is enough: a sounding length more than 0.06 s apart (three
            // windows), crossing rates more than 15 percent apart (1000 against 1160, say), or
            // envelopes that correlate below 0.8. Larger over smaller makes the rate test
            // independent of the order of the pair.
            const bool length = std::fabs(x.seconds - y.seconds) > 0.06;
            const bool colour =
                std::max(x.crossings, y.crossings) / std::min(x.crossings, y.crossings) > 1.15;
            const bool shape = Correlation(x.envelope, y.envelope) < 0.8;
            EXPECT_TRUE(length || colour || shape)
                << x.path << " and " << y.path << " sound alike: " << x.seconds << " s / " << y.seconds
                << " s, " << x.crossings << " / " << y.crossings << " crossings per second";
        }
    }
}

}  // namespace
