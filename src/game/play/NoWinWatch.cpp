// The watch keeps one search at a time and throws it away at the next change of position; nothing waits on it.
#include "game/play/NoWinWatch.h"

#include <vector>

#include "engine/Scene.h"
#include "game/core/LevelData.h"
#include "game/play/PlayPosition.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/player/Player.h"
#include "game/save/Settings.h"

namespace quorvel {

void NoWinWatch::OnDestroy() { search.Cancel(); }

void NoWinWatch::Forget() {
    search.Cancel();
    searching = false;
    asked.clear();
    if (player && player->noWinLeft) {
        player->noWinLeft = false;
        // The stuck check brings the notice back within a moment if the token is stuck as well.
        if (player->cantMove1) player->cantMove1->SetActive(false);
    }
    if (words) {
        words->Value = StuckWords;
        if (stuckFontSize > 0) words->FontSize = stuckFontSize;
    }
}

void NoWinWatch::Update() {
    if (!player) return;
    if (!Settings::TellWhenLost()) {
        if (searching || player->noWinLeft) Forget();
        return;
    }
    if (const auto* done = GetScene().FindObjectOfType<LevelCompleteHandler>(true); done && done->Completed) {
        if (searching || player->noWinLeft) Forget();
        return;
    }
    // Every move, undo, reset, teleport and slide step changes one of these; a new one starts a new search.
    const LevelData& level = LevelData::Instance();
    const std::string here = std::to_string(level.PlayerMoves) + " " + std::to_string(player->x) + " " +
                             std::to_string(player->y) + " " + std::to_string(static_cast<int>(player->color)) + " " +
                             std::to_string(player->NumKeys());
    if (here != asked) {
        Forget();
        // A sliding token rests on a push tile, a place the search never stops at: wait until it stands.
        if (!player->playerSpawned || player->pushMoveLockMovement || player->pushMoveOffset != glm::vec2(0.f)) return;
        asked = here;
        auto snapshot = SnapshotOfPlay();
        if (!snapshot) return;
        solver::SolveOptions options;
        options.start = snapshot->state;
        options.stateCap = stateCap;
        options.timeLimitMs = timeLimitMs;
        search.Start(std::move(snapshot->board), options);
        searching = true;
        return;
    }
    if (searching) {
        auto answer = search.Take();
        if (!answer) return;
        searching = false;
        // Only a search that saw every reachable position proves the level lost; a bound says nothing.
        if (answer->solved || !answer->exhaustive) return;
        player->noWinLeft = true;
        if (player->cantMove1) player->cantMove1->SetActive(true);
    }
    if (player->noWinLeft && words) {
        std::vector<Direction> open;
        const bool stuck = player->controller.CheckAllDirectionsValid(open).empty();
        if (stuckFontSize <= 0) stuckFontSize = words->FontSize;
        words->Value = stuck ? StuckWords : Words;
        // The longer words keep to one line of the notice, clear of the undo line under them.
        words->FontSize = stuck ? stuckFontSize : stuckFontSize * 0.8f;
    }
}

}  // namespace quorvel
