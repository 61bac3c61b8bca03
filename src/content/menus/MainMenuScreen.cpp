// The main menu ("MainMenu"): the name over the four colours, the entries, the daily present and, on a phone,
// the question before leaving.
#include "content/MenuScenes.h"
#include "content/Palette.h"
#include "content/menus/MenuScreen.h"
#include "engine/Platform.h"
#include "game/core/SceneNames.h"
#include "game/fx/AmbientEffects.h"
#include "game/save/DailyLogin.h"
#include "game/save/Present.h"
#include "game/services/PlayGames.h"
#include "game/ui/FocusNavigation.h"
#include "game/ui/MenuParts.h"
#include "game/ui/MenuWidgets.h"
#include "game/weekly/WeeklyLevelMetadataReader.h"

namespace quorvel::content {

using namespace ui;

namespace {

// The name over the four colours, each with its own mark, and a line of advice under them.
void AddHeader(Scene& scene, Screen& s) {
    GameObject* head = Box(scene, s.safe, "Header", {0.5f, 1.f}, {0.f, -200.f}, {1000.f, 420.f});
    // The name on top, the entries below: one column on a phone, two on a wide or square window.
    // On a landscape window the name's top clears the coin count's row, whose right end it would reach.
    MakeResponsive(head, {{0.5f, 1.f}, {0.f, -150.f}, {1000.f, 420.f}},
                   {{0.5f, 1.f}, {0.f, -100.f}, {1000.f, 420.f}});
    Label(scene, head, "GameTitle", "QUORVEL", {0.5f, 1.f}, {0.f, 0.f}, {1000.f, 220.f}, 168.f, true);
    const char* marks[] = {"markBlue", "markPink", "markGreen", "markPurple"};
    const art::Rgba tints[] = {art::palette::blue, art::palette::pink, art::palette::green,
                               art::palette::purple};
    for (int i = 0; i < 4; ++i) {
        auto* mark = Picture(scene, head, marks[i], marks[i], {0.5f, 1.f},
                             {-195.f + 130.f * float(i), -250.f}, {100.f, 100.f}, Rgba(tints[i]));
        // Each mark holds its colour for a few seconds, then glows white for a moment.
        auto* pulse = mark->GetGameObject()->AddComponent<ImageColorPulse>();
        pulse->color = Rgba(tints[i]);
        pulse->speed = 3.f;
    }
    // One line of advice under the name, a different one now and then.
    GameObject* taglines = Box(scene, head, "Taglines", {0.5f, 1.f}, {0.f, -350.f}, {960.f, 70.f});
    for (const char* line : {"Light every tile. Reach the goal.", "Plan the route: a lit tile stays lit.",
                             "Every tile in its own colour."}) {
        Label(scene, taglines, "Tagline", line, {0.5f, 0.5f}, {0.f, 0.f}, {960.f, 70.f}, 44.f, false,
              colors::caption)
            ->GetGameObject()
            ->SetActive(false);
    }
    taglines->AddComponent<EnableRandomChildOnStart>();
}

// Play, then the entries other screens added; returns the play entry.
PondrelMenuItem* AddEntries(Scene& scene, Screen& s) {
    GameObject* list = Box(scene, s.safe, "Entries", {0.5f, 0.f}, {0.f, 100.f}, {760.f, 1100.f});
    MakeResponsive(list, {{}, {0.f, -290.f}, {-200.f, -700.f}, true},
                   {{}, {0.f, -255.f}, {-200.f, -550.f}, true});
    auto* grid = list->AddComponent<GridLayout>();
    grid->cell = {720.f, 140.f};
    grid->spacing = {40.f, 30.f};
    grid->maxColumns = 2;

    GameObject* play = TextButton(scene, list, "PlayEntry", "Play", {0.5f, 0.5f}, {0.f, 0.f}, {720.f, 140.f},
                                  Face(art::palette::green, 0.25f), {}, 64.f);
    auto* entry = play->AddComponent<PondrelMenuItem>();
    entry->sceneToLoad = SceneNames::MobilePackSelect;

    const art::Rgba entryColors[] = {art::palette::purple, art::palette::blue, art::palette::pink,
                                     art::palette::gold};
    int n = 0;
    for (const MainMenuEntry& e : MainMenuEntries()) {
        if (e.desktopOnly && engine::Platform::IsMobile()) continue;
        const glm::vec4 color = e.caption == "Quit" ? colors::muted : Face(entryColors[n++ % 4], 0.45f);
        const std::string sceneName = e.scene;
        const auto action = e.action;
        GameObject* b = TextButton(scene, list, e.caption + "Entry", e.caption, {0.5f, 0.5f}, {0.f, 0.f},
                                   {720.f, 140.f}, color, action);
        if (!action) b->AddComponent<PondrelMenuItem>()->sceneToLoad = sceneName;
        if (e.desktopOnly) b->AddComponent<UIPlatformOrganizer>();
    }
    return entry;
}

struct DailyPresent {
    Modal panel;
    GameObject* gift = nullptr;
    GameObject* close = nullptr;
};

// The daily present, over the menu when it is due. Panels are made after what they cover: the later object
// wins a press.
DailyPresent AddDailyPresent(Scene& scene, Screen& s) {
    DailyPresent made;
    Modal present = MakeModal(scene, s.safe, "DailyPresent", "Daily present", "", {900.f, 980.f});
    made.panel = present;
    // On a wide window the screen is only 1080 units high: the card leaves the menu showing around it.
    MakeResponsive(present.card, {{0.5f, 0.5f}, {0.f, 0.f}, {900.f, 980.f}},
                   {{0.5f, 0.5f}, {0.f, 0.f}, {900.f, 860.f}});
    // A soft star turning slowly behind the present, as behind the one a first completion gives.
    auto* glow =
        Picture(scene, present.card, "PresentGlow", "star", {0.5f, 0.5f}, {0.f, -20.f}, {440.f, 440.f});
    glow->Color = Rgba(art::palette::gold, 0.2f);
    glow->GetGameObject()->AddComponent<RotateZ>()->speed = 0.4f;
    auto* gift =
        Picture(scene, present.card, "Present", "present", {0.5f, 0.5f}, {0.f, -20.f}, {300.f, 300.f});
    gift->RaycastTarget = true;
    made.gift = gift->GetGameObject();
    auto* presentComponent = made.gift->AddComponent<Present>();
    made.gift->AddComponent<engine::Button>()->Label = "Open present";
    GameObject* coins = Box(scene, present.card, "PresentCoins", {0.5f, 0.5f}, {0.f, -20.f}, {360.f, 160.f});
    // The coins it gave turn on the spot, as a coin does on a table.
    Picture(scene, coins, "Coin", "coin", {0.f, 0.5f}, {0.f, 0.f}, {150.f, 150.f})
        ->GetGameObject()
        ->AddComponent<RotateY>()
        ->speed = 2.4f;
    Label(scene, coins, "Amount", "+10", {1.f, 0.5f}, {0.f, 0.f}, {200.f, 140.f}, 96.f, true,
          Rgba(art::palette::gold));
    coins->AddComponent<RefreshCoinsWhenShown>();
    coins->SetActive(false);
    auto* note = Label(scene, present.card, "Notification", "10 coins added!", {0.5f, 0.f}, {0.f, 230.f},
                       {800.f, 80.f}, 52.f, true, Rgba(art::palette::gold));
    note->GetGameObject()->SetActive(false);
    presentComponent->coins = coins;
    presentComponent->notification = note->GetGameObject();
    GameObject* presentRoot = present.root;
    made.close = TextButton(scene, present.card, "Close", "Close", {0.5f, 0.f}, {0.f, 60.f}, {420.f, 140.f},
                            colors::muted, [presentRoot] { Show(presentRoot, false); });
    made.close->AddComponent<UIDisablePanelWrapper>()->toDisable = present.root;
    MarkBack(made.close);

    auto* words = present.body->GetGameObject()->AddComponent<PresentWords>();
    words->gift = made.gift;
    words->text = present.body;
    return made;
}

// Return opens the present, and once it is open Return closes the panel; otherwise it plays.
void PreferPresentThenPlay(Screen& s, const DailyPresent& present, PondrelMenuItem* play) {
    GameObject* presentRoot = present.panel.root;
    const engine::Ref<engine::Button> openRef(ButtonOf(present.gift)), closeRef(ButtonOf(present.close)),
        playRef(ButtonOf(play->GetGameObject()));
    s.focus->defaultButton = [presentRoot, openRef, closeRef, playRef]() -> engine::Button* {
        if (!presentRoot->ActiveInHierarchy()) return playRef.Get();
        return openRef && openRef->GetGameObject()->ActiveInHierarchy() ? openRef.Get() : closeRef.Get();
    };
}

// A phone has no Quit entry and its back button would end the game from here: it asks first.
void AddQuitPrompt(Scene& scene, Screen& s, PondrelMenuItem* play) {
    Modal ask =
        MakeModal(scene, s.safe, "QuitPrompt", "Leave quorvel?", "Your progress is kept.", {900.f, 520.f});
    GameObject* askRoot = ask.root;
    TextButton(scene, ask.card, "Quit", "Quit", {0.5f, 0.f}, {-215.f, 60.f}, {390.f, 140.f}, colors::muted,
               [] { engine::Platform::Quit(); });
    GameObject* stay = TextButton(scene, ask.card, "Stay", "Stay", {0.5f, 0.f}, {215.f, 60.f}, {390.f, 140.f},
                                  Face(art::palette::green, 0.25f), [askRoot] { Show(askRoot, false); });
    MarkBack(stay);
    s.focus->onBack = [askRoot] { Show(askRoot, true); };
    play->stopIfTheseAreActive.push_back(askRoot);
}

// Last, so that it finds the present panel made before it when it checks the day. A present offered once in
// this run and closed is not offered again on every return to the menu (with no date stored yet the check
// would offer it each time); the next run offers it again.
void AddDailyCheck(Scene& scene, const DailyPresent& present) {
    if (NoteOffer::OfferedThisRun()) return;
    GameObject* daily = scene.CreateObject("DailyLogin");
    auto* login = daily->AddComponent<DailyLogin>();
    login->present = present.gift;
    login->bonusPanel = present.panel.root;
    daily->AddComponent<NoteOffer>()->panel = present.panel.root;
}

}  // namespace

void BuildMainMenu(Scene& scene) {
    // First: the store and the advertising service are ready before anything asks for them.
    AddInitialization(scene);
    scene.CreateObject("PlayGames")->AddComponent<PlayGames>();
    // The weekly feed is fetched from the first scene; its downloads go on while the player moves on.
    PlaceWeeklyReader(scene);

    Screen s = BeginScreen(scene, "", "", true);
    AddHeader(scene, s);
    PondrelMenuItem* play = AddEntries(scene, s);
    const DailyPresent present = AddDailyPresent(scene, s);
    play->stopIfTheseAreActive = {present.panel.root};
    PreferPresentThenPlay(s, present, play);
    if (engine::Platform::IsMobile()) AddQuitPrompt(scene, s, play);
    AddDailyCheck(scene, present);
}

}  // namespace quorvel::content
