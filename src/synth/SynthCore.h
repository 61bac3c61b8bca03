// Sounds made in code: the PCM sound type, a float mixing buffer, note rendering and WAV encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::synth {

inline constexpr int kSampleRate = 44100;

// 16-bit PCM, interleaved when stereo; the same layout the engine's audio clips use.
struct Sound {
    std::string Name;
    int SampleRate = kSampleRate;
    int Channels = 1;
    std::vector<std::int16_t> Samples;
    bool Loop = false;  // made to repeat seamlessly (music)

    std::size_t Frames() const { return Channels > 0 ? Samples.size() / Channels : 0; }
    float Seconds() const { return SampleRate > 0 ? float(Frames()) / SampleRate : 0.f; }
};

// A RIFF/WAVE file image of the sound (PCM, 16 bit), for SDL_mixer's in-memory loaders and for listening.
std::vector<std::uint8_t> EncodeWav(const Sound& sound);
// Writes EncodeWav to a file; false when the file cannot be written.
bool WriteWav(const Sound& sound, const std::string& path);

// A small deterministic noise source (xorshift32), so that every start-up makes the same sounds.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
    std::uint32_t NextU32();
    float Next();               // uniform in [-1, 1)
    int Range(int lo, int hi);  // uniform integer in [lo, hi]

private:
    std::uint32_t state_;
};

enum class Wave { sine, triangle, square, saw, noise };

// One voice: an oscillator with a pitch glide, an ADSR envelope, optional FM and vibrato, a one-pole filter.
struct Note {
    float start = 0;      // seconds
    float length = 0.1f;  // seconds the note is held; the release follows
    float freq = 440;     // Hz at the start
    float freqEnd = 0;    // Hz at the end of the hold (exponential glide); 0 = no glide
    Wave wave = Wave::sine;
    float amp = 0.5f;
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;  // level after the decay, as a fraction of amp
    float release = 0.05f;
    float pan = 0;  // -1 left .. 1 right (stereo buffers only)
    float vibratoHz = 0;
    float vibratoDepth = 0;  // fraction of the frequency
    float fmRatio = 0;       // modulator frequency / carrier frequency; 0 = no FM
    float fmIndex = 0;       // modulation depth, fading with the envelope
    float lowpassHz = 0;     // one-pole low-pass on the voice; 0 = none
    float highpassHz = 0;    // one-pole high-pass on the voice; 0 = none
    std::uint32_t seed = 1;  // noise voices
};

// One note sounding, a sample at a time: the oscillator, envelope, glide, FM, vibrato and filters of a note.
// Mix::Render and the music's streams both play notes through it, so both make the same samples.
class NoteVoice {
public:
    NoteVoice(const Note& note, int sampleRate);
    // Samples the note lasts at most (a pluck that dies away ends sooner); 0 for a note that never sounds.
    std::size_t Count() const { return count_; }
    // The next sample, before panning; false once the note is over.
    bool Next(float& value);
    // Constant-power pan gain of a stereo channel (0 left, 1 right).
    float Gain(int channel) const { return gains_[channel]; }

private:
    Note n_;
    float dt_;
    Noise noise_;
    std::size_t count_ = 0, i_ = 0;
    float glide_ = 0, gains_[2] = {1, 1}, lpA_ = 1, hpA_ = 0, decayMul_ = 0, glideMul_ = 1, above_ = 0;
    float phase_ = 0, modPhase_ = 0, lp_ = 0, hpIn_ = 0, hpOut_ = 0, base_, releaseFrom_ = 0;
};

// The frame a note starts on at that rate (its start rounded); negative for a note before the start.
long FirstFrame(const Note& note, int sampleRate);

// A float mixing buffer. A looping buffer wraps whatever runs past its end back to its start, so that the
// sound joins seamlessly when repeated.
class Mix {
public:
    Mix(float seconds, int channels, bool loop = false, int sampleRate = kSampleRate);
    // A buffer of an exact number of frames (loops that must tile exactly).
    static Mix OfFrames(std::size_t frames, int channels, bool loop = false, int sampleRate = kSampleRate);

    std::size_t Frames() const { return frames_; }
    int Channels() const { return channels_; }
    int Rate() const { return rate_; }
    void Add(std::size_t frame, int channel, float value);
    float Get(std::size_t frame, int channel) const { return data_[frame * channels_ + channel]; }
    void Render(const Note& note);
    // Adds another buffer of the same channel count, repeated end to end over this whole buffer.
    void AddTiled(const Mix& other);

    // Normalises to the given peak (never louder than full scale), fades the edges of a one-shot sound by a
    // few milliseconds against clicks, and converts to 16-bit PCM.
    Sound ToSound(std::string name, float peak = 0.8f) const;
    // The same at a gain fixed beforehand (a loop whose loudest sample is known), without measuring.
    Sound ToSoundAtGain(std::string name, float gain) const;

private:
    std::size_t frames_;
    int channels_;
    bool loop_;
    int rate_;
    std::vector<float> data_;
};

// A mixed value as a 16-bit sample: clamped to full scale and rounded to the nearest step.
inline std::int16_t ToPcm(float v) {
    v = (v < -1.f ? -1.f : v > 1.f ? 1.f : v) * 32767.f;
    return std::int16_t(v >= 0 ? v + 0.5f : v - 0.5f);
}

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float MidiHz(float midi);

}  // namespace quorvel::synth
