// The settings ("Settings"): the switches, the game services' sign-in, the links and where progress is kept.
#include <filesystem>

#include "content/MenuScenes.h"
#include "content/Palette.h"
#include "content/menus/MenuScreen.h"
#include "engine/Audio.h"
#include "engine/Platform.h"
#include "game/audio/UIMute.h"
#include "game/core/SceneNames.h"
#include "game/services/PlayGames.h"
#include "game/ui/MenuParts.h"
#include "game/ui/MenuWidgets.h"

namespace quorvel::content {

using namespace ui;
using engine::TextAlign;

namespace {

// A settings row that is one big button: caption on the left, the switch's state on the right.
GameObject* SwitchRow(Scene& scene, GameObject* parent, const std::string& caption, GameObject*& X) {
    GameObject* row = TextButton(scene, parent, caption + "Row", caption, {0.5f, 0.5f}, {0.f, 0.f},
                                 {900.f, 130.f}, colors::muted);
    if (auto* text = row->FindChild("Caption")->GetComponent<engine::Text>()) {
        text->Alignment = TextAlign::MiddleLeft;
        auto* rt = text->GetComponent<engine::RectTransform>();
        rt->SizeDelta = {-80.f, 0.f};
        rt->AnchoredPosition = {-20.f, 0.f};
    }
    ButtonOf(row)->Label = caption;
    auto* mirror = row->AddComponent<SwitchMirror>();
    mirror->state = Label(scene, row, "State", "On", {1.f, 0.5f}, {-130.f, 0.f}, {160.f, 90.f}, 46.f, true,
                          colors::caption, TextAlign::MiddleRight);
    mirror->check = Picture(scene, row, "Check", "check", {1.f, 0.5f}, {-30.f, 0.f}, {84.f, 84.f},
                            Rgba(art::palette::green))
                        ->GetGameObject();
    X = Picture(scene, row, "X", "cross", {1.f, 0.5f}, {-30.f, 0.f}, {84.f, 84.f}, Rgba(art::palette::danger))
            ->GetGameObject();
    mirror->X = X;
    return row;
}

struct Switches {
    GameObject* first = nullptr;
    UIToggleAds* adverts = nullptr;
};

// Sound, music, full screen (where the window has it), adverts, background shapes and the lost-level warning.
Switches AddSwitchRows(Scene& scene, Screen& s, GameObject* area) {
    GameObject* X = nullptr;
    GameObject* sound = SwitchRow(scene, area, "Sound", X);
    auto* muteSound = sound->AddComponent<UIMute>();
    muteSound->audioType = AudioType::Sound;
    muteSound->X = X;
    GameObject* music = SwitchRow(scene, area, "Music", X);
    auto* muteMusic = music->AddComponent<UIMute>();
    muteMusic->audioType = AudioType::Music;
    muteMusic->X = X;
    // Without a sound device both switches would claim "On" over silence.
    if (!engine::Audio::Available()) {
        for (GameObject* row : {sound, music}) {
            auto* mirror = row->GetComponent<SwitchMirror>();
            mirror->unavailable = "No device";
            mirror->state->GetComponent<engine::RectTransform>()->SizeDelta = {420.f, 90.f};
            mirror->state->GetComponent<engine::RectTransform>()->AnchoredPosition = {-20.f, 0.f};
        }
    }
    if (engine::Platform::HasFullscreenSwitch()) {
        GameObject* fullscreen = SwitchRow(scene, area, "Full screen", X);
        fullscreen->AddComponent<FullscreenSwitch>()->X = X;
    }

    GameObject* adverts = SwitchRow(scene, area, "Adverts", X);
    auto* toggleAds = adverts->AddComponent<UIToggleAds>();
    toggleAds->X = X;

    GameObject* shapes = SwitchRow(scene, area, "Background shapes", X);
    auto* toggleShapes = shapes->AddComponent<ToggleBackgroundShapes>();
    toggleShapes->X = X;
    toggleShapes->shapesParent = s.shapes;

    GameObject* lost = SwitchRow(scene, area, "Tell me when a level can no longer be won", X);
    lost->AddComponent<ToggleTellWhenLost>()->X = X;
    // The longest caption: two smaller lines, kept clear of the switch's "On" and mark.
    if (auto* text = lost->FindChild("Caption")->GetComponent<engine::Text>()) {
        text->FontSize *= 0.72f;
        auto* rt = text->GetComponent<engine::RectTransform>();
        rt->SizeDelta = {-300.f, 0.f};
        rt->AnchoredPosition = {-130.f, 0.f};
    }
    return {sound, toggleAds};
}

// Whether the game services know the player, with the buttons to sign in and out.
void AddServicesRow(Scene& scene, GameObject* area) {
    GameObject* services = Box(scene, area, "ServicesRow", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 130.f});
    Label(scene, services, "ServicesCaption", "Game services", {0.f, 0.5f}, {20.f, 24.f}, {440.f, 56.f}, 40.f,
          true, colors::text, TextAlign::MiddleLeft);
    auto* state = Label(scene, services, "State", "", {0.f, 0.5f}, {20.f, -30.f}, {440.f, 56.f}, 36.f, false,
                        colors::caption, TextAlign::MiddleLeft);
    auto* signedIn = state->GetGameObject()->AddComponent<SignInState>();
    signedIn->text = state;
    signedIn->signedIn = &LocalServicesView().signedIn;
    GameObject* in = TextButton(scene, services, "SignIn", "Sign in", {1.f, 0.5f}, {-230.f, 0.f},
                                {215.f, 110.f}, Face(art::palette::blue, 0.4f), {}, 34.f);
    auto* signIn = in->AddComponent<SignIn>();
    ButtonOf(in)->OnClick.Subscribe([signIn] { signIn->DoSignIn(); });
    GameObject* out = TextButton(scene, services, "SignOut", "Sign out", {1.f, 0.5f}, {0.f, 0.f},
                                 {215.f, 110.f}, colors::muted, {}, 34.f);
    auto* signOut = out->AddComponent<SignOut>();
    ButtonOf(out)->OnClick.Subscribe([signOut] { signOut->SignOutButton(); });
}

// Rating the game and the community chat.
void AddLinksRow(Scene& scene, GameObject* area) {
    GameObject* links = Box(scene, area, "LinksRow", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 130.f});
    GameObject* rate = TextButton(scene, links, "Rate", "Rate the game", {0.f, 0.5f}, {0.f, 0.f},
                                  {430.f, 120.f}, Face(art::palette::gold, 0.5f), {}, 44.f);
    auto* rater = rate->AddComponent<UIRate>();
    rate->AddComponent<CustomButton>()->wasClicked.Subscribe([rater] { rater->Rate(); });
    GameObject* chat = TextButton(scene, links, "Community", "Community", {1.f, 0.5f}, {0.f, 0.f},
                                  {430.f, 120.f}, Face(art::palette::purple, 0.45f), {}, 44.f);
    auto* discord = chat->AddComponent<UIOpenDiscord>();
    chat->AddComponent<CustomButton>()->wasClicked.Subscribe([discord] { discord->OpenLink(); });
}

// Where progress is kept, so that a player can find it to copy or move it.
void AddDataRow(Scene& scene, GameObject* area) {
    GameObject* folder = Box(scene, area, "DataRow", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 130.f});
    Label(scene, folder, "DataCaption", "Progress is kept in", {0.f, 1.f}, {20.f, 0.f}, {860.f, 50.f}, 34.f,
          true, colors::caption, TextAlign::MiddleLeft);
    std::error_code ec;
    const auto where = std::filesystem::absolute(engine::Platform::PersistentDataPath(), ec);
    Label(scene, folder, "DataFolder",
          ec ? engine::Platform::PersistentDataPath() : where.lexically_normal().string(), {0.f, 0.f},
          {20.f, 0.f}, {860.f, 80.f}, 32.f, false, colors::text, TextAlign::UpperLeft);
}

// Switching adverts off asks first; the panel after what it covers.
void AddAdvertsPanel(Scene& scene, Screen& s, UIToggleAds* toggleAds) {
    const glm::vec2 cardSize{900.f, 700.f};
    Modal ads = MakeModal(scene, s.safe, "AdsPanel", "Adverts off?",
                          "No more adverts between levels. Adverts also pay coins.", cardSize);
    toggleAds->adsPanel = ads.root;
    const engine::Ref<UIToggleAds> adsRef(toggleAds);
    GameObject* adsRoot = ads.root;
    ConfirmCancel(scene, ads, cardSize, [adsRef, adsRoot] {
        if (adsRef) adsRef->DisableAds();
        Show(adsRoot, false);
    });
}

}  // namespace

void BuildSettings(Scene& scene) {
    Screen s = BeginScreen(scene, "Settings", SceneNames::MainMenu, false);
    GameObject* area = RowList(s, 130.f);
    const Switches switches = AddSwitchRows(scene, s, area);
    AddServicesRow(scene, area);
    AddLinksRow(scene, area);
    AddDataRow(scene, area);
    PreferButton(s, switches.first);
    AddAdvertsPanel(scene, s, switches.adverts);
}

}  // namespace quorvel::content
