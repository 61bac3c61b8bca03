// The menu widgets' small rules: the first-play shortcut, the switches, the tutorial's visibility, the
// purchase buttons and the bonus page price.
#include "game/core/SceneNames.h"
#include "game/ui/MenuWidgets.h"

#include <cctype>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/audio/AudioManager.h"
#include "game/core/BoardEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SceneDoor.h"
#include "game/save/DisplayCoins.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"
#include "game/save/Settings.h"
#include "game/ui/ScoreDisplays.h"
#include "game/ui/UIManager.h"

namespace quorvel {

namespace {
// Small menu components turn pointer events and scene start into changes of settings, saves,
// panels and scenes. They keep little state: the switches keep a mark in step with Settings, while
// the purchase widgets act through UIManager and SaveManager and then refresh the labels
// concerned. Links are built from the MenuLinks strings. Visibility goes through Show, which
// ignores a null object and skips SetActive when the state already matches.
void Show(engine::GameObject* o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

// Query values are percent-encoded, so an identifier can never end the query or add to it.
std::string QueryValue(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 non-negative, which std::isalnum and the table index
    // both need. A space (0x20) becomes %20 and '&' (0x26) becomes %26.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

// Returns a reference to a function-local static, so a value assigned at start-up is what later
// StorePage calls read. The other link accessors work the same way.
std::string& MenuLinks::PlayStorePrefix() {
    static std::string s = "https://play.google.com";
    return s;
}
std::string& MenuLinks::AmazonStorePrefix() {
    static std::string s = "amzn://apps/android";
    return s;
}
std::string& MenuLinks::ApplicationId() {
    static std::string s = "org.quorvel.game";
    return s;
}
std::string& MenuLinks::CommunityInvite() {
    static std::string s;
    return s;
}

// Only the application id is encoded; the prefixes go in as they stand. An id of letters and dots
// comes through unchanged.
std::string MenuLinks::StorePage() {
    if (Settings::StoreType == StoreType::Amazon) return AmazonStorePrefix() + "?p=" + QueryValue(ApplicationId());
    return PlayStorePrefix() + "/store/apps/details?id=" + QueryValue(ApplicationId());
}

// ---- Play entry ----------------------------------------------------------------------------------------

void PondrelMenuItem::OnPointerDown() {
    for (engine::GameObject* o : stopIfTheseAreActive)
        if (o && o->ActiveInHierarchy()) return;
    if (sceneToLoad == SceneNames::MobilePackSelect && EncryptedPrefs::GetInt("FirstPlay") == 0) {
        SaveManager::Instance().LoadScoresIntoManager();
        LevelManager& levels = LevelManager::Instance();
        levels.Pack = LevelPack::Easy;
        levels.ChangeLevel(0);
        return;
    }
    if (engine::SceneManager::IsRegistered(sceneToLoad)) SceneDoor::Go(sceneToLoad);
}

// ---- Switches ------------------------------------------------------------------------------------------

void UIToggleAds::Start() { Show(X, Settings::AdsDisabled()); }

// With adverts on, this only opens the panel and leaves the setting alone; DisableAds is what
// changes it.
void UIToggleAds::ToggleAds() {
    if (!Settings::AdsDisabled()) {
        Show(adsPanel, true);
        return;
    }
    Settings::SetAdsDisabled(false);
    // Flips the mark instead of reading the setting, so it relies on Start having brought the two
    // into step.
    if (X) Show(X, !X->ActiveSelf());
}

void UIToggleAds::DisableAds() {
    Settings::SetAdsDisabled(true);
    Show(X, true);
}

void ToggleBackgroundShapes::Start() { Show(X, Settings::BackgroundShapesDisabled()); }

// The mark and the shapes are each flipped from their current state. Start aligns only the mark
// with the setting, so shapesParent must already match it.
void ToggleBackgroundShapes::ToggleShapes() {
    Settings::SetBackgroundShapesDisabled(!Settings::BackgroundShapesDisabled());
    if (X) Show(X, !X->ActiveSelf());
    if (shapesParent) Show(shapesParent, !shapesParent->ActiveSelf());
}

void ToggleTellWhenLost::Start() { Show(X, !Settings::TellWhenLost()); }

void ToggleTellWhenLost::Toggle() {
    Settings::SetTellWhenLost(!Settings::TellWhenLost());
    if (X) Show(X, !Settings::TellWhenLost());
}

// ---- Tutorial ------------------------------------------------------------------------------------------

void UITutorial::Start() {
    Show(GetGameObject(), false);
    const LevelManager& levels = LevelManager::Instance();
    firstLevel = levels.Pack == LevelPack::Easy && levels.CurrentLevelIndex() == 0 && !levels.outsideLevel;
    // The flag stops a repeated Start from subscribing twice and tells OnDestroy whether
    // loadHandle_ holds a real subscription.
    if (firstLevel && !subscribed_) {
        loadHandle_ = LoadCompleteEvent.Subscribe([this] { ShowTutorial(); });
        subscribed_ = true;
    }
}

void UITutorial::ShowTutorial() {
    if (firstLevel) Show(GetGameObject(), true);
}

void UITutorial::Update() {
    const GameManager* game = GameManager::Instance();
    // Hides the card when there is no game manager, when Inbetweenlevels is off, or on pause.
    // Clearing firstLevel makes ShowTutorial do nothing if a later load-complete event arrives.
    if (!game || !game->Inbetweenlevels || game->Paused) {
        Show(GetGameObject(), false);
        firstLevel = false;  // once hidden it stays hidden
    }
}

void UITutorial::OnDestroy() {
    // The subscribed lambda captures this, so it must be removed before the object goes, or the
    // event would call into a destroyed object.
    if (subscribed_) LoadCompleteEvent.Unsubscribe(loadHandle_);
    subscribed_ = false;
}

// ---- Hover ---------------------------------------------------------------------------------------------

void UIMouseOver::Awake() {
    // An image assigned beforehand is kept. Otherwise the first direct child with an Image wins,
    // and the object's own Image is the fallback.
    if (!image) {
        for (engine::GameObject* child : GetGameObject()->Children())
            if ((image = child->GetComponent<engine::Image>())) break;
        if (!image) image = GetComponent<engine::Image>();
    }
}

void UIMouseOver::OnPointerEnter() {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(audio->menuSound1);
    if (image) image->Color = {0.f, 0.f, 0.f, image->Color.a};
}

void UIMouseOver::OnPointerExit() {
    // Goes back to white rather than to a remembered colour, so any other tint is lost after the
    // first hover; alpha is kept.
    if (image) image->Color = {1.f, 1.f, 1.f, image->Color.a};
}

void UIDisablePanelWrapper::OnPointerDown() { Show(toDisable, false); }

// ---- Purchases -----------------------------------------------------------------------------------------

void UIBonusPurchaseAllCost::Awake() {
    if (!coinText) coinText = GetComponent<engine::Text>();
}

void UIBonusPurchaseAllCost::UpdateDisplay() {
    const UIManager* ui = UIManager::Instance();
    // Three locked levels show 3 * LevelPrice; without a UIManager the label shows 0.
    if (coinText) coinText->Value = std::to_string((ui ? ui->LevelsLockedOnCurrentPage : 0) * SaveManager::LevelPrice);
}

void UIBonusPurchasePage::Start() {
    if (LevelManager::Instance().Pack != LevelPack::Bonus) Show(GetGameObject(), false);
}

void UIPurchaseWrapper::Purchase() {
    if (UIManager* ui = UIManager::Instance()) ui->PurchaseLevel();
}

void UIPurchaseWrapper::OnPointerDown() {
    Purchase();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    Show(ui->purchaseLevelHolderPanel, false);
    if (ui->coinDisplay) ui->coinDisplay->UpdateDisplay();
    if (afterPurchase) afterPurchase();
}

void UIPurchaseBonusPage::OnPointerDown() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    SaveManager::Instance().PurchaseBonusPage();
    ui->LockLevels();
    if (ui->displayScores) ui->displayScores->UpdateScores();
    if (ui->coinDisplay) {
        if (auto* coins = ui->coinDisplay->GetComponent<DisplayCoins>()) coins->UpdateDisplay();
    }
    for (auto* price : FindObjectsOfType<UIBonusPurchaseAllCost>()) price->UpdateDisplay();
}

// ---- Links and scenes ----------------------------------------------------------------------------------

void UIRate::Rate() { engine::Platform::OpenURL(MenuLinks::StorePage()); }

void UIOpenDiscord::OpenLink() {
    if (MenuLinks::CommunityInvite().empty()) {
        engine::Log::Warning("No community link in this build");
        return;
    }
    engine::Platform::OpenURL(MenuLinks::CommunityInvite());
}

void ChangeScene::Change_Scene(const std::string& name) { SceneDoor::Go(name); }

void CanvasScalerAdjuster::Awake() {
    auto* canvas = GetComponent<engine::Canvas>();
    if (!canvas) return;
    // Aspect is width over height: 1080 by 1920 gives 0.56 and keeps the canvas as it is, while 3
    // by 4 gives 0.75 and already counts as wide. The fallback raises a height of 0 to 1 to avoid
    // dividing by zero.
    float aspect = 0.f;
    if (engine::Camera* camera = engine::Camera::Main())
        aspect = camera->Aspect();
    else
        aspect = float(engine::Screen::Width()) / float(std::max(1, engine::Screen::Height()));
    if (aspect > WideAspect) canvas->ReferenceResolution = {900.f, 600.f};
}

}  // namespace quorvel
