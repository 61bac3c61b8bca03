// "Tell me when a level can no longer be won": after each move a bounded search from where the token stands,
// on a worker thread; once it proves that no win is left, the stuck notice says so.
#pragma once

#include <cstddef>
#include <string>

#include "engine/Component.h"
#include "engine/UI.h"
#include "solver/Background.h"

namespace quorvel {

class Player;

class NoWinWatch : public engine::Component {
public:
    static constexpr const char* Words = "No way to win from here";
    static constexpr const char* StuckWords = "No move possible";

    Player* player = nullptr;
    engine::Text* words = nullptr;     // the stuck notice's words
    std::size_t stateCap = 300'000;    // a bigger search says nothing rather than hold a phone's memory
    double timeLimitMs = 3000;

    void Update() override;
    void OnDestroy() override;
    bool Searching() const { return searching; }

private:
    void Forget();

    solver::BackgroundSearch search;
    bool searching = false;
    std::string asked;  // the position the running or finished search is about
    float stuckFontSize = 0;  // the notice's own size, taken the first time it is changed
};

}  // namespace quorvel
