// The player's hint: the next move of a shortest solution from where the token stands, for coins.
#pragma once

#include <vector>

#include "engine/UI.h"
#include "solver/Background.h"

namespace quorvel {

class PlayHint : public engine::Component {
public:
    // Coins one hint costs; start-up sets it from the build setting.
    static int& Price();
    engine::Text* caption = nullptr;  // the button's label, which shows the price before it is paid
    engine::Text* message = nullptr;  // the hint, or why there is none
    // Shown on the cell the hinted move steps onto, in the move indicators' place and size.
    engine::GameObject* marker = nullptr;
    double timeLimitMs = 8000;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Asks for the next move (also the H key and the gamepad's X). A position already paid for shows its
    // answer again for nothing.
    void AskHint();
    bool Searching() const { return searching; }
    // The direction the answer on show names, none when no move is on show.
    Direction Shown() const { return shownMove; }

private:
    // What identifies the position on screen from frame to frame; any move, undo or reset changes it.
    struct Mark {
        int moves = 0, stack = 0, x = 0, y = 0, keys = 0, color = 0;
        bool operator==(const Mark&) const = default;
    };
    struct Paid {
        solver::State state;
        Direction move = Direction::none;
        std::string words;
    };
    Mark Now() const;
    void Say(const std::string& words, Direction move = Direction::none);
    void PlaceMarker();

    solver::BackgroundSearch search;
    bool searching = false;
    solver::State askedAt;
    Mark markAsked, markShown;
    bool answerShown = false;
    Direction shownMove = Direction::none;
    std::vector<Paid> paid;  // positions of this level already paid for
};

// "Up", "Right", "Down", "Left".
const char* DirectionWord(Direction d);

}  // namespace quorvel
