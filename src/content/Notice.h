// A one-line notice over the top of the screen for a few seconds (the store cannot save, and the like), and
// the optional frame-rate readout.
#pragma once

#include <string>

#include "engine/Scene.h"

namespace quorvel::content {

// Shows the text in the active scene; it goes with the scene, or after its time.
void ShowNotice(const std::string& text, float seconds = 8.f);

// The frame-rate readout in the lower left corner of the scene, small and above every other canvas.
void ShowFrameRate(engine::Scene& scene);

}  // namespace quorvel::content
