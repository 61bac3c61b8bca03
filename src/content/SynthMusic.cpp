// A small sequencer: each track is a chord loop with pad, bass, arpeggio, melody and drums, rendered once.
#include "content/SynthMusic.h"

#include <array>
#include <cmath>

namespace quorvel::synth {

namespace {

// A chord as semitones from the track's root: the bass note, then three chord tones.
using Chord = std::array<int, 4>;

struct Style {
    const char* name;
    float bpm;
    int root;                     // MIDI note of the root
    std::array<Chord, 4> chords;  // one per bar, the loop repeats them
    int bars;
    std::uint32_t seed;        // melody choices
    bool drums;                // kick and snare (the menu keeps to a soft shaker)
    float arpDivision;         // arpeggio notes per beat
    std::array<int, 5> scale;  // melody notes, semitones from the root
};

constexpr Style kStyles[] = {
    {"menu",
     88,
     57,
     {{{0, 12, 15, 19}, {-4, 8, 12, 15}, {3, 15, 19, 22}, {-2, 10, 14, 17}}},
     16,
     0x51a7u,
     false,
     2,
     {0, 3, 5, 7, 10}},
    {"game",
     120,
     52,
     {{{0, 12, 15, 19}, {-4, 8, 12, 15}, {-5, 7, 11, 14}, {-2, 10, 14, 17}}},
     16,
     0xb0a5u,
     true,
     4,
     {0, 3, 5, 7, 10}},
    {"game2",
     104,
     50,
     {{{0, 12, 16, 19}, {-5, 7, 11, 14}, {-3, 9, 12, 16}, {-7, 5, 9, 12}}},
     16,
     0x6a3eu,
     true,
     2,
     {0, 2, 4, 7, 9}},
};

void Kick(Mix& m, float t) {
    Note n;
    n.start = t;
    n.length = 0.18f;
    n.freq = 130;
    n.freqEnd = 42;
    n.amp = 0.55f;
    n.attack = 0.002f;
    n.decay = 0.12f;
    n.sustain = 0;
    n.release = 0.04f;
    m.Render(n);
}

void Snare(Mix& m, float t, std::uint32_t seed) {
    Note body;
    body.start = t;
    body.length = 0.08f;
    body.freq = 190;
    body.amp = 0.18f;
    body.attack = 0.001f;
    body.decay = 0.05f;
    body.sustain = 0;
    body.release = 0.03f;
    m.Render(body);
    Note noise = body;
    noise.wave = Wave::noise;
    noise.amp = 0.22f;
    noise.length = 0.12f;
    noise.decay = 0.08f;
    noise.lowpassHz = 6000;
    noise.highpassHz = 900;
    noise.seed = seed;
    m.Render(noise);
}

void Hat(Mix& m, float t, float amp, float pan, std::uint32_t seed) {
    Note n;
    n.start = t;
    n.length = 0.03f;
    n.wave = Wave::noise;
    n.amp = amp;
    n.attack = 0.001f;
    n.decay = 0.02f;
    n.sustain = 0;
    n.release = 0.02f;
    n.highpassHz = 7000;
    n.pan = pan;
    n.seed = seed;
    m.Render(n);
}

Sound Render(const Style& s) {
    const float beat = 60.f / s.bpm;
    const float bar = beat * 4;
    // The backing (pad, bass, arpeggio, drums) repeats with the four chords, so it is rendered once as a
    // four-bar loop and tiled; only the melody is rendered over the whole track.
    Mix backing(bar * 4, 2, true);
    Mix mix = Mix::OfFrames(backing.Frames() * std::size_t(s.bars / 4), 2, true);
    Noise rng(s.seed);

    for (int b = 0; b < s.bars; ++b) {
        const float t0 = b * bar;
        const bool second = b >= s.bars / 2;  // the second half adds the melody
        if (second) {
            for (int q = 0; q < 4; ++q) {
                if (rng.Range(0, 4) == 0) continue;
                const int degree = rng.Range(0, 4);
                Note n;
                n.start = t0 + q * beat;
                n.length = beat * (rng.Range(0, 2) == 0 ? 0.9f : 0.45f);
                n.freq = MidiHz(float(s.root + 12 + s.scale[degree]));
                n.wave = Wave::sine;
                n.amp = 0.11f;
                n.attack = 0.004f;
                n.decay = beat * 0.6f;
                n.sustain = 0.2f;
                n.release = 0.12f;
                n.fmRatio = 2.f;
                n.fmIndex = 0.8f;
                n.vibratoHz = 5;
                n.vibratoDepth = 0.003f;
                n.pan = 0.1f;
                mix.Render(n);
            }
        }
    }

    for (int b = 0; b < 4; ++b) {
        const Chord& c = s.chords[b];
        const float t0 = b * bar;
        Mix& m = backing;

        // Pad: the three chord tones, two slightly detuned voices each, spread across the stereo field.
        for (int k = 1; k < 4; ++k) {
            for (int d = 0; d < 2; ++d) {
                Note n;
                n.start = t0;
                n.length = bar;
                n.freq = MidiHz(float(s.root + c[k])) * (d ? 1.003f : 0.997f);
                n.wave = Wave::triangle;
                n.amp = 0.05f;
                n.attack = bar * 0.25f;
                n.decay = bar * 0.5f;
                n.sustain = 0.7f;
                n.release = bar * 0.3f;  // runs into the next bar; the last bar's tail wraps to the start
                n.pan = (k - 2) * 0.5f + (d ? 0.15f : -0.15f);
                n.lowpassHz = 1800;
                m.Render(n);
            }
        }

        // Bass: root on the beats, the octave on the off-beat of beat 3.
        for (int q = 0; q < 4; ++q) {
            Note n;
            n.start = t0 + q * beat;
            n.length = beat * 0.7f;
            n.freq = MidiHz(float(s.root - 12 + c[0]));
            n.wave = Wave::triangle;
            n.amp = s.drums ? 0.3f : 0.22f;
            n.attack = 0.005f;
            n.decay = beat * 0.5f;
            n.sustain = 0.5f;
            n.release = 0.05f;
            m.Render(n);
        }
        if (s.drums) {
            Note n;
            n.start = t0 + 2.5f * beat;
            n.length = beat * 0.4f;
            n.freq = MidiHz(float(s.root + c[0]));
            n.wave = Wave::triangle;
            n.amp = 0.18f;
            n.attack = 0.005f;
            n.decay = beat * 0.3f;
            n.sustain = 0.4f;
            n.release = 0.05f;
            m.Render(n);
        }

        // Arpeggio through the chord tones and the octave above.
        const int steps = int(4 * s.arpDivision);
        const int pattern[] = {1, 2, 3, 2, 1, 3, 2, 3};
        for (int i = 0; i < steps; ++i) {
            const int tone = pattern[i % 8];
            Note n;
            n.start = t0 + i * beat / s.arpDivision;
            n.length = beat / s.arpDivision * 0.9f;
            n.freq = MidiHz(float(s.root + c[tone] + (i % 8 >= 4 ? 12 : 0)));
            n.wave = Wave::square;
            n.amp = 0.045f;
            n.attack = 0.003f;
            n.decay = 0.12f;
            n.sustain = 0;
            n.release = 0.03f;
            n.lowpassHz = 2200;
            n.pan = (i % 2 ? 0.35f : -0.35f);
            m.Render(n);
        }

        // Drums.
        for (int e = 0; e < 8; ++e) {
            const float t = t0 + e * beat / 2;
            const std::uint32_t seed = std::uint32_t(b * 8 + e + 1);
            Hat(m, t, e % 2 ? 0.05f : 0.08f, e % 2 ? 0.3f : -0.3f, seed);
            if (!s.drums) continue;
            if (e == 0 || e == 4 || (e == 5 && b % 2)) Kick(m, t);
            if (e == 2 || e == 6) Snare(m, t, seed * 31u);
        }
    }
    mix.AddTiled(backing);
    // The music sits under the effects: with any effect on top of its loudest note the sum stays below full
    // scale (see EffectVolume).
    return mix.ToSound(s.name, MusicPeak);
}

}  // namespace

const std::vector<std::string>& TrackNames() {
    static const std::vector<std::string> names = {"menu", "game", "game2"};
    return names;
}

std::optional<Sound> MakeTrack(std::string_view name) {
    for (const Style& s : kStyles)
        if (name == s.name) return Render(s);
    return std::nullopt;
}

}  // namespace quorvel::synth
