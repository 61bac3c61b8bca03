// The token's looks: its twelve faces, its body in each colour, the move indicator and the stuck notice.
#pragma once

#include "art/ArtAtlas.h"

namespace quorvel::art {

// Faces on sale in the face shop; the atlas holds "face0" ... "face11".
inline constexpr int FaceCount = 12;

// The faces, dark features on a transparent square, drawn to sit on the token's body.
Atlas BuildFaceAtlas(int pixels = 128);

// The token's pictures: "playerPurple", "playerGreen", "playerBlue", "playerPink" (opaque body textures),
// "optionIndicator" (one move indicator), "cantMove1" (the stuck notice, twice as wide as tall) and
// "trail" (a horizontal strip fading out to the right, for the trail behind the token).
Atlas BuildPlayerAtlas(int pixels = 128);

}  // namespace quorvel::art
