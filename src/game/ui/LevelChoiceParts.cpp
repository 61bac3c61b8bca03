// The level choice screen's small scene classes.
#include "game/ui/LevelChoiceParts.h"

#include <string>

#include "engine/UI.h"
#include "game/flow/LevelManager.h"
#include "game/save/SaveManager.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/UIManager.h"
#include "game/ui/Widgets.h"

namespace quorvel {

void LevelButtonLook::LateUpdate() {
    const glm::vec4 want = lock && lock->ActiveSelf() ? closed : open;
    if (look && look->baseColor != want) look->SetBase(want);
}

void PriceFollowsPage::Update() {
    for (auto* price : FindObjectsOfType<UIBonusPurchaseAllCost>()) price->UpdateDisplay();
    const UIManager* manager = UIManager::Instance();
    ui::Show(offer, manager && LevelManager::Instance().Pack == LevelPack::Bonus &&
                        manager->LevelsLockedOnCurrentPage > 0);
}

void ArrowLook::Awake() {
    faceAlpha = face ? face->Color.a : 1.f;
}

void ArrowLook::LateUpdate() {
    const ShiftTextByAmount* s = shift.Get();
    const bool open = s && s->CanShift(amount);
    if (face) face->Color.a = open ? faceAlpha : faceAlpha * 0.4f;
    if (icon) icon->Color.a = open ? 1.f : 0.3f;
}

void NameUnlessTitle::Awake() {
    alpha = text ? text->Color.a : 1.f;
}

void NameUnlessTitle::LateUpdate() {
    if (text && title) text->Color.a = text->Value == title->Value ? 0.f : alpha;
}

void BuyLevelWords::LateUpdate() {
    if (!body) return;
    const int coins = SaveManager::Instance().Coins(), price = SaveManager::LevelPrice;
    const std::string want = coins >= price ? "Unlock this level for " + std::to_string(price) + " coins?"
                                            : "Not enough coins: a level costs " + std::to_string(price) +
                                                  ", you have " + std::to_string(coins) + ".";
    if (body->Value != want) body->Value = want;
}

}  // namespace quorvel
