// The play mix, worked out from the real clips and the volumes the scenes give their sources: no effect clips
// on top of the music's loudest sample, the sounds that start together at a touch level's end stay under full
// scale together, and every effect stands clearly above the music's body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "synth/SynthEffects.h"
#include "synth/SynthMusic.h"

using namespace quorvel;

namespace {

double Peak(const std::vector<std::int16_t>& s, float volume) {
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return peak / 32768.0 * volume;
}

// The loudest 50 ms of a sound, RMS, as a fraction of full scale.
double LoudestRms(const std::vector<std::int16_t>& s, int channels, float volume) {
    const std::size_t window = std::size_t(44100 / 20) * std::size_t(channels);
    double best = 0;
    for (std::size_t start = 0; start < s.size(); start += window / 4) {
        const std::size_t end = std::min(s.size(), start + window);
        double sq = 0;
        for (std::size_t i = start; i < end; ++i) sq += double(s[i]) * s[i];
        best = std::max(best, std::sqrt(sq / double(std::max<std::size_t>(1, end - start))));
        if (end == s.size()) break;
    }
    return best / 32768.0 * volume;
}

// The median 100 ms RMS of a track: its body, which the effects must stand above.
double MedianRms(const std::vector<std::int16_t>& s, int channels) {
    const std::size_t window = std::size_t(44100 / 10) * std::size_t(channels);
    std::vector<double> levels;
    for (std::size_t start = 0; start + window <= s.size(); start += window) {
        double sq = 0;
        for (std::size_t i = start; i < start + window; ++i) sq += double(s[i]) * s[i];
        levels.push_back(std::sqrt(sq / double(window)) / 32768.0);
    }
    std::sort(levels.begin(), levels.end());
    return levels.empty() ? 0 : levels[levels.size() / 2];
}

double Db(double x) { return 20.0 * std::log10(std::max(x, 1e-9)); }

}  // namespace

TEST(PlayMix, EffectsNeverClipOverTheMusicAndStandAboveIt) {
    // The play tracks at the music player's volumes (game 0.6 for Bonus, game2 1.0 for the other packs).
    double musicPeak = 0, musicBody = 0;
    for (auto [name, volume] : {std::pair{"game", 0.6f}, {"game2", 1.f}}) {
        const auto track = synth::MakeTrack(name);
        ASSERT_TRUE(track) << name;
        musicPeak = std::max(musicPeak, Peak(track->Samples, volume));
        musicBody = std::max(musicBody, MedianRms(track->Samples, track->Channels) * volume);
    }
    for (const char* slot : {"levelComplete", "pushTile", "colorChange", "teleport", "touchPuzzleComplete",
                             "resetLevel", "touchTile", "coin0", "present", "moveSound", "undo"}) {
        const auto effect = synth::MakeSoundEffect(slot);
        ASSERT_TRUE(effect) << slot;
        const float volume = synth::EffectVolume(slot);
        EXPECT_LT(Peak(effect->Samples, volume) + musicPeak, 0.98) << slot << " clips on the music's loudest note";
        EXPECT_GT(Db(LoudestRms(effect->Samples, 1, volume)) - Db(musicBody), 4.0)
            << slot << " is lost under the music";
    }
    // The end of a level without a goal: the last touch, the solved puzzle and the level's own sound start in
    // the same frame, on top of the step that got there.
    std::vector<double> sum(44100 * 2, 0.0);
    for (const char* slot : {"touchTile", "touchPuzzleComplete", "levelComplete", "moveSound"}) {
        const auto effect = synth::MakeSoundEffect(slot);
        const float volume = synth::EffectVolume(slot);
        for (std::size_t i = 0; i < effect->Samples.size() && i < sum.size(); ++i)
            sum[i] += effect->Samples[i] / 32768.0 * volume;
    }
    double together = 0;
    for (double v : sum) together = std::max(together, std::fabs(v));
    EXPECT_LT(together + musicPeak, 1.0) << "the sounds of a touch level's end clip together: " << together;
}
