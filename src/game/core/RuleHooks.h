// What the rules need from the layers above them (sound, coins, the clock), as hooks
// those layers install; with a hook empty the rules simply do without it.
#pragma once

#include <functional>

namespace quorvel {

enum class RuleSound { move, undo, levelComplete };

struct RuleHooks {
    std::function<void(RuleSound)> PlaySound;
    // Every coin change goes through the store's one transaction.
    std::function<void(int amount)> CoinTransact;
    // A keyboard move was taken: the level clock runs from here (outside the editor).
    std::function<void()> MoveTaken;

    void Sound(RuleSound sound) const {
        if (PlaySound) PlaySound(sound);
    }
    void Coins(int amount) const {
        if (CoinTransact) CoinTransact(amount);
    }
    void Moved() const {
        if (MoveTaken) MoveTaken();
    }

    // The hooks of this run.
    static RuleHooks& Current() {
        static RuleHooks hooks;
        return hooks;
    }
};

}  // namespace quorvel
