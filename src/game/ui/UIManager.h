// The level choice screen: its controller with the per-button lists, the page arrows, the level buttons,
// their buy marks, and the pack buttons of the pack choice screen.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "leveldoc/LevelPack.h"

namespace quorvel::engine {
class Text;
}

namespace quorvel {

class DisplayCoins;
class DisplayScores;
class UITryPurchaseLevel;

class UIManager : public engine::Component {
public:
    static constexpr int LevelsPerPage = 12;

    // The screen's controller, or null when no live one is registered.
    static UIManager* Instance();

    // Parallel lists, one entry per button slot (0 = first button of the page).
    std::vector<engine::Text*> LevelButtonText;
    std::vector<engine::Text*> TurnCountText;
    std::vector<engine::Text*> TimerText;
    std::vector<engine::GameObject*> ScoreObjects;
    std::vector<engine::GameObject*> LockImages;
    std::vector<engine::GameObject*> NewIconImages;
    std::vector<UITryPurchaseLevel*> UITryPurchaseLevels;
    DisplayScores* displayScores = nullptr;

    int LevelsLockedOnCurrentPage = 0;
    std::vector<int> LockedIndices;
    int LevelBeingPurchasedIndex = -1;

    // Set by the scene.
    engine::GameObject* levelButtonsHolder = nullptr;
    engine::GameObject* purchaseLevelHolderPanel = nullptr;
    DisplayCoins* coinDisplay = nullptr;
    engine::Text* pageText = nullptr;

    int currentPage = 1;
    int nPages = 1;
    int CurrentPage() const { return currentPage; }
    void CurrentPage(int page) {
        currentPage = page;
        UpdatePageText();
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LockLevels();
    void PurchaseLevel();
    void UpdatePageText();

    // The purchase panel is open: level buttons and buy marks ignore the pointer.
    bool PanelOpen() const;
    // Levels of the current pack.
    static int PackCount();
    // Pages for a pack of n levels (at least one, so an empty pack still reads 1/1).
    static int PagesFor(int levelCount);
};

// The page arrows: both call ShiftLevels, +12 for the next page and -12 for the previous one.
class ShiftTextByAmount : public engine::Component {
public:
    int page = 0;
    int levelsPerPage = UIManager::LevelsPerPage;
    void ShiftLevels(int amount);
    // Whether ShiftLevels(amount) would turn the page: there is a page that way, and a next page of a pack
    // other than Bonus opens only once the shown page's last level is unlocked.
    bool CanShift(int amount) const;
};

// A level button: starts its level, and on desktop names it in the level-name label while hovered.
class LevelSelectItem : public engine::Component {
public:
    engine::Text* mText = nullptr;
    int levelIndex = -1;
    engine::Text* levelText = nullptr;

    void Awake() override;
    void Update() override;
    void OnPointerDown() override;
    void OnPointerEnter() override;
    void OnPointerExit() override;

private:
    void ReadIndex();
};

// The buy mark of a level button: opens the purchase panel for its level.
class UITryPurchaseLevel : public engine::Component {
public:
    int levelIndex = 0;
    void SendIndex();
    void OnPointerDown() override;
};

// A pack button of the pack choice screen.
class LevelSelectPack : public engine::Component {
public:
    LevelPack pack = LevelPack::Easy;
    engine::GameObject* lockImage = nullptr;  // may be absent
    engine::GameObject* packText = nullptr;

    void Start() override;
    void OnPointerDown() override;
};

// The integer a label holds, or nothing when it holds none (a locked slot's label is empty).
bool LabelNumber(const engine::Text* label, int& out);

}  // namespace quorvel
