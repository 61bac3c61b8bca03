// The synthesized sounds: every slot and track exists and is well formed, loud enough, free of clicks and
// clipping, the same on every start-up, and the music repeats without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "synth/SynthEffects.h"
#include "synth/SynthMusic.h"

using namespace quorvel::synth;

namespace {

struct Levels {
    double rms = 0;
    int peak = 0;
    std::size_t clipped = 0;  // samples at full scale
    double dc = 0;
};

Levels Measure(const Sound& s) {
    Levels l;
    double sum = 0, sq = 0;
    for (std::int16_t v : s.Samples) {
        sum += v;
        sq += double(v) * v;
        l.peak = std::max(l.peak, std::abs(int(v)));
        l.clipped += (v >= 32767 || v <= -32767) ? 1 : 0;
    }
    const double n = double(std::max<std::size_t>(s.Samples.size(), 1));
    l.rms = std::sqrt(sq / n) / 32768.0;
    l.dc = sum / n / 32768.0;
    return l;
}

std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t Read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}

}  // namespace

TEST(SynthEffects, EverySlotOfTheSoundPlayerHasAWellFormedEffect) {
    const std::vector<std::string> slots = {
        "menuSound1",  "levelComplete", "pushTile", "colorChange", "teleport", "touchPuzzleComplete",
        "resetLevel",  "touchTile",     "coin0",    "coin1",       "coin2",    "coin3",
        "present",     "moveSound",     "undo",     "menuSound2",  "menuSong", "gameSong",
        "notification"};
    EXPECT_EQ(SoundEffectNames(), slots);
    for (const std::string& name : slots) {
        const auto s = MakeSoundEffect(name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->Name, name);
        EXPECT_EQ(s->Channels, 1);
        EXPECT_EQ(s->SampleRate, 44100);
        EXPECT_FALSE(s->Loop);
        EXPECT_GT(s->Seconds(), 0.05f) << name;
        EXPECT_LT(s->Seconds(), 2.0f) << name;
        const Levels l = Measure(*s);
        EXPECT_GT(l.rms, 0.02) << name << " is too quiet";
        EXPECT_EQ(l.clipped, 0u) << name << " clips";
        EXPECT_LT(std::fabs(l.dc), 0.02) << name << " has a DC offset";
        // Starts and ends at rest, so that starting or cutting it never clicks.
        EXPECT_LT(std::abs(s->Samples.front()), 200) << name;
        EXPECT_LT(std::abs(s->Samples.back()), 200) << name;
    }
}

TEST(SynthEffects, SoundsThatRepeatOftenStayShortAndCoinsDiffer) {
    // Heard on every move and every touch: longer sounds would pile up under quick play.
    EXPECT_LT(MakeSoundEffect("moveSound")->Seconds(), 0.15f);
    EXPECT_LT(MakeSoundEffect("touchTile")->Seconds(), 0.4f);
    EXPECT_LT(MakeSoundEffect("menuSound1")->Seconds(), 0.2f);
    // The four coin voices overlap in a burst; identical ones would phase into one louder sound.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(MakeSoundEffect("coin" + std::to_string(i))->Samples,
                      MakeSoundEffect("coin" + std::to_string(j))->Samples);
}

TEST(SynthEffects, EachSlotsKnownLengthIsTheLengthOfItsEffect) {
    // Headless runs use the lengths instead of making the effects: a changed effect shows here.
    for (const std::string& slot : SoundEffectNames()) {
        const auto s = MakeSoundEffect(slot);
        ASSERT_TRUE(s) << slot;
        EXPECT_EQ(SoundEffectFrames(slot), s->Frames()) << slot;
    }
    EXPECT_EQ(SoundEffectFrames("gameSong2"), 0u);
}

TEST(SynthEffects, SameSoundOnEveryStartAndNothingForAnUnknownSlot) {
    EXPECT_EQ(MakeSoundEffect("present")->Samples, MakeSoundEffect("present")->Samples);
    EXPECT_FALSE(MakeSoundEffect("gameSong2"));
    EXPECT_FALSE(MakeSoundEffect(""));
    EXPECT_FALSE(MakeTrack("Menu"));  // names are exact
}

TEST(SynthMusic, ThreeStereoLoopsThatRepeatWithoutASeam) {
    ASSERT_EQ(TrackNames(), (std::vector<std::string>{"menu", "game", "game2"}));
    std::vector<Sound> tracks;
    for (const std::string& name : TrackNames()) {
        auto s = MakeTrack(name);
        ASSERT_TRUE(s) << name;
        EXPECT_TRUE(s->Loop);
        EXPECT_EQ(s->Channels, 2);
        EXPECT_EQ(s->Samples.size() % 2, 0u);
        EXPECT_GT(s->Seconds(), 20.f) << name << " would repeat too often";
        EXPECT_LT(s->Seconds(), 60.f) << name;
        const Levels l = Measure(*s);
        // Made to sit under the effects (peak MusicPeak); how far under is the mix test's business.
        EXPECT_GT(l.rms, 0.1 * MusicPeak) << name << " is all but silent";
        EXPECT_EQ(l.clipped, 0u) << name;
        EXPECT_LT(std::fabs(l.dc), 0.01) << name;

        // The jump from the last frame back to the first is no larger than the usual step between neighbours.
        const std::size_t frames = s->Frames();
        double typical = 0;
        for (std::size_t f = 1; f < frames; ++f)
            typical += std::abs(s->Samples[f * 2] - s->Samples[(f - 1) * 2]);
        typical /= double(frames - 1);
        for (int c = 0; c < 2; ++c) {
            const int seam = std::abs(s->Samples[c] - s->Samples[(frames - 1) * 2 + c]);
            EXPECT_LT(seam, std::max(8.0 * typical, 300.0)) << name << " clicks at the loop point";
        }
        // No silent stretch: music that drops out for a second sounds broken.
        const std::size_t window = 44100 / 2;
        for (std::size_t f = 0; f + window <= frames; f += window) {
            double sq = 0;
            for (std::size_t k = f; k < f + window; ++k) sq += double(s->Samples[k * 2]) * s->Samples[k * 2];
            EXPECT_GT(std::sqrt(sq / window), 300.0) << name << " is silent near " << f / 44100.0 << " s";
        }
        // Left and right differ (the voices are spread), but not by being two unrelated signals.
        bool differ = false;
        for (std::size_t f = 0; f < frames && !differ; f += 997)
            differ = s->Samples[f * 2] != s->Samples[f * 2 + 1];
        EXPECT_TRUE(differ) << name;
        tracks.push_back(std::move(*s));
    }
    EXPECT_NE(tracks[0].Samples, tracks[1].Samples);
    EXPECT_NE(tracks[1].Samples, tracks[2].Samples);
    EXPECT_NE(tracks[0].Samples.size(), tracks[2].Samples.size());  // different tempos
}

TEST(SynthCore, WavImageDescribesTheSamplesExactly) {
    Sound s;
    s.SampleRate = 22050;
    s.Channels = 2;
    s.Samples = {0, 1, -1, 32767, -32768, 1234};
    const auto b = EncodeWav(s);
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    EXPECT_EQ(Read32(b, 4), b.size() - 8);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Read32(b, 16), 16u);
    EXPECT_EQ(Read16(b, 20), 1);  // PCM
    EXPECT_EQ(Read16(b, 22), 2);
    EXPECT_EQ(Read32(b, 24), 22050u);
    EXPECT_EQ(Read32(b, 28), 22050u * 4);
    EXPECT_EQ(Read16(b, 32), 4);
    EXPECT_EQ(Read16(b, 34), 16);
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
    EXPECT_EQ(Read32(b, 40), 12u);
    for (std::size_t i = 0; i < s.Samples.size(); ++i)
        EXPECT_EQ(std::int16_t(Read16(b, 44 + 2 * i)), s.Samples[i]);
    EXPECT_FALSE(WriteWav(s, "/nonexistent-dir/x.wav"));
}

TEST(SynthCore, LoopingBufferWrapsTailsAndOneShotBufferDropsThem) {
    Note n;
    n.start = 0.09f;
    n.length = 0.05f;  // runs past the end of a 0.1 s buffer
    n.freq = 441;
    n.attack = 0;
    n.decay = 0;
    n.sustain = 1;
    n.release = 0;
    Mix loop(0.1f, 1, true), once(0.1f, 1, false);
    loop.Render(n);
    once.Render(n);
    float loopHead = 0, onceHead = 0;
    for (std::size_t f = 0; f < 1000; ++f) {
        loopHead += std::fabs(loop.Get(f, 0));
        onceHead += std::fabs(once.Get(f, 0));
    }
    EXPECT_GT(loopHead, 1.f);
    EXPECT_EQ(onceHead, 0.f);
    // Silence normalises to silence, not to noise or a division by zero.
    const Sound quiet = Mix(0.01f, 1).ToSound("quiet");
    for (std::int16_t v : quiet.Samples) ASSERT_EQ(v, 0);
}

TEST(SynthMusic, EachTracksFixedGainBringsItsLoudestSampleToTheMusicPeak) {
    // The gains are constants so that no start renders the music to measure it: a changed score shows here,
    // with the gain it now needs.
    for (const std::string& name : TrackNames()) {
        const auto s = MakeTrack(name);
        ASSERT_TRUE(s) << name;
        int loudest = 0;
        for (std::int16_t v : s->Samples) loudest = std::max(loudest, std::abs(int(v)));
        const double peak = loudest / 32767.0;
        const std::string needed = name + " needs the gain " + std::to_string(TrackGain(name) * MusicPeak / peak);
        EXPECT_LE(peak, MusicPeak + 1.0 / 32767) << needed;
        EXPECT_GE(peak, 0.98 * MusicPeak) << needed;
    }
    EXPECT_EQ(TrackGain("Menu"), 0.f);
}

TEST(SynthMusic, StreamedTracksGiveTheWholeTracksSamplesAndLoopOn) {
    // Reads of odd sizes, across the loop point twice: every sample as the whole track has it.
    for (const std::string& name : TrackNames()) {
        const auto whole = MakeTrack(name);
        const auto stream = TrackStream::Make(name);
        ASSERT_TRUE(whole && stream) << name;
        EXPECT_EQ(stream->Name(), name);
        ASSERT_EQ(stream->Frames(), whole->Frames()) << name;
        auto reader = stream->Open();
        const std::size_t frames = whole->Frames();
        const std::size_t sizes[] = {1, 441, 1024, 4099, 7};
        std::vector<std::int16_t> block;
        std::size_t at = 0, mismatches = 0, firstBad = 0;
        for (std::size_t k = 0; at < 2 * frames + 5000; ++k) {
            const std::size_t n = sizes[k % std::size(sizes)];
            EXPECT_EQ(reader.Position(), at % frames);
            block.assign(2 * n, 0);
            reader.Read(block.data(), n);
            for (std::size_t i = 0; i < 2 * n; ++i)
                if (block[i] != whole->Samples[(2 * at + i) % whole->Samples.size()] && mismatches++ == 0)
                    firstBad = at + i / 2;
            at += n;
        }
        EXPECT_EQ(mismatches, 0u) << name << ", first at frame " << firstBad;
    }
    EXPECT_FALSE(TrackStream::Make("Menu"));
}
