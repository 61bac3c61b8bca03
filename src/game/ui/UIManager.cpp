// The level choice screen's rules: pages of twelve, locks, new marks and single-level purchases.
#include "game/core/SceneNames.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/core/Helper.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SceneDoor.h"
#include "game/core/LevelNameData.h"
#include "game/save/DisplayCoins.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"
#include "game/ui/ScoreDisplays.h"

namespace quorvel {

namespace {
// Runs the level choice screen around one registered controller, held here. Awake gathers the
// number labels and builds the lists parallel to them; Start locks slots and gives the buy marks
// their level indices. From then on the labels and marks carry the page state: level buttons read
// their index from a label, and LockLevels reads the page's first index from mark 0. ShiftLevels
// therefore writes both before it calls LockLevels. A purchase goes from a mark through
// LevelBeingPurchasedIndex to PurchaseLevel, which ends in LockLevels too.
engine::Ref<UIManager> current;

LevelPack Pack() { return LevelManager::Instance().Pack; }

// A null object is skipped, so callers may pass list entries of slots that lack the part.
void Show(engine::GameObject* o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

// Every text label below o tagged "LevelNumber", in tree order.
void CollectNumberLabels(engine::GameObject* o, std::vector<engine::Text*>& out) {
    for (engine::GameObject* child : o->Children()) {
        if (child->Tag == "LevelNumber")
            if (auto* t = child->GetComponent<engine::Text>()) out.push_back(t);
        CollectNumberLabels(child, out);
    }
}

// Depth first, testing a child before its descendants; o itself is not tested. Null when no mark
// lies below o.
UITryPurchaseLevel* FirstBuyMark(engine::GameObject* o) {
    for (engine::GameObject* child : o->Children()) {
        if (auto* mark = child->GetComponent<UITryPurchaseLevel>()) return mark;
        if (auto* deeper = FirstBuyMark(child)) return deeper;
    }
    return nullptr;
}
}  // namespace

// The whole text has to be a number: "12" gives 12, while "12a", " 12" and a value too large for
// int give false. On failure out keeps what the caller put in it.
bool LabelNumber(const engine::Text* label, int& out) {
    if (!label || label->Value.empty()) return false;
    const std::string& s = label->Value;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = value;
    return true;
}

UIManager* UIManager::Instance() { return current.Get(); }

int UIManager::PackCount() { return LevelNameData::Instance().GetLevelPack(Pack()).Count(); }

// Rounds up: 24 levels give 35 / 12 = 2 pages, 30 give 41 / 12 = 3. For 0 levels the division
// gives 0, and max lifts it to 1.
int UIManager::PagesFor(int levelCount) { return std::max(1, (levelCount + LevelsPerPage - 1) / LevelsPerPage); }

bool UIManager::PanelOpen() const { return purchaseLevelHolderPanel && purchaseLevelHolderPanel->ActiveInHierarchy(); }

void UIManager::Awake() {
    // The first controller stays registered. A later one still fills its own lists, but Instance()
    // does not return it and it installs no SaveManager hooks.
    if (!current)
        current = this;
    else
        engine::Log::Warning("Warning: multiple " + GetGameObject()->Name + " (UIManager) in scene!");

    currentPage = 1;
    nPages = PagesFor(PackCount());
    UpdatePageText();

    LevelButtonText.clear();
    if (levelButtonsHolder) CollectNumberLabels(levelButtonsHolder, LevelButtonText);
    // Slot order comes from the numbers shown, not from the scene tree. Labels without a number go
    // to the end, and the stable sort keeps their tree order, as both sides then compare as 0.
    std::stable_sort(LevelButtonText.begin(), LevelButtonText.end(), [](const engine::Text* a, const engine::Text* b) {
        int x = 0, y = 0;
        const bool hasX = LabelNumber(a, x), hasY = LabelNumber(b, y);
        if (hasX != hasY) return hasX;
        return x < y;
    });

    TurnCountText.clear();
    TimerText.clear();
    ScoreObjects.clear();
    LockImages.clear();
    NewIconImages.clear();
    UITryPurchaseLevels.clear();
    // One push per list for each label, even when the button lacks that part, so that index i
    // means the same button in all the lists. Skipping a null would shift every later slot.
    for (engine::Text* label : LevelButtonText) {
        engine::GameObject* button = label->GetGameObject();
        TurnCountText.push_back(Helper::FindComponentInChildWithTag<engine::Text>(button, "Turns"));
        TimerText.push_back(Helper::FindComponentInChildWithTag<engine::Text>(button, "Time"));
        ScoreObjects.push_back(Helper::FindObjectInChildrenByTag(button, "DisableIfLocked"));
        LockImages.push_back(Helper::FindObjectInChildrenByTag(button, "DisableIfUnlocked"));
        NewIconImages.push_back(Helper::FindObjectInChildrenByTag(button, "NewIcon"));
        UITryPurchaseLevels.push_back(FirstBuyMark(button));
    }
    displayScores = FindObjectOfType<DisplayScores>(true);

    // The hooks outlive this call, so they hold a Ref and test it before use instead of capturing
    // this.
    if (current == this) {
        const engine::Ref<UIManager> self(this);
        SaveManager::CurrentBonusPage() = {
            [self] { return self ? self->LockedIndices : std::vector<int>{}; },
            [self](int button, const std::string& label) {
                UIManager* ui = self.Get();
                // The sign is tested before the cast, since size_t(-1) would be a huge number.
                if (ui && button >= 0 && size_t(button) < ui->LevelButtonText.size() && ui->LevelButtonText[size_t(button)])
                    ui->LevelButtonText[size_t(button)]->Value = label;
            }};
    }
}

void UIManager::Start() {
    // The score filler may come after the controller in the scene, so that it runs after the lock pass.
    if (!displayScores) displayScores = FindObjectOfType<DisplayScores>(true);
    LockLevels();
    // Labels count from 1 and indices from 0, so "1" gives 0. LockLevels has just emptied the
    // label if the first slot is locked; the page then starts at 0.
    int first = 0;
    if (!LevelButtonText.empty() && LabelNumber(LevelButtonText[0], first))
        first -= 1;
    else
        first = 0;
    if (first < 0) first = 0;
    for (size_t i = 0; i < UITryPurchaseLevels.size(); ++i)
        if (UITryPurchaseLevels[i]) UITryPurchaseLevels[i]->levelIndex = first + int(i);
    Show(purchaseLevelHolderPanel, false);
}

void UIManager::OnDestroy() {
    // A second controller going away must not unregister the first or drop its hooks.
    if (current != this) return;
    current = nullptr;
    SaveManager::CurrentBonusPage() = {};
}

// Slot i stands for level start + i, with start taken from mark 0, so the marks must be up to date
// before the call. With 30 levels and start 24, slots 0 to 5 are shown and 6 to 11 hidden.
void UIManager::LockLevels() {
    const int start = !UITryPurchaseLevels.empty() && UITryPurchaseLevels[0] ? UITryPurchaseLevels[0]->levelIndex : 0;
    engine::Log::Info("Indices reset");
    LockedIndices.clear();
    int locked = 0;
    SaveManager& save = SaveManager::Instance();
    if (!save.Completed) save.LoadScoresIntoManager();
    const LevelPack pack = Pack();
    const LevelMap& levels = LevelNameData::Instance().GetLevelPack(pack);
    const int n = levels.Count();
    for (size_t i = 0; i < LevelButtonText.size(); ++i) {
        const int idx = start + int(i);
        engine::GameObject* button = LevelButtonText[i] ? LevelButtonText[i]->GetGameObject() : nullptr;
        if (idx >= n) {
            Show(button, false);
            continue;
        }
        Show(button, true);
        auto at = [](const auto& list, size_t i) { return i < list.size() ? list[i] : nullptr; };
        if (save.IsLocked(idx, pack)) {
            Show(at(ScoreObjects, i), false);
            // The empty label also makes LevelSelectItem read -1. The unlocked branch does not
            // write the number back, so whoever unlocks a slot has to refill its label.
            LevelButtonText[i]->Value.clear();
            Show(at(LockImages, i), true);
            Show(at(NewIconImages, i), false);
            LockedIndices.push_back(idx);
            ++locked;
        } else {
            Show(at(LockImages, i), false);
            Show(at(ScoreObjects, i), true);
            // A level counts as new while "0" is stored under its key or, by the default, nothing
            // is.
            Show(at(NewIconImages, i), EncryptedPrefs::GetString(levels.KeyAt(idx), "0") == "0");
        }
    }
    LevelsLockedOnCurrentPage = locked;
}

void UIManager::PurchaseLevel() {
    if (LevelBeingPurchasedIndex < 0) {
        engine::Log::Info("Tried to purchase a level -1 or lower");
        return;
    }
    SaveManager& save = SaveManager::Instance();
    if (save.Coins() <= SaveManager::LevelPrice - 1) {
        engine::Log::Info("Not enough money");
        return;
    }
    {
        // The level and its coins are stored together, or neither.
        SaveBatch batch;
        save.PurchaseLevel(LevelBeingPurchasedIndex, Pack());
        save.CoinTransact(-SaveManager::LevelPrice);
        if (!batch.Commit()) return;
    }
    const size_t slot = size_t(LevelBeingPurchasedIndex % LevelsPerPage);
    if (slot < LevelButtonText.size() && LevelButtonText[slot])
        LevelButtonText[slot]->Value = std::to_string(LevelBeingPurchasedIndex + 1);
    LockLevels();
    // The bought level shows its scores (N/A) as every open level does.
    if (displayScores) displayScores->UpdateScores();
}

void UIManager::UpdatePageText() {
    if (pageText) pageText->Value = std::to_string(currentPage) + "/" + std::to_string(nPages);
}

// ---- Page arrows ---------------------------------------------------------------------------------------

void ShiftTextByAmount::ShiftLevels(int amount) {
    if (!CanShift(amount)) return;
    UIManager* ui = UIManager::Instance();

    levelsPerPage = std::abs(amount);
    page += amount > 0 ? 1 : -1;
    if (!ui) return;
    for (size_t i = 0; i < ui->LevelButtonText.size(); ++i) {
        if (ui->LevelButtonText[i]) ui->LevelButtonText[i]->Value = std::to_string(page * levelsPerPage + int(i) + 1);
        if (i < ui->UITryPurchaseLevels.size() && ui->UITryPurchaseLevels[i])
            ui->UITryPurchaseLevels[i]->levelIndex = page * levelsPerPage + int(i);
    }
    ui->currentPage += amount >= 1 ? 1 : -1;
    ui->UpdatePageText();
    if (ui->displayScores) ui->displayScores->UpdateScores();
    ui->LockLevels();
}

bool ShiftTextByAmount::CanShift(int amount) const {
    if (amount == 0) return false;
    const LevelPack pack = Pack();
    const int n = UIManager::PackCount();
    if (amount > 0 && n <= levelsPerPage * (page + 1)) return false;
    if (amount < 0 && page == 0) return false;
    SaveManager& save = SaveManager::Instance();
    if (!save.Completed) save.LoadScoresIntoManager();
    if (amount > 0 && pack != LevelPack::Bonus && save.IsLocked(levelsPerPage * (page + 1) - 1, pack)) return false;
    return true;
}

// ---- Level buttons -------------------------------------------------------------------------------------

void LevelSelectItem::Awake() {
    if (!mText) mText = GetComponent<engine::Text>();
    if (!levelText)
        if (engine::GameObject* name = GetScene().FindWithTag("LevelName")) levelText = name->GetComponent<engine::Text>();
}

// The index comes from the parent's label: "7" gives 6, and an empty or missing label gives -1.
// The handlers call this afresh because paging and locking rewrite the label.
void LevelSelectItem::ReadIndex() {
    engine::GameObject* parent = GetGameObject()->Parent();
    const engine::Text* label = parent ? parent->GetComponent<engine::Text>() : nullptr;
    int number = 0;
    levelIndex = LabelNumber(label, number) ? number - 1 : -1;
}

void LevelSelectItem::Update() {
    ReadIndex();
    if (levelIndex > UIManager::PackCount() - 1 && mText) mText->Value.clear();
}

void LevelSelectItem::OnPointerDown() {
    ReadIndex();
    UIManager* ui = UIManager::Instance();
    if (ui && ui->PanelOpen()) return;
    SaveManager& save = SaveManager::Instance();
    if (!save.Completed) save.LoadScoresIntoManager();
    if (save.IsLocked(levelIndex, Pack())) return;
    if (levelIndex < UIManager::PackCount()) LevelManager::Instance().ChangeLevel(levelIndex);
}

void LevelSelectItem::OnPointerEnter() {
    ReadIndex();
    UIManager* ui = UIManager::Instance();
    if (ui && ui->PanelOpen()) return;
    if (!levelText) return;
    SaveManager& save = SaveManager::Instance();
    if (!save.Completed) save.LoadScoresIntoManager();
    // -1 is tested first, so IsLocked is not asked about a slot without a number.
    if (levelIndex == -1 || save.IsLocked(levelIndex, Pack())) {
        levelText->Value.clear();
        return;
    }
    // When At finds no entry for the index, the label keeps its text.
    if (const auto* entry = LevelNameData::Instance().GetLevelPack(Pack()).At(levelIndex)) levelText->Value = entry->second;
}

void LevelSelectItem::OnPointerExit() {
    if (levelText) levelText->Value = LevelPackName(Pack());
}

// ---- Buy marks -----------------------------------------------------------------------------------------

void UITryPurchaseLevel::SendIndex() {
    if (UIManager* ui = UIManager::Instance()) ui->LevelBeingPurchasedIndex = levelIndex;
}

void UITryPurchaseLevel::OnPointerDown() {
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->PanelOpen()) return;
    // The index is handed over before the panel opens. While the panel is open, the check above
    // ignores further marks, so the level to buy cannot change through them.
    SendIndex();
    Show(ui->purchaseLevelHolderPanel, true);
}

// ---- Pack buttons --------------------------------------------------------------------------------------

void LevelSelectPack::Start() {
    // Only these two packs have their lock state set here; buttons of other packs stay as the
    // scene has them.
    if (pack != LevelPack::Medium && pack != LevelPack::Hard) return;
    const bool locked = SaveManager::Instance().IsPackLocked(pack);
    Show(lockImage, locked);
    Show(packText, !locked);
}

void LevelSelectPack::OnPointerDown() {
    if (lockImage && lockImage->ActiveSelf()) return;
    LevelManager::Instance().Pack = pack;
    SceneDoor::Go(LevelManager::UseMobileScenes() ? SceneNames::MobileLevelSelect : SceneNames::DesktopLevelSelect);
}

}  // namespace quorvel
