// Names of the level packs, for logs and stored keys.
#include "game/core/LevelPack.h"

namespace quorvel {

std::string LevelPackName(LevelPack pack) {
    switch (pack) {
        case LevelPack::Easy: return "Easy";
        case LevelPack::Medium: return "Medium";
        case LevelPack::Hard: return "Hard";
        case LevelPack::Bonus: return "Bonus";
        case LevelPack::Weekly: return "Weekly";
    }
    return std::to_string(static_cast<int>(pack));
}

}  // namespace quorvel
