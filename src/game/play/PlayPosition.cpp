// The solver's view of play: the level as loaded and the position core reads off the running board.
#include "game/play/PlayPosition.h"

#include "game/core/LevelData.h"

namespace quorvel {

std::optional<solver::Board> BoardOfLevel(std::string* error) {
    return solver::CompilePlayable(LevelData::Instance().CurrentLevel, error);
}

std::optional<PlaySnapshot> SnapshotOfPlay(std::string* error) {
    const LevelData& data = LevelData::Instance();
    const std::optional<PlayPosition> position = data.CurrentPosition();
    if (!position) {
        if (error) *error = "there is no token on a board";
        return std::nullopt;
    }
    std::string why;
    auto board = solver::CompilePlayable(data.LevelAsLoaded(), &why);
    if (!board) {
        if (error) *error = why;
        return std::nullopt;
    }
    auto state = solver::StateOf(*board, *position, &why);
    if (!state) {
        if (error) *error = why;
        return std::nullopt;
    }
    return PlaySnapshot{std::move(*board), *state};
}

}  // namespace quorvel
