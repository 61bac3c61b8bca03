// Everything a scene is built from, registered once at start-up by the app and by the tests.
#pragma once

namespace quorvel::content {

// The drawn pictures and the tile atlas, the tile object templates, the indicator template, the board
// material "sprites/Materials/wall" and the play scenes. Sound clips are registered by the caller (they
// are optional: the scenes play what is registered). Safe to call more than once.
void RegisterContent();

}  // namespace quorvel::content
