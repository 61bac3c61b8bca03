// A small sequencer: each track is a chord loop with pad, bass, arpeggio, melody and drums, rendered whole or
// a block at a time as it plays.
#include "synth/SynthMusic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace quorvel::synth {

// A track as two lists of notes: the melody over the whole track, and the backing (pad, bass, arpeggio,
// drums), which repeats with the four chords and so is one four-bar loop tiled over the track.
struct TrackScore {
    std::string name;
    std::vector<Note> melody, backing;
    std::size_t backingFrames = 0, frames = 0;
};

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
    // Brings the loudest sample of the mix to MusicPeak. Fixed here, so that no start renders a track just to
    // find its loudest sample; the music test renders each track once and checks it still holds.
    float gain;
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
     {0, 3, 5, 7, 10},
     0.8988f},
    {"game",
     120,
     52,
     {{{0, 12, 15, 19}, {-4, 8, 12, 15}, {-5, 7, 11, 14}, {-2, 10, 14, 17}}},
     16,
     0xb0a5u,
     true,
     4,
     {0, 3, 5, 7, 10},
     0.4115f},
    {"game2",
     104,
     50,
     {{{0, 12, 16, 19}, {-5, 7, 11, 14}, {-3, 9, 12, 16}, {-7, 5, 9, 12}}},
     16,
     0x6a3eu,
     true,
     2,
     {0, 2, 4, 7, 9},
     0.4596f},
};

void Kick(std::vector<Note>& m, float t) {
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
    m.push_back(n);
}

void Snare(std::vector<Note>& m, float t, std::uint32_t seed) {
    Note body;
    body.start = t;
    body.length = 0.08f;
    body.freq = 190;
    body.amp = 0.18f;
    body.attack = 0.001f;
    body.decay = 0.05f;
    body.sustain = 0;
    body.release = 0.03f;
    m.push_back(body);
    Note noise = body;
    noise.wave = Wave::noise;
    noise.amp = 0.22f;
    noise.length = 0.12f;
    noise.decay = 0.08f;
    noise.lowpassHz = 6000;
    noise.highpassHz = 900;
    noise.seed = seed;
    m.push_back(noise);
}

void Hat(std::vector<Note>& m, float t, float amp, float pan, std::uint32_t seed) {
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
    m.push_back(n);
}

TrackScore Compose(const Style& s) {
    const float beat = 60.f / s.bpm;
    const float bar = beat * 4;
    TrackScore score;
    score.name = s.name;
    score.backingFrames = std::size_t(std::max(0.f, bar * 4) * kSampleRate);
    score.frames = score.backingFrames * std::size_t(s.bars / 4);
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
                score.melody.push_back(n);
            }
        }
    }

    for (int b = 0; b < 4; ++b) {
        const Chord& c = s.chords[b];
        const float t0 = b * bar;
        std::vector<Note>& m = score.backing;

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
                m.push_back(n);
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
            m.push_back(n);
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
            m.push_back(n);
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
            m.push_back(n);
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
    return score;
}

const Style* FindStyle(std::string_view name) {
    for (const Style& s : kStyles)
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

// The sum of one part's notes over a block of frames, the part repeating every `period` frames. A voice per
// sounding note carries on from block to block; a note whose tail runs past the loop's end sounds at the
// start too, as in a looping mix buffer. Per frame the notes add up in the order of the list, as in Mix.
class TrackPart {
public:
    TrackPart(const std::vector<Note>& notes, std::size_t period) : notes_(notes), period_(std::int64_t(period)) {
        next_.resize(notes.size());
        active_.reserve(64);  // the audio thread should not have to grow it
        for (std::size_t k = 0; k < notes.size(); ++k) {
            const Note& n = notes[k];
            const long first = FirstFrame(n, kSampleRate);
            const bool sounds = period_ > 0 && n.length > 0 && n.freq > 0 && first >= 0;
            next_[k] = sounds ? first : kNever;
            // The tail of the previous pass, already sounding at the start.
            if (sounds && first + std::int64_t(NoteVoice(n, kSampleRate).Count()) > period_) next_[k] -= period_;
        }
    }

    // Adds frames [at, at + count) of the part (stereo, interleaved) to out.
    void Add(std::int64_t at, std::size_t count, float* out) {
        const std::int64_t end = at + std::int64_t(count);
        for (std::size_t k = 0; k < notes_.size(); ++k)
            while (next_[k] < end) {
                Active a{k, next_[k], NoteVoice(notes_[k], kSampleRate)};
                const auto pos = std::upper_bound(active_.begin(), active_.end(), a, [](const Active& x, const Active& y) {
                    return x.note < y.note || (x.note == y.note && x.start < y.start);
                });
                active_.insert(pos, std::move(a));
                next_[k] += period_;
            }
        float v = 0;
        for (Active& a : active_) {
            // On a copy: writing through `out` could otherwise touch the voice, and it would not stay in registers.
            NoteVoice voice = a.voice;
            const float left = voice.Gain(0), right = voice.Gain(1);
            std::int64_t t = a.start + std::int64_t(a.played);
            for (; t < at && voice.Next(v); ++t) ++a.played;  // a tail joined part-way
            for (; t < end && voice.Next(v); ++t, ++a.played) {
                float* frame = out + 2 * std::size_t(t - at);
                frame[0] += v * left;
                frame[1] += v * right;
            }
            a.done = t < end || a.played >= voice.Count();
            a.voice = voice;
        }
        std::erase_if(active_, [](const Active& a) { return a.done; });
    }

private:
    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
    struct Active {
        std::size_t note;
        std::int64_t start;
        NoteVoice voice;
        std::size_t played = 0;
        bool done = false;
    };
    const std::vector<Note>& notes_;
    std::int64_t period_;
    std::vector<std::int64_t> next_;  // where each note sounds next
    std::vector<Active> active_;      // in the order of the list
};

struct TrackStreamData {
    TrackScore score;
    float gain = 0;
};

TrackStream::Reader::Reader(std::shared_ptr<const TrackStreamData> data)
    : data_(std::move(data)),
      melody_(std::make_unique<TrackPart>(data_->score.melody, data_->score.frames)),
      backing_(std::make_unique<TrackPart>(data_->score.backing, data_->score.backingFrames)) {}

TrackStream::Reader::~Reader() = default;
TrackStream::Reader::Reader(Reader&&) noexcept = default;

void TrackStream::Reader::Mixed(float* out, std::size_t frames) {
    // The melody and the backing are summed apart and then added, as the mix adds the tiled backing.
    std::fill(out, out + 2 * frames, 0.f);
    backingBlock_.assign(2 * frames, 0.f);
    melody_->Add(at_, frames, out);
    backing_->Add(at_, frames, backingBlock_.data());
    for (std::size_t i = 0; i < 2 * frames; ++i) out[i] += backingBlock_[i];
    at_ += std::int64_t(frames);
}

void TrackStream::Reader::Read(std::int16_t* out, std::size_t frames) {
    float block[2 * kBlock];
    while (frames > 0) {
        const std::size_t n = std::min(frames, kBlock);
        Mixed(block, n);
        for (std::size_t i = 0; i < 2 * n; ++i) out[i] = ToPcm(block[i] * data_->gain);
        out += 2 * n;
        frames -= n;
    }
}

std::size_t TrackStream::Reader::Position() const {
    const std::size_t frames = data_->score.frames;
    return frames ? std::size_t(at_ % std::int64_t(frames)) : 0;
}

std::shared_ptr<const TrackStream> TrackStream::Make(std::string_view name) {
    const Style* style = FindStyle(name);
    if (!style) return nullptr;
    auto data = std::make_shared<TrackStreamData>();
    data->score = Compose(*style);
    data->gain = style->gain;
    return std::shared_ptr<const TrackStream>(new TrackStream(std::move(data)));
}

const std::string& TrackStream::Name() const { return data_->score.name; }
std::size_t TrackStream::Frames() const { return data_->score.frames; }
TrackStream::Reader TrackStream::Open() const { return Reader(data_); }

namespace {
Sound Render(const Style& style) {
    const TrackScore score = Compose(style);
    Mix backing = Mix::OfFrames(score.backingFrames, 2, true);
    Mix mix = Mix::OfFrames(score.frames, 2, true);
    for (const Note& n : score.melody) mix.Render(n);
    for (const Note& n : score.backing) backing.Render(n);
    mix.AddTiled(backing);
    // The music sits under the effects: with any effect on top of its loudest note the sum stays below full
    // scale (see EffectVolume).
    return mix.ToSoundAtGain(score.name, style.gain);
}
}  // namespace

const std::vector<std::string>& TrackNames() {
    static const std::vector<std::string> names = {"menu", "game", "game2"};
    return names;
}

float TrackGain(std::string_view name) {
    const Style* s = FindStyle(name);
    return s ? s->gain : 0.f;
}

std::optional<Sound> MakeTrack(std::string_view name) {
    if (const Style* s = FindStyle(name)) return Render(*s);
    return std::nullopt;
}

}  // namespace quorvel::synth
