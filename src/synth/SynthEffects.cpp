// Designs each sound effect from a few notes: short and soft for what repeats often, brighter for rewards.
#include "synth/SynthEffects.h"

#include <map>

#include <functional>
#include <utility>

namespace quorvel::synth {

namespace {

Note Tone(float start, float length, float freq, Wave wave, float amp) {
    Note n;
    n.start = start;
    n.length = length;
    n.freq = freq;
    n.wave = wave;
    n.amp = amp;
    return n;
}

// A struck bell: FM with a non-integer ratio, fast decay.
Note Bell(float start, float freq, float amp, float length = 0.35f) {
    Note n = Tone(start, length, freq, Wave::sine, amp);
    n.attack = 0.002f;
    n.decay = length * 0.6f;
    n.sustain = 0;
    n.release = 0.05f;
    n.fmRatio = 3.5f;
    n.fmIndex = 2.2f;
    return n;
}

// A plucked tone: instant attack, falling to nothing.
Note Pluck(float start, float freq, float amp, float length = 0.15f, Wave wave = Wave::triangle) {
    Note n = Tone(start, length, freq, wave, amp);
    n.attack = 0.003f;
    n.decay = length * 0.5f;
    n.sustain = 0;
    n.release = 0.02f;
    return n;
}

Note Hiss(float start, float length, float amp, float lowpass, float highpass, std::uint32_t seed) {
    Note n = Tone(start, length, 1.f, Wave::noise, amp);
    n.lowpassHz = lowpass;
    n.highpassHz = highpass;
    n.seed = seed;
    n.attack = 0.01f;
    n.decay = length * 0.5f;
    n.sustain = 0.2f;
    n.release = length * 0.3f;
    return n;
}

Sound Build(std::string name, float seconds, const std::vector<Note>& notes, float peak) {
    Mix mix(seconds, 1);
    for (const Note& n : notes) mix.Render(n);
    return mix.ToSound(std::move(name), peak);
}

Sound MenuBlip(std::string name, float freq) {
    Note n = Pluck(0, freq, 0.6f, 0.06f, Wave::sine);
    Note o = Pluck(0, freq * 2, 0.15f, 0.04f, Wave::sine);
    return Build(std::move(name), 0.12f, {n, o}, 0.5f);
}

Sound LevelComplete() {
    std::vector<Note> notes;
    const float arp[] = {72, 76, 79, 84};  // C major, rising
    for (int i = 0; i < 4; ++i) notes.push_back(Bell(i * 0.11f, MidiHz(arp[i]), 0.45f, 0.4f));
    for (float m : {72.f, 76.f, 79.f, 84.f}) {
        Note pad = Tone(0.44f, 0.6f, MidiHz(m), Wave::triangle, 0.18f);
        pad.attack = 0.02f;
        pad.decay = 0.4f;
        pad.sustain = 0.5f;
        pad.release = 0.35f;
        pad.vibratoHz = 5.5f;
        pad.vibratoDepth = 0.004f;
        notes.push_back(pad);
    }
    notes.push_back(Bell(0.44f, MidiHz(96), 0.2f, 0.8f));
    return Build("levelComplete", 1.5f, notes, 0.85f);
}

Sound PushTile() {
    Note n = Tone(0, 0.12f, 220, Wave::triangle, 0.6f);
    n.freqEnd = 660;
    n.attack = 0.004f;
    n.decay = 0.1f;
    n.sustain = 0.4f;
    n.release = 0.05f;
    Note air = Hiss(0, 0.12f, 0.25f, 3000, 600, 11);
    return Build("pushTile", 0.2f, {n, air}, 0.6f);
}

Sound ColorChange() {
    Note n = Tone(0, 0.16f, 320, Wave::sine, 0.6f);
    n.freqEnd = 900;
    n.attack = 0.005f;
    n.decay = 0.12f;
    n.sustain = 0.3f;
    n.release = 0.05f;
    n.vibratoHz = 18;
    n.vibratoDepth = 0.05f;
    Note pop = Pluck(0.1f, 1200, 0.25f, 0.06f, Wave::sine);
    return Build("colorChange", 0.24f, {n, pop}, 0.6f);
}

Sound Teleport() {
    std::vector<Note> notes;
    Note sweep = Tone(0, 0.35f, 300, Wave::sine, 0.5f);
    sweep.freqEnd = 1800;
    sweep.attack = 0.02f;
    sweep.decay = 0.3f;
    sweep.sustain = 0.5f;
    sweep.release = 0.08f;
    sweep.fmRatio = 1.5f;
    sweep.fmIndex = 1.2f;
    notes.push_back(sweep);
    for (int i = 0; i < 5; ++i) notes.push_back(Bell(0.05f + i * 0.06f, MidiHz(84 + i * 3), 0.12f, 0.15f));
    return Build("teleport", 0.5f, notes, 0.6f);
}

Sound TouchPuzzleComplete() {
    std::vector<Note> notes;
    const float chime[] = {79, 83, 86, 91};  // G major, rising
    for (int i = 0; i < 4; ++i) notes.push_back(Bell(i * 0.09f, MidiHz(chime[i]), 0.4f, 0.45f));
    return Build("touchPuzzleComplete", 0.85f, notes, 0.75f);
}

Sound ResetLevel() {
    Note fall = Tone(0, 0.32f, 700, Wave::triangle, 0.5f);
    fall.freqEnd = 160;
    fall.attack = 0.01f;
    fall.decay = 0.3f;
    fall.sustain = 0.4f;
    fall.release = 0.08f;
    Note air = Hiss(0, 0.35f, 0.3f, 1800, 200, 23);
    return Build("resetLevel", 0.45f, {fall, air}, 0.6f);
}

Sound TouchTile() {
    return Build("touchTile", 0.3f, {Bell(0, MidiHz(88), 0.5f, 0.22f)}, 0.6f);
}

// Four slightly different coins, so that overlapping coin sounds shimmer instead of phasing.
Sound CoinSound(int i) {
    const float detune = 1.f + 0.012f * i;
    Note a = Pluck(0, 988 * detune, 0.35f, 0.06f, Wave::square);
    a.lowpassHz = 5000;
    Note b = Pluck(0.06f, 1319 * detune, 0.35f, 0.22f, Wave::square);
    b.lowpassHz = 5000;
    return Build("coin" + std::to_string(i), 0.32f, {a, b}, 0.5f);
}

Sound Present() {
    std::vector<Note> notes;
    Noise pick(77);
    notes.push_back(Hiss(0, 0.25f, 0.3f, 6000, 1500, 5));
    const float scale[] = {84, 86, 88, 91, 93, 96};
    for (int i = 0; i < 8; ++i)
        notes.push_back(Bell(0.08f + i * 0.07f, MidiHz(scale[pick.Range(0, 5)]), 0.2f, 0.3f));
    return Build("present", 1.0f, notes, 0.7f);
}

Sound MoveSound() {
    // Heard on every move: very short, and just clear of the music.
    Note n = Pluck(0, 520, 0.5f, 0.04f, Wave::triangle);
    n.freqEnd = 440;
    n.lowpassHz = 2500;
    return Build("moveSound", 0.08f, {n}, 0.38f);
}

Sound Undo() {
    Note a = Pluck(0, 660, 0.5f, 0.06f, Wave::triangle);
    Note b = Pluck(0.06f, 440, 0.5f, 0.09f, Wave::triangle);
    return Build("undo", 0.2f, {a, b}, 0.45f);
}

// A short phrase standing in for a song in a slot that plays it once.
Sound Jingle(std::string name, const std::vector<float>& melody, float step) {
    std::vector<Note> notes;
    for (std::size_t i = 0; i < melody.size(); ++i) {
        Note n = Pluck(i * step, MidiHz(melody[i]), 0.4f, step * 1.5f, Wave::triangle);
        n.lowpassHz = 3000;
        notes.push_back(n);
    }
    return Build(std::move(name), step * (melody.size() + 2), notes, 0.6f);
}

Sound Notification() {
    return Build("notification", 0.5f, {Bell(0, MidiHz(81), 0.4f, 0.3f), Bell(0.12f, MidiHz(88), 0.4f, 0.3f)},
                 0.6f);
}

const std::vector<std::pair<std::string, std::function<Sound()>>>& Makers() {
    static const std::vector<std::pair<std::string, std::function<Sound()>>> makers = {
        {"menuSound1", [] { return MenuBlip("menuSound1", 880); }},
        {"levelComplete", LevelComplete},
        {"pushTile", PushTile},
        {"colorChange", ColorChange},
        {"teleport", Teleport},
        {"touchPuzzleComplete", TouchPuzzleComplete},
        {"resetLevel", ResetLevel},
        {"touchTile", TouchTile},
        {"coin0", [] { return CoinSound(0); }},
        {"coin1", [] { return CoinSound(1); }},
        {"coin2", [] { return CoinSound(2); }},
        {"coin3", [] { return CoinSound(3); }},
        {"present", Present},
        {"moveSound", MoveSound},
        {"undo", Undo},
        {"menuSound2", [] { return MenuBlip("menuSound2", 660); }},
        {"menuSong",
         [] {
             return Jingle("menuSong", {69, 72, 76, 74, 72, 69}, 0.16f);
         }},
        {"gameSong",
         [] {
             return Jingle("gameSong", {62, 66, 69, 74, 69, 74}, 0.13f);
         }},
        {"notification", Notification},
    };
    return makers;
}

}  // namespace

const std::vector<std::string>& SoundEffectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& m : Makers()) n.push_back(m.first);
        return n;
    }();
    return names;
}

std::optional<Sound> MakeSoundEffect(std::string_view slot) {
    for (const auto& m : Makers())
        if (m.first == slot) return m.second();
    return std::nullopt;
}

std::size_t SoundEffectFrames(std::string_view slot) {
    // Checked against the made effects by the synth test.
    static const std::map<std::string_view, std::size_t> frames = {
        {"menuSound1", 5292},
        {"levelComplete", 66150},
        {"pushTile", 8820},
        {"colorChange", 10584},
        {"teleport", 22050},
        {"touchPuzzleComplete", 37485},
        {"resetLevel", 19845},
        {"touchTile", 13230},
        {"coin0", 14112},
        {"coin1", 14112},
        {"coin2", 14112},
        {"coin3", 14112},
        {"present", 44100},
        {"moveSound", 3528},
        {"undo", 8820},
        {"menuSound2", 5292},
        {"menuSong", 56448},
        {"gameSong", 45864},
        {"notification", 22050},
    };
    const auto it = frames.find(slot);
    return it == frames.end() ? 0 : it->second;
}

float EffectVolume(const std::string& slot) {
    // Each effect's loudest sample lands near 0.25-0.5 of full scale: with the music's peak (0.4) on top
    // nothing clips, and even the softest (touch tiles, coins) stands above the music's body. The sounds
    // that fire together at a touch level's end (the last touch, the solved puzzle, the level) are the
    // softest of all, so their sum stays under full scale too.
    static const std::map<std::string, float> volumes = {
        {"menuSound1", 0.6f},   {"levelComplete", 0.27f}, {"pushTile", 0.7f},  {"colorChange", 0.75f},
        {"teleport", 0.75f},    {"touchPuzzleComplete", 0.26f}, {"resetLevel", 0.75f}, {"touchTile", 0.25f},
        {"coin0", 0.5f},        {"coin1", 0.5f},          {"coin2", 0.5f},     {"coin3", 0.5f},
        {"present", 0.65f},     {"moveSound", 1.f},      {"undo", 0.9f},      {"menuSound2", 0.6f},
        {"notification", 0.6f}};
    const auto it = volumes.find(slot);
    return it == volumes.end() ? 1.f : it->second;
}

}  // namespace quorvel::synth
