// The three music tracks of the music player, composed and rendered in code at start-up.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/SynthCore.h"

namespace quorvel::synth {

// The peak every music track is made to, as a fraction of full scale.
constexpr float MusicPeak = 0.3f;

// "menu" (the menus), "game" (the Bonus pack) and "game2" (every other pack).
const std::vector<std::string>& TrackNames();

// The track of that name: stereo, 44.1 kHz, a whole number of bars that repeats seamlessly (Loop is set).
// Nothing for a name that is no track.
std::optional<Sound> MakeTrack(std::string_view name);

}  // namespace quorvel::synth
