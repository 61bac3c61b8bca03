// The player's hint: the next move of a shortest solution from where the token stands, for coins.
#pragma once

#include "engine/UI.h"
#include "solver/Background.h"

namespace quorvel {

class PlayHint : public engine::Component {
public:
    // Coins one hint costs; start-up sets it from the build setting.
    static int& Price();
    engine::Text* caption = nullptr;  // the button's label, which shows the price before it is paid
    engine::Text* message = nullptr;  // the hint, or why there is none
    double timeLimitMs = 8000;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void AskHint();
    bool Searching() const { return searching; }

private:
    solver::BackgroundSearch search;
    bool searching = false;
    int movesWhenAsked = 0;
};

// "Up", "Right", "Down", "Left".
const char* DirectionWord(Direction d);

}  // namespace quorvel
