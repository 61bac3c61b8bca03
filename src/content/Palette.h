// The palette's colours as the screens use them: a button's or card's face that white text reads on, and the
// packs' colours and marks.
#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "art/ArtCanvas.h"

namespace quorvel::content {

glm::vec4 Rgba(const art::Rgba& c, float alpha = 1.f);
// The face of a button or card in the colour c: darker by `darker`, then as much darker again as it takes for
// white text and the captions to read on it at 4.5:1 or better (a bright green needs more than a blue).
glm::vec4 Face(const art::Rgba& c, float darker);

// Pack colour and mark: Easy green triangle, Medium blue circle, Hard pink diamond, Bonus purple square,
// Weekly gold star.
art::Rgba PackColor(int pack);
std::string PackMark(int pack);

}  // namespace quorvel::content
