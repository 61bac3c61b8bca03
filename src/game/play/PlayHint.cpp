// The search runs on a worker thread; coins go only when an answer for the position asked about arrives,
// and once per position: asking again where an answer was paid for shows it again.
#include "game/play/PlayHint.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "game/core/LevelData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/play/PlayPosition.h"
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
    if (marker) marker->SetActive(false);
}

void PlayHint::OnDestroy() { search.Cancel(); }

PlayHint::Mark PlayHint::Now() const {
    const LevelData& data = LevelData::Instance();
    Mark m;
    m.moves = data.PlayerMoves;
    m.stack = int(data.PlayerMoveStack.size());
    if (const auto* p = GetScene().FindObjectOfType<Player>(true)) {
        m.x = p->x;
        m.y = p->y;
        m.keys = p->numKeys;
        m.color = int(p->color);
    }
    return m;
}

void PlayHint::Say(const std::string& words, Direction move) {
    if (message) message->Value = words;
    answerShown = !words.empty();
    shownMove = move;
    markShown = Now();
    PlaceMarker();
}

void PlayHint::PlaceMarker() {
    if (!marker) return;
    const Player* p = GetScene().FindObjectOfType<Player>(true);
    const bool show = shownMove != Direction::none && p && p->GetGameObject()->ActiveInHierarchy();
    if (marker->ActiveSelf() != show) marker->SetActive(show);
    if (!show) return;
    const LevelData& data = LevelData::Instance();
    const float ts = data.TileScale(), half = data.HalfTileScale();
    if (marker->Parent() != p->GetGameObject()->Parent()) marker->SetParent(p->GetGameObject()->Parent(), false);
    auto& t = marker->GetTransform();
    t.LocalPosition = {data.BoardSize.x + ts * float(p->x + Dir::X(shownMove)) + half,
                       data.BoardSize.y + ts * float(p->y + Dir::Y(shownMove)) + half, 0.f};
    t.LocalScale = glm::vec3(ts);
}

void PlayHint::AskHint() {
    if (searching) return;
    // After the goal there is nothing left to hint at.
    if (const auto* done = GetScene().FindObjectOfType<LevelCompleteHandler>(true); done && done->Completed) return;
    // Mid-slide the token stands on a push tile, a place the search never stops at.
    if (const auto* player = GetScene().FindObjectOfType<Player>(true); player && player->pushMoveLockMovement) {
        Say("Wait for the token to stop, then ask again");
        return;
    }
    std::string error;
    auto snapshot = SnapshotOfPlay(&error);
    if (!snapshot) {
        Say("No hint here: " + error);
        return;
    }
    for (const Paid& p : paid)
        if (p.state.words == snapshot->state.words) {
            Say(p.words, p.move);
            return;
        }
    const int coins = SaveManager::Instance().Coins();
    if (coins < Price()) {
        Say("Not enough coins: a hint costs " + std::to_string(Price()) + ", you have " + std::to_string(coins));
        return;
    }
    solver::SolveOptions options;
    options.start = snapshot->state;
    options.timeLimitMs = timeLimitMs;
    askedAt = snapshot->state;
    markAsked = Now();
    search.Start(std::move(snapshot->board), options);
    searching = true;
    Say("Thinking...");
}

void PlayHint::Update() {
    // H or the gamepad's X while playing (over the pause or completion panel the keys are the panel's). Not
    // while the stuck notice stands in the hint's place: it already says there is no way on, and an answer
    // out of sight would be paid for unseen.
    const GameManager* game = GameManager::Instance();
    const bool inSight = !caption || caption->Enabled();
    if ((engine::Input::GetKeyDown(engine::Key::H) || engine::Input::GetKeyDown(engine::Key::PadX)) &&
        !(game && game->Paused) && inSight)
        AskHint();
    if (!searching) {
        // The answer was for the position it was given at: the next move, undo or reset takes it away.
        if (answerShown && !(Now() == markShown)) Say("");
        else if (shownMove != Direction::none) PlaceMarker();
        return;
    }
    auto answer = search.Take();
    if (!answer) return;
    searching = false;
    if (!(Now() == markAsked)) {
        Say("The token moved; ask again");  // the answer is for a position that is gone: nothing is paid
        return;
    }
    // The coin displays follow the token's coin event, as after a paid undo.
    auto pay = [this](Direction move, const std::string& words) {
        SaveManager::Instance().CoinTransact(-Price());
        if (auto* player = GetScene().FindObjectOfType<Player>(true)) player->UpdateCoinsTextEvent.Invoke();
        paid.push_back({askedAt, move, words});
        Say(words, move);
    };
    if (answer->solved && !answer->moves.empty()) {
        const Direction move = solver::MoveOfChar(answer->moves.front());
        pay(move, std::string("Next move: ") + DirectionWord(move));
    } else if (answer->exhaustive) {
        pay(Direction::none, "No solution from here: undo some moves");
    } else {
        Say("No hint found in time; nothing was paid");
    }
}

}  // namespace quorvel
