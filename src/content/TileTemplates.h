// Object templates "Prefabs/tiles/<kind>": what the board loader instantiates for each interactive cell.
#pragma once

namespace quorvel::content {

// Registers one template per tile kind: an object named after the kind with a sprite renderer showing the
// sprite "Prefabs/tiles/<kind>" (registered by RegisterGamePictures; no picture when it is missing).
void RegisterTileTemplates();

}  // namespace quorvel::content
