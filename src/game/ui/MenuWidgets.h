// The menus' small scene classes: the play entry, the switches, links, the tutorial card, hover feedback,
// bound buttons, the purchase panel's buttons, the bonus page purchase, a scene changer and a layout adjuster.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace quorvel::engine {
class Image;
class Text;
}  // namespace quorvel::engine

namespace quorvel {

// The link addresses are build settings; the app fills them in at start-up.
struct MenuLinks {
    static std::string& PlayStorePrefix();   // "https://play.google.com"
    static std::string& AmazonStorePrefix();  // "amzn://apps/android"
    static std::string& ApplicationId();
    static std::string& CommunityInvite();
    // The store page of this application for the build's store type.
    static std::string StorePage();
};

// A main menu entry that loads a scene; the play entry's first press on a fresh install starts Easy 1 at once.
class PondrelMenuItem : public engine::Component {
public:
    std::string sceneToLoad;
    std::vector<engine::GameObject*> stopIfTheseAreActive;
    void OnPointerDown() override;
};

// The adverts switch: switching off asks first (adsPanel), switching on is immediate.
class UIToggleAds : public engine::Component {
public:
    engine::GameObject* X = nullptr;
    engine::GameObject* adsPanel = nullptr;
    void Start() override;
    void OnPointerDown() override { ToggleAds(); }
    void ToggleAds();
    void DisableAds();
};

class ToggleBackgroundShapes : public engine::Component {
public:
    engine::GameObject* X = nullptr;
    engine::GameObject* shapesParent = nullptr;
    void Start() override;
    void OnPointerDown() override { ToggleShapes(); }
    void ToggleShapes();
};

// The switch of "Tell me when a level can no longer be won": X shown while it is off (the default).
class ToggleTellWhenLost : public engine::Component {
public:
    engine::GameObject* X = nullptr;
    void Start() override;
    void OnPointerDown() override { Toggle(); }
    void Toggle();
};

// The card on the first Easy level that explains the controls; gone once play starts or on pause.
class UITutorial : public engine::Component {
public:
    bool firstLevel = false;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ShowTutorial();

private:
    int loadHandle_ = 0;
    bool subscribed_ = false;
};

// Hover feedback: the menu sound, and the first picture tinted black while the pointer is over it.
class UIMouseOver : public engine::Component {
public:
    engine::Image* image = nullptr;
    void Awake() override;
    void OnPointerEnter() override;
    void OnPointerExit() override;
};

// A cancel or close button.
class UIDisablePanelWrapper : public engine::Component {
public:
    engine::GameObject* toDisable = nullptr;
    void OnPointerDown() override;
};

// The bonus page price: 5 coins per locked level of the shown page.
class UIBonusPurchaseAllCost : public engine::Component {
public:
    engine::Text* coinText = nullptr;
    void Awake() override;
    void Start() override { UpdateDisplay(); }
    void UpdateDisplay();
};

// The button offering the whole bonus page; hidden outside the Bonus pack.
class UIBonusPurchasePage : public engine::Component {
public:
    engine::Event<> ButtonClicked;
    void Start() override;
    void OnPointerDown() override { ButtonClicked.Invoke(); }
};

class CustomButton : public engine::Component {
public:
    engine::Event<> wasClicked;
    void OnPointerDown() override { wasClicked.Invoke(); }
};

// The same over the object's own hit area, which can be larger than the drawn button.
class CustomButtonGenerous : public engine::Component {
public:
    engine::Event<> wasClicked;
    void OnPointerDown() override { wasClicked.Invoke(); }
};

// The purchase panel's confirm button.
class UIPurchaseWrapper : public engine::Component {
public:
    // Run once the press is dealt with (the panel is closed by then, so no click follows): the screen says
    // whether the level was bought.
    std::function<void()> afterPurchase;
    void Purchase();
    void OnPointerDown() override;
};

// The bonus page panel's confirm button.
class UIPurchaseBonusPage : public engine::Component {
public:
    void OnPointerDown() override;
};

class UIRate : public engine::Component {
public:
    void Rate();
};

class UIOpenDiscord : public engine::Component {
public:
    void OpenLink();
};

class ChangeScene : public engine::Component {
public:
    void Change_Scene(const std::string& name);
};

// On a wide screen the layout uses a landscape reference resolution.
class CanvasScalerAdjuster : public engine::Component {
public:
    static constexpr float WideAspect = 0.7f;
    void Awake() override;
};

// Marks the platform-specific groups of a screen; no behaviour of its own.
class UIPlatformOrganizer : public engine::Component {};

}  // namespace quorvel
