// The three music tracks of the music player, composed and rendered in code at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "synth/SynthCore.h"

namespace quorvel::synth {

// The peak every music track is made to, as a fraction of full scale.
constexpr float MusicPeak = 0.3f;

// "menu" (the menus), "game" (the Bonus pack) and "game2" (every other pack).
const std::vector<std::string>& TrackNames();

// The fixed gain of the track of that name (0 for a name that is no track): its mix times this peaks at MusicPeak.
float TrackGain(std::string_view name);

// The track of that name: stereo, 44.1 kHz, a whole number of bars that repeats seamlessly (Loop is set).
// Nothing for a name that is no track.
std::optional<Sound> MakeTrack(std::string_view name);

class TrackPart;
struct TrackStreamData;

// A track kept as its notes instead of its samples (several megabytes a track): a reader makes the samples a
// block at a time as they play, exactly those of MakeTrack, and goes on from the end back to the start.
class TrackStream {
public:
    static constexpr int Channels = 2;
    static constexpr int SampleRate = kSampleRate;

    // Composes the track (its notes only; nothing is rendered until a reader reads). Nothing for a name that
    // is no track.
    static std::shared_ptr<const TrackStream> Make(std::string_view name);

    const std::string& Name() const;
    std::size_t Frames() const;  // one pass of the loop

    class Reader {
    public:
        ~Reader();
        Reader(Reader&&) noexcept;
        // The next frames (stereo, interleaved), looping.
        void Read(std::int16_t* out, std::size_t frames);
        // The frame within the loop that the next read starts at.
        std::size_t Position() const;

    private:
        friend class TrackStream;
        explicit Reader(std::shared_ptr<const TrackStreamData> data);
        void Mixed(float* out, std::size_t frames);  // before normalising
        std::shared_ptr<const TrackStreamData> data_;
        std::unique_ptr<TrackPart> melody_, backing_;
        std::vector<float> backingBlock_;
        std::int64_t at_ = 0;
    };
    // A reader from the first frame. Readers are independent, and each may be used on any one thread.
    Reader Open() const;

private:
    static constexpr std::size_t kBlock = 1024;
    explicit TrackStream(std::shared_ptr<const TrackStreamData> data) : data_(std::move(data)) {}
    std::shared_ptr<const TrackStreamData> data_;
};

}  // namespace quorvel::synth
