// The menus' pictures: coins, present, lock, marks, button glyphs, panels, background shapes and the pointer.
#pragma once

#include <string>
#include <vector>

#include "art/ArtAtlas.h"

namespace quorvel::art {

// Everything the screens show that is not a tile or the token. Glyphs meant to be tinted (buttons, arrows,
// marks) are drawn white on transparent, so that a hover tint of black or white works on them.
//   "coin" "present" "lock" "newIcon" "buyMark" "cross" "check"
//   "play" "pause" "reset" "undo" "arrowLeft" "arrowRight" "home" "settings" "sound" "music"
//   "trophy" "leaderboard" "star" "chat" "editor" "save" "load"
//   "panel" "button" (white rounded rectangles to be tinted and stretched)
//   "shapeCircle" "shapeTriangle" "shapeSquare" "shapeHexagon" "shapeRing" "shapeDiamond" "shapeStar"
//   "cursor" (the pointer replacement, its tip at the picture's centre)
//   "markBlue" "markPink" "markGreen" "markPurple" (each colour's own shape, white for tinting)
Atlas BuildIconAtlas(int pixels = 128);

// The names BuildIconAtlas holds, in order.
const std::vector<std::string>& IconNames();

// The background shapes' names, the pictures the drifting shapes pick from.
const std::vector<std::string>& BackgroundShapeNames();

}  // namespace quorvel::art
