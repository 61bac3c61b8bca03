// Scene dressing; the effects and label styling arrive with the desktop work, until then scenes stay plain.
#include "content/SceneDressing.h"

namespace quorvel::content {

void DressPlayScene(engine::Scene&) {}

}  // namespace quorvel::content
