// Note rendering, mixing and WAV encoding for the sounds made at start-up.
#include "synth/SynthCore.h"

#include "engine/Files.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace quorvel::synth {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Little-endian writers into a buffer sized up front.
std::uint8_t* Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v & 0xff);
    p[1] = std::uint8_t(v >> 8);
    return p + 2;
}
std::uint8_t* Put32(std::uint8_t* p, std::uint32_t v) {
    return Put16(Put16(p, std::uint16_t(v & 0xffff)), std::uint16_t(v >> 16));
}
std::uint8_t* PutTag(std::uint8_t* p, const char* tag) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(tag[i]);
    return p + 4;
}

// Oscillator value for a phase in [0, 1).
float Osc(Wave w, float phase, Noise& noise) {
    switch (w) {
        case Wave::sine:
            return std::sin(kTwoPi * phase);
        case Wave::triangle:
            return 4.f * std::fabs(phase - 0.5f) - 1.f;
        case Wave::square:
            return phase < 0.5f ? 1.f : -1.f;
        case Wave::saw:
            return 2.f * phase - 1.f;
        case Wave::noise:
            return noise.Next();
    }
    return 0;
}
}  // namespace

std::vector<std::uint8_t> EncodeWav(const Sound& s) {
    const int channels = std::max(s.Channels, 1);
    const std::uint32_t dataBytes = std::uint32_t(s.Samples.size() * 2);
    std::vector<std::uint8_t> out(44 + std::size_t(dataBytes));
    std::uint8_t* p = out.data();
    p = PutTag(p, "RIFF");
    p = Put32(p, 36 + dataBytes);
    p = PutTag(p, "WAVE");
    p = PutTag(p, "fmt ");
    p = Put32(p, 16);
    p = Put16(p, 1);  // PCM
    p = Put16(p, std::uint16_t(channels));
    p = Put32(p, std::uint32_t(s.SampleRate));
    p = Put32(p, std::uint32_t(s.SampleRate * channels * 2));
    p = Put16(p, std::uint16_t(channels * 2));
    p = Put16(p, 16);
    p = PutTag(p, "data");
    p = Put32(p, dataBytes);
    for (std::int16_t v : s.Samples) p = Put16(p, std::uint16_t(v));
    return out;
}

bool WriteWav(const Sound& sound, const std::string& path) {
    const auto bytes = EncodeWav(sound);
    std::string error;
    return engine::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
}

std::uint32_t Noise::NextU32() {
    std::uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return state_ = x;
}

float Noise::Next() {
    return float(NextU32() >> 8) / float(1u << 23) - 1.f;
}

int Noise::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + int(NextU32() % std::uint32_t(hi - lo + 1));
}

float MidiHz(float midi) {
    return 440.f * std::pow(2.f, (midi - 69.f) / 12.f);
}

Mix::Mix(float seconds, int channels, bool loop, int sampleRate)
    : frames_(std::size_t(std::max(0.f, seconds) * sampleRate)),
      channels_(std::clamp(channels, 1, 2)),
      loop_(loop),
      rate_(sampleRate),
      data_(frames_ * channels_, 0.f) {}

Mix Mix::OfFrames(std::size_t frames, int channels, bool loop, int sampleRate) {
    Mix m(0.f, channels, loop, sampleRate);
    m.frames_ = frames;
    m.data_.assign(frames * m.channels_, 0.f);
    return m;
}

void Mix::AddTiled(const Mix& other) {
    if (other.frames_ == 0 || other.channels_ != channels_) return;
    for (std::size_t f = 0; f < frames_; ++f) {
        const std::size_t src = (f % other.frames_) * channels_;
        for (int c = 0; c < channels_; ++c) data_[f * channels_ + c] += other.data_[src + c];
    }
}

void Mix::Add(std::size_t frame, int channel, float value) {
    if (frames_ == 0) return;
    if (frame >= frames_) {
        if (!loop_) return;
        frame %= frames_;
    }
    data_[frame * channels_ + channel] += value;
}

NoteVoice::NoteVoice(const Note& n, int sampleRate)
    : n_(n), dt_(1.f / sampleRate), noise_(n.seed), base_(n.freq) {
    if (n.length <= 0 || n.freq <= 0 || sampleRate <= 0) return;
    const float total = n.length + std::max(n.release, 0.f);
    count_ = std::size_t(total * sampleRate);
    glide_ = (n.freqEnd > 0 && n.freqEnd != n.freq) ? std::log(n.freqEnd / n.freq) / n.length : 0.f;
    // Constant-power pan.
    const float angle = (std::clamp(n.pan, -1.f, 1.f) + 1.f) * 0.25f * 3.14159265f;
    gains_[0] = std::cos(angle);
    gains_[1] = std::sin(angle);
    lpA_ = n.lowpassHz > 0 ? 1.f - std::exp(-kTwoPi * n.lowpassHz * dt_) : 1.f;
    hpA_ = n.highpassHz > 0 ? std::exp(-kTwoPi * n.highpassHz * dt_) : 0.f;
    // Envelope and glide advance by a factor per sample rather than an exp() each.
    decayMul_ = n.decay > 0 ? std::exp(-3.f * dt_ / n.decay) : 0.f;
    glideMul_ = std::exp(glide_ * dt_);
    above_ = 1.f - n.sustain;  // the decaying part of the level, after the attack
}

bool NoteVoice::Next(float& out) {
    if (i_ >= count_) return false;
    const float t = i_ * dt_;
    float env;
    if (t < n_.length) {
        if (t < n_.attack) {
            env = t / n_.attack;
        } else {
            env = n_.sustain + above_;
            above_ *= decayMul_;
            if (n_.sustain == 0 && env < 1e-4f) {  // a pluck that has died away
                i_ = count_;
                return false;
            }
        }
        releaseFrom_ = env;
        if (glide_ != 0) base_ *= glideMul_;
    } else {
        env = n_.release > 0 ? releaseFrom_ * std::max(0.f, 1.f - (t - n_.length) / n_.release) : 0.f;
    }
    // Pitch.
    float f = base_;
    if (n_.vibratoHz > 0) f *= 1.f + n_.vibratoDepth * std::sin(kTwoPi * n_.vibratoHz * t);
    float ph = phase_;
    if (n_.fmRatio > 0) {
        ph += n_.fmIndex * env * std::sin(kTwoPi * modPhase_) / kTwoPi;
        modPhase_ += f * n_.fmRatio * dt_;
        if (modPhase_ >= 1.f) modPhase_ -= std::floor(modPhase_);
    }
    if (ph >= 1.f || ph < 0.f) ph -= std::floor(ph);
    float v = Osc(n_.wave, ph, noise_);
    phase_ += f * dt_;
    if (phase_ >= 1.f) phase_ -= std::floor(phase_);
    if (n_.lowpassHz > 0) v = lp_ += lpA_ * (v - lp_);
    if (n_.highpassHz > 0) {
        const float o = hpA_ * (hpOut_ + v - hpIn_);
        hpIn_ = v;
        v = hpOut_ = o;
    }
    out = v * (env * n_.amp);
    ++i_;
    return true;
}

long FirstFrame(const Note& n, int sampleRate) { return long(std::lround(n.start * sampleRate)); }

void Mix::Render(const Note& n) {
    if (frames_ == 0 || n.length <= 0 || n.freq <= 0) return;
    const long first = FirstFrame(n, rate_);
    if (first < 0) return;
    NoteVoice voice(n, rate_);
    float v = 0;
    for (std::size_t i = 0; voice.Next(v); ++i) {
        const std::size_t frame = std::size_t(first) + i;
        if (channels_ == 1) {
            Add(frame, 0, v);
        } else {
            Add(frame, 0, v * voice.Gain(0));
            Add(frame, 1, v * voice.Gain(1));
        }
    }
}

Sound Mix::ToSound(std::string name, float peak) const {
    float maxAbs = 0;
    for (float v : data_) maxAbs = std::max(maxAbs, std::fabs(v));
    return ToSoundAtGain(std::move(name), maxAbs > 0 ? std::min(peak, 1.f) / maxAbs : 0.f);
}

Sound Mix::ToSoundAtGain(std::string name, float gain) const {
    Sound s;
    s.Name = std::move(name);
    s.SampleRate = rate_;
    s.Channels = channels_;
    s.Loop = loop_;
    const std::size_t fadeIn = loop_ ? 0 : std::size_t(0.002f * rate_);
    const std::size_t fadeOut = loop_ ? 0 : std::size_t(0.006f * rate_);
    s.Samples.resize(data_.size());
    std::size_t i = 0;
    for (std::size_t f = 0; f < frames_; ++f) {
        float g = gain;
        if (f < fadeIn) g *= float(f) / fadeIn;
        if (frames_ - f <= fadeOut) g *= float(frames_ - 1 - f) / fadeOut;
        for (int c = 0; c < channels_; ++c, ++i) s.Samples[i] = ToPcm(data_[i] * g);
    }
    return s;
}

}  // namespace quorvel::synth
