// The search runs on a worker thread; coins go only when an answer for the position asked about arrives.
#include "game/play/PlayHint.h"

#include "engine/Scene.h"
#include "game/core/LevelData.h"
#include "game/play/PlayPosition.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/player/Player.h"
#include "game/save/SaveManager.h"

namespace quorvel {

int& PlayHint::Price() {
    static int price = 3;
    return price;
}

const char* DirectionWord(Direction d) {
    switch (d) {
        case Direction::up: return "Up";
        case Direction::right: return "Right";
        case Direction::down: return "Down";
        case Direction::left: return "Left";
        default: return "";
    }
}

void PlayHint::Start() {
    if (caption) caption->Value = "Hint (" + std::to_string(Price()) + (Price() == 1 ? " coin)" : " coins)");
}

void PlayHint::OnDestroy() { search.Cancel(); }

void PlayHint::AskHint() {
    if (searching) return;
    // After the goal there is nothing left to hint at.
    if (const auto* done = GetScene().FindObjectOfType<LevelCompleteHandler>(true); done && done->Completed) return;
    auto say = [this](const std::string& m) {
        if (message) message->Value = m;
    };
    const int coins = SaveManager::Instance().Coins();
    if (coins < Price()) {
        say("A hint costs " + std::to_string(Price()) + " coins; you have " + std::to_string(coins));
        return;
    }
    // Mid-slide the token stands on a push tile, a place the search never stops at.
    if (const auto* player = GetScene().FindObjectOfType<Player>(true); player && player->pushMoveLockMovement) {
        say("Wait for the token to stop, then ask again");
        return;
    }
    std::string error;
    auto snapshot = SnapshotOfPlay(&error);
    if (!snapshot) {
        say("No hint here: " + error);
        return;
    }
    solver::SolveOptions options;
    options.start = snapshot->state;
    options.timeLimitMs = timeLimitMs;
    movesWhenAsked = LevelData::Instance().PlayerMoves;
    search.Start(std::move(snapshot->board), options);
    searching = true;
    say("Thinking...");
}

void PlayHint::Update() {
    if (!searching) return;
    auto answer = search.Take();
    if (!answer) return;
    searching = false;
    auto say = [this](const std::string& m) {
        if (message) message->Value = m;
    };
    if (LevelData::Instance().PlayerMoves != movesWhenAsked) {
        say("The token moved; ask again");  // the answer is for a position that is gone: nothing is paid
        return;
    }
    // The coin displays follow the token's coin event, as after a paid undo.
    auto pay = [this] {
        SaveManager::Instance().CoinTransact(-Price());
        if (auto* player = GetScene().FindObjectOfType<Player>(true)) player->UpdateCoinsTextEvent.Invoke();
    };
    if (answer->solved && !answer->moves.empty()) {
        pay();
        say(std::string("Next move: ") + DirectionWord(solver::MoveOfChar(answer->moves.front())));
    } else if (answer->exhaustive) {
        pay();
        say("No solution from here: undo some moves");
    } else {
        say("No hint found in time; nothing was paid");
    }
}

}  // namespace quorvel
