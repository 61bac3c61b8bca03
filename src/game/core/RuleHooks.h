// What the floors below audio and the store's upper half need from above (sound, coins, the clock, whether
// the editor is open or the result on show), as hooks those layers install; with a hook empty the caller
// simply does without it.
#pragma once

#include <functional>

namespace quorvel {

enum class RuleSound { move, undo, levelComplete, present, push, colorChange, teleport, touch, touchPuzzleComplete };

struct RuleHooks {
    // Installed by the sound player when it registers; both look the current one up at each call.
    std::function<void(RuleSound)> PlaySound;
    std::function<void(int numCoins)> PlayCoinSounds;
    // Every coin change goes through the store's one transaction.
    std::function<void(int amount)> CoinTransact;
    // A keyboard move was taken: the level clock runs from here (outside the editor).
    std::function<void()> MoveTaken;
    // The board is the level editor's (goals and touch puzzles end nothing there).
    std::function<bool()> EditorOpen;
    // The level's result is already on show (the board may be up again for the celebration).
    std::function<bool()> ResultShown;

    void Sound(RuleSound sound) const {
        if (PlaySound) PlaySound(sound);
    }
    void CoinSounds(int numCoins) const {
        if (PlayCoinSounds) PlayCoinSounds(numCoins);
    }
    void Coins(int amount) const {
        if (CoinTransact) CoinTransact(amount);
    }
    void Moved() const {
        if (MoveTaken) MoveTaken();
    }
    bool Editor() const { return EditorOpen && EditorOpen(); }
    bool ResultOnShow() const { return ResultShown && ResultShown(); }

    // The hooks of this run.
    static RuleHooks& Current() {
        static RuleHooks hooks;
        return hooks;
    }
};

}  // namespace quorvel
