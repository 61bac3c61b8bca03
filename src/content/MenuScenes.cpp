// The menu scenes' objects and how they are wired to the menu classes.
#include "content/MenuScenes.h"

#include <algorithm>
#include <filesystem>

#include "content/Palette.h"
#include "content/menus/MenuScreen.h"
#include "content/Notice.h"
#include "engine/Audio.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "game/board/CameraResize.h"
#include "game/core/SceneNames.h"
#include "game/audio/UIMute.h"
#include "game/flow/GameManager.h"
#include "game/flow/Initialization.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/flow/LevelManager.h"
#include "game/core/LevelNameData.h"
#include "game/flow/PauseGame.h"
#include "game/flow/TimeText.h"
#include "game/player/Player.h"
#include "game/save/DailyLogin.h"
#include "game/fx/AmbientEffects.h"
#include "game/save/DisplayCoins.h"
#include "game/save/FaceCustomization.h"
#include "game/save/Present.h"
#include "game/save/SaveManager.h"
#include "game/services/GPGSIds.h"
#include "game/services/PlayGames.h"
#include "game/ui/FocusNavigation.h"
#include "game/ui/InputWording.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/ScoreDisplays.h"
#include "game/ui/UIManager.h"
#include "game/weekly/WeeklyLevelMetadataReader.h"

namespace quorvel::content {

using namespace ui;
using engine::TextAlign;

namespace {

// The coin counters follow the balance once the present's coins show (the present pays right after).
class RefreshCoinsWhenShown : public engine::Component {
public:
    void OnEnable() override { pending_ = true; }
    void Update() override {
        if (pending_) RefreshCoins();
        pending_ = false;
    }

private:
    bool pending_ = false;
};

// The daily present's words: how to open it with the input in use, then, once it is open, that the coins are in.
class PresentWords : public engine::Component {
public:
    GameObject* gift = nullptr;
    engine::Text* text = nullptr;
    InputWords before{"A present for today: tap it for 10 coins.", "A present for today: click it or press Return for 10 coins.",
                      "A present for today: press A for 10 coins."};
    void Update() override {
        if (!text) return;
        const std::string& want = gift && !gift->ActiveSelf() ? after : before.Now();
        if (text->Value != want) text->Value = want;
    }

private:
    std::string after = "Another present waits tomorrow.";
};

bool& PresentOfferedThisRun() {
    static bool offered = false;
    return offered;
}

// Runs after the daily check: remembers that the present was offered.
class NoteOffer : public engine::Component {
public:
    GameObject* panel = nullptr;
    void Start() override {
        if (panel && panel->ActiveSelf()) PresentOfferedThisRun() = true;
    }
};

// Shows "On" with a check, or the cross and "Off", following the cross that the switch flips.
class SwitchMirror : public engine::Component {
public:
    GameObject* X = nullptr;
    GameObject* check = nullptr;
    engine::Text* state = nullptr;
    const char* unavailable = nullptr;  // said instead of On/Off when the switch cannot do anything here
    void LateUpdate() override {
        const bool off = X && X->ActiveSelf();
        Show(check, !off && !unavailable);
        if (unavailable) Show(X, false);
        if (state) state->Value = unavailable ? unavailable : off ? "Off" : "On";
    }
};

// The desktop window's full-screen switch (F11 and Alt+Enter do the same).
class FullscreenSwitch : public engine::Component {
public:
    GameObject* X = nullptr;
    void OnPointerDown() override { engine::Platform::SetFullscreen(!engine::Platform::Fullscreen()); }
    void Update() override { Show(X, !engine::Platform::Fullscreen()); }
};

// A settings row that is one big button: caption on the left, the switch's state on the right.
GameObject* SwitchRow(Scene& scene, GameObject* parent, const std::string& caption, GameObject*& X) {
    GameObject* row = TextButton(scene, parent, caption + "Row", caption, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 130.f},
                                 colors::muted);
    if (auto* text = row->FindChild("Caption")->GetComponent<engine::Text>()) {
        text->Alignment = TextAlign::MiddleLeft;
        auto* rt = text->GetComponent<engine::RectTransform>();
        rt->SizeDelta = {-80.f, 0.f};
        rt->AnchoredPosition = {-20.f, 0.f};
    }
    ButtonOf(row)->Label = caption;
    auto* mirror = row->AddComponent<SwitchMirror>();
    mirror->state = Label(scene, row, "State", "On", {1.f, 0.5f}, {-130.f, 0.f}, {160.f, 90.f}, 46.f, true, colors::caption,
                          TextAlign::MiddleRight);
    mirror->check = Picture(scene, row, "Check", "check", {1.f, 0.5f}, {-30.f, 0.f}, {84.f, 84.f},
                            Rgba(art::palette::green))->GetGameObject();
    X = Picture(scene, row, "X", "cross", {1.f, 0.5f}, {-30.f, 0.f}, {84.f, 84.f}, Rgba(art::palette::danger))
            ->GetGameObject();
    mirror->X = X;
    return row;
}

}  // namespace

std::vector<MainMenuEntry>& MainMenuEntries() {
    static std::vector<MainMenuEntry> entries = {
        {"Faces", SceneNames::Faces, {}, false},
        {"Settings", SceneNames::Settings, {}, false},
        {"Achievements", "", [] { UIShowAchievements().ShowAchievements(); }, false},
        {"Leaderboards", "", [] { UIShowLeaderboards().ShowLeaderboards(); }, false},
        {"Quit", "", [] { engine::Platform::Quit(); }, true},
    };
    return entries;
}

ServicesView& LocalServicesView() {
    static ServicesView view;
    return view;
}

std::string& AdvertGameId() {
    static std::string id;
    return id;
}

// ---- Main menu -----------------------------------------------------------------------------------------

void BuildMainMenu(Scene& scene) {
    // First: the store and the advertising service are ready before anything asks for them.
    GameObject* init = scene.CreateObject("Initialization");
    init->SetActive(false);
    init->AddComponent<Initialization>()->advertGameId = AdvertGameId();
    init->SetActive(true);
    scene.CreateObject("PlayGames")->AddComponent<PlayGames>();
    // The weekly feed is fetched from the first scene; its downloads go on while the player moves on.
    PlaceWeeklyReader(scene);

    Screen s = BeginScreen(scene, "", "", true);

    // The name over the four colours, each with its own mark.
    GameObject* head = Box(scene, s.safe, "Header", {0.5f, 1.f}, {0.f, -200.f}, {1000.f, 420.f});
    // The name on top, the entries below: one column on a phone, two on a wide or square window.
    // On a landscape window the name's top clears the coin count's row, whose right end it would reach.
    MakeResponsive(head, {{0.5f, 1.f}, {0.f, -150.f}, {1000.f, 420.f}}, {{0.5f, 1.f}, {0.f, -100.f}, {1000.f, 420.f}});
    Label(scene, head, "GameTitle", "QUORVEL", {0.5f, 1.f}, {0.f, 0.f}, {1000.f, 220.f}, 168.f, true);
    const char* marks[] = {"markBlue", "markPink", "markGreen", "markPurple"};
    const art::Rgba tints[] = {art::palette::blue, art::palette::pink, art::palette::green, art::palette::purple};
    for (int i = 0; i < 4; ++i) {
        auto* mark = Picture(scene, head, marks[i], marks[i], {0.5f, 1.f}, {-195.f + 130.f * float(i), -250.f},
                             {100.f, 100.f}, Rgba(tints[i]));
        // Each mark holds its colour for a few seconds, then glows white for a moment.
        auto* pulse = mark->GetGameObject()->AddComponent<ImageColorPulse>();
        pulse->color = Rgba(tints[i]);
        pulse->speed = 3.f;
    }
    // One line of advice under the name, a different one now and then.
    GameObject* taglines = Box(scene, head, "Taglines", {0.5f, 1.f}, {0.f, -350.f}, {960.f, 70.f});
    for (const char* line : {"Light every tile. Reach the goal.", "Plan the route: a lit tile stays lit.",
                             "Every tile in its own colour."}) {
        Label(scene, taglines, "Tagline", line, {0.5f, 0.5f}, {0.f, 0.f}, {960.f, 70.f}, 44.f, false, colors::caption)
            ->GetGameObject()
            ->SetActive(false);
    }
    taglines->AddComponent<EnableRandomChildOnStart>();

    GameObject* list = Box(scene, s.safe, "Entries", {0.5f, 0.f}, {0.f, 100.f}, {760.f, 1100.f});
    MakeResponsive(list, {{}, {0.f, -290.f}, {-200.f, -700.f}, true}, {{}, {0.f, -255.f}, {-200.f, -550.f}, true});
    auto* grid = list->AddComponent<GridLayout>();
    grid->cell = {720.f, 140.f};
    grid->spacing = {40.f, 30.f};
    grid->maxColumns = 2;

    GameObject* play = TextButton(scene, list, "PlayEntry", "Play", {0.5f, 0.5f}, {0.f, 0.f}, {720.f, 140.f},
                                  Face(art::palette::green, 0.25f), {}, 64.f);
    auto* entry = play->AddComponent<PondrelMenuItem>();
    entry->sceneToLoad = SceneNames::MobilePackSelect;

    const art::Rgba entryColors[] = {art::palette::purple, art::palette::blue, art::palette::pink, art::palette::gold};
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

    // The daily present, over the menu when it is due. Panels are made after what they cover: the later
    // object wins a press.
    Modal present = MakeModal(scene, s.safe, "DailyPresent", "Daily present", "", {900.f, 980.f});
    // On a wide window the screen is only 1080 units high: the card leaves the menu showing around it.
    MakeResponsive(present.card, {{0.5f, 0.5f}, {0.f, 0.f}, {900.f, 980.f}}, {{0.5f, 0.5f}, {0.f, 0.f}, {900.f, 860.f}});
    // A soft star turning slowly behind the present, as behind the one a first completion gives.
    auto* glow = Picture(scene, present.card, "PresentGlow", "star", {0.5f, 0.5f}, {0.f, -20.f}, {440.f, 440.f});
    glow->Color = Rgba(art::palette::gold, 0.2f);
    glow->GetGameObject()->AddComponent<RotateZ>()->speed = 0.4f;
    auto* gift = Picture(scene, present.card, "Present", "present", {0.5f, 0.5f}, {0.f, -20.f}, {300.f, 300.f});
    gift->RaycastTarget = true;
    auto* presentComponent = gift->GetGameObject()->AddComponent<Present>();
    auto* giftButton = gift->GetGameObject()->AddComponent<engine::Button>();
    giftButton->Label = "Open present";
    GameObject* coins = Box(scene, present.card, "PresentCoins", {0.5f, 0.5f}, {0.f, -20.f}, {360.f, 160.f});
    // The coins it gave turn on the spot, as a coin does on a table.
    Picture(scene, coins, "Coin", "coin", {0.f, 0.5f}, {0.f, 0.f}, {150.f, 150.f})->GetGameObject()->AddComponent<RotateY>()->speed =
        2.4f;
    Label(scene, coins, "Amount", "+10", {1.f, 0.5f}, {0.f, 0.f}, {200.f, 140.f}, 96.f, true, Rgba(art::palette::gold));
    coins->AddComponent<RefreshCoinsWhenShown>();
    coins->SetActive(false);
    auto* note = Label(scene, present.card, "Notification", "10 coins added!", {0.5f, 0.f}, {0.f, 230.f}, {800.f, 80.f},
                       52.f, true, Rgba(art::palette::gold));
    note->GetGameObject()->SetActive(false);
    presentComponent->coins = coins;
    presentComponent->notification = note->GetGameObject();
    GameObject* presentRoot = present.root;
    GameObject* close = TextButton(scene, present.card, "Close", "Close", {0.5f, 0.f}, {0.f, 60.f}, {420.f, 140.f},
                                   colors::muted, [presentRoot] { Show(presentRoot, false); });
    close->AddComponent<UIDisablePanelWrapper>()->toDisable = present.root;
    MarkBack(close);

    entry->stopIfTheseAreActive = {present.root};
    auto* words = present.body->GetGameObject()->AddComponent<PresentWords>();
    words->gift = gift->GetGameObject();
    words->text = present.body;
    // Return opens the present, and once it is open Return closes the panel; otherwise Play.
    const engine::Ref<engine::Button> openRef(giftButton), closeRef(ButtonOf(close)), playRef(ButtonOf(play));
    s.focus->defaultButton = [presentRoot, openRef, closeRef, playRef]() -> engine::Button* {
        if (!presentRoot->ActiveInHierarchy()) return playRef.Get();
        return openRef && openRef->GetGameObject()->ActiveInHierarchy() ? openRef.Get() : closeRef.Get();
    };

    // A phone has no Quit entry and its back button would end the game from here: it asks first.
    if (engine::Platform::IsMobile()) {
        Modal ask = MakeModal(scene, s.safe, "QuitPrompt", "Leave quorvel?", "Your progress is kept.", {900.f, 520.f});
        GameObject* askRoot = ask.root;
        TextButton(scene, ask.card, "Quit", "Quit", {0.5f, 0.f}, {-215.f, 60.f}, {390.f, 140.f}, colors::muted,
                   [] { engine::Platform::Quit(); });
        GameObject* stay = TextButton(scene, ask.card, "Stay", "Stay", {0.5f, 0.f}, {215.f, 60.f}, {390.f, 140.f},
                                      Face(art::palette::green, 0.25f), [askRoot] { Show(askRoot, false); });
        MarkBack(stay);
        s.focus->onBack = [askRoot] { Show(askRoot, true); };
        entry->stopIfTheseAreActive.push_back(askRoot);
    }

    // Last, so that it finds the present panel made above when it checks the day. A present offered once in
    // this run and closed is not offered again on every return to the menu (with no date stored yet the
    // check would offer it each time); the next run offers it again.
    if (!PresentOfferedThisRun()) {
        GameObject* daily = scene.CreateObject("DailyLogin");
        auto* login = daily->AddComponent<DailyLogin>();
        login->present = gift->GetGameObject();
        login->bonusPanel = present.root;
        daily->AddComponent<NoteOffer>()->panel = present.root;
    }
}

// ---- Pack choice ---------------------------------------------------------------------------------------

void BuildPackSelect(Scene& scene) {
    Screen s = BeginScreen(scene, "Packs", SceneNames::MainMenu, true);
    GameObject* area = Box(scene, s.safe, "Packs", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 1400.f});
    MakeResponsive(area, {{}, {0.f, -60.f}, {-100.f, -420.f}, true}, {{}, {0.f, -70.f}, {-160.f, -300.f}, true});
    auto* grid = area->AddComponent<GridLayout>();
    grid->cell = {860.f, 220.f};
    grid->spacing = {40.f, 36.f};
    grid->maxColumns = 2;

    std::vector<LevelPack> packs = {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard, LevelPack::Bonus};
    // Without a feed address the Weekly card stays, saying so, instead of an empty pack that never fills.
    const bool weeklyEmpty = LevelNameData::Instance().GetLevelPack(LevelPack::Weekly).Count() == 0;
    const bool weeklyNotSetUp = weeklyEmpty && WeeklyLevelMetadataReader::DefaultFeedAddress().empty();
    if (!weeklyEmpty || weeklyNotSetUp) packs.push_back(LevelPack::Weekly);
    GameObject* first = nullptr;
    for (LevelPack pack : packs) {
        const int p = int(pack);
        const std::string name = LevelPackName(pack);
        GameObject* card = Box(scene, area, name + "Pack", {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 220.f});
        card->SetActive(false);  // filled first: the pack button reads its parts on its first frame
        auto* face = card->AddComponent<engine::Image>();
        face->Color = Face(PackColor(p), 0.55f);
        face->CornerRadius = 44.f;
        face->RaycastTarget = true;
        auto* button = card->AddComponent<engine::Button>();
        button->Label = name;
        const bool notSetUp = pack == LevelPack::Weekly && weeklyNotSetUp;
        button->Interactable = !notSetUp;
        LevelSelectPack* selector = notSetUp ? nullptr : card->AddComponent<LevelSelectPack>();
        if (selector) selector->pack = pack;

        Picture(scene, card, "Mark", PackMark(p), {0.f, 0.5f}, {40.f, 0.f}, {130.f, 130.f}, Rgba(PackColor(p)));
        GameObject* text = Box(scene, card, "PackText", {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f});
        text->GetComponent<engine::RectTransform>()->Stretch();
        Label(scene, text, "Name", name, {0.f, 0.5f}, {210.f, 30.f}, {420.f, 90.f}, 66.f, true, colors::text,
              TextAlign::MiddleLeft);
        const char* blurb = pack == LevelPack::Bonus    ? "Bought with coins"
                            : notSetUp                  ? "Not set up in this build"
                            : pack == LevelPack::Weekly ? "New every week"
                                                        : "Levels in order";
        // A little smaller than the totals beside it, so "Bought with coins" never runs into them on a narrow card.
        Label(scene, text, "Blurb", blurb, {0.f, 0.5f}, {210.f, -45.f}, {notSetUp ? 610.f : 300.f, 60.f}, 32.f, false,
              colors::caption, TextAlign::MiddleLeft);
        if (notSetUp) {
            card->SetActive(true);
            continue;  // no levels, so no totals
        }
        // The pack's total best time and moves over its completed levels, each under a word saying which.
        Label(scene, text, "TotalTimeCaption", "TIME", {1.f, 0.5f}, {-190.f, -22.f}, {170.f, 34.f}, 24.f, true,
              colors::caption, TextAlign::MiddleRight);
        Label(scene, text, "TotalTime", "", {1.f, 0.5f}, {-190.f, -62.f}, {170.f, 50.f}, 36.f, false, colors::text,
              TextAlign::MiddleRight)
            ->GetGameObject()
            ->AddComponent<UITotalPackTime>()
            ->pack = pack;
        Label(scene, text, "TotalMovesCaption", "MOVES", {1.f, 0.5f}, {-40.f, -22.f}, {130.f, 34.f}, 24.f, true,
              colors::caption, TextAlign::MiddleRight);
        Label(scene, text, "TotalMoves", "", {1.f, 0.5f}, {-40.f, -62.f}, {130.f, 50.f}, 36.f, false, colors::text,
              TextAlign::MiddleRight)
            ->GetGameObject()
            ->AddComponent<UITotalPackTurns>()
            ->pack = pack;
        auto* count = Label(scene, text, "Done", "", {1.f, 0.5f}, {-40.f, 45.f}, {220.f, 80.f}, 52.f, true, colors::text,
                            TextAlign::MiddleRight);
        count->GetGameObject()->AddComponent<UINLevelsComplete>()->pack = pack;
        if (selector) selector->packText = text;

        if (pack == LevelPack::Medium || pack == LevelPack::Hard) {
            GameObject* lock = Box(scene, card, "Locked", {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f});
            lock->GetComponent<engine::RectTransform>()->Stretch();
            Label(scene, lock, "Name", name, {0.f, 0.5f}, {210.f, 30.f}, {420.f, 90.f}, 66.f, true, colors::caption,
                  TextAlign::MiddleLeft);
            Label(scene, lock, "Why", pack == LevelPack::Medium ? "Finish every Easy level" : "Finish every Medium level",
                  {0.f, 0.5f}, {210.f, -45.f}, {610.f, 60.f}, 38.f, false, colors::caption, TextAlign::MiddleLeft);
            Picture(scene, lock, "Lock", "lock", {1.f, 0.5f}, {-40.f, 30.f}, {100.f, 100.f});
            lock->SetActive(false);
            selector->lockImage = lock;
        }
        card->SetActive(true);
        if (!first) first = card;
    }
    PreferButton(s, first);
}

// ---- Level choice --------------------------------------------------------------------------------------

namespace {

// A level button looks locked (grey) while its lock picture shows.
class LevelButtonLook : public engine::Component {
public:
    engine::Image* face = nullptr;
    GameObject* lock = nullptr;
    glm::vec4 open{1.f}, closed{1.f};
    ButtonLook* look = nullptr;
    void LateUpdate() override {
        const glm::vec4 want = lock && lock->ActiveSelf() ? closed : open;
        if (look && look->baseColor != want) look->SetBase(want);
    }
};

// The page's price follows the lock pass, which runs on the controller's own first frame; the offer to buy the
// page is there only while the shown Bonus page has a level left to buy.
class PriceFollowsPage : public engine::Component {
public:
    GameObject* offer = nullptr;
    void Update() override {
        for (auto* price : FindObjectsOfType<UIBonusPurchaseAllCost>()) price->UpdateDisplay();
        const UIManager* ui = UIManager::Instance();
        Show(offer, ui && LevelManager::Instance().Pack == LevelPack::Bonus && ui->LevelsLockedOnCurrentPage > 0);
    }
};

// A page arrow that has nowhere to go looks so: dimmed, as a locked level is grey.
class ArrowLook : public engine::Component {
public:
    engine::Ref<ShiftTextByAmount> shift;
    int amount = 0;
    engine::Image* face = nullptr;
    engine::Image* icon = nullptr;
    float faceAlpha = 1.f;
    void Awake() override { faceAlpha = face ? face->Color.a : 1.f; }
    // Only the opacity: the hover tints the colours.
    void LateUpdate() override {
        const ShiftTextByAmount* s = shift.Get();
        const bool open = s && s->CanShift(amount);
        if (face) face->Color.a = open ? faceAlpha : faceAlpha * 0.4f;
        if (icon) icon->Color.a = open ? 1.f : 0.3f;
    }
};

// The level-name label under the screen's title names the level under the pointer; when it would only
// repeat the pack's name (on a phone, where nothing is hovered), it is not drawn.
class NameUnlessTitle : public engine::Component {
public:
    engine::Text* text = nullptr;
    engine::Text* title = nullptr;
    float alpha = 1.f;
    void Awake() override { alpha = text ? text->Color.a : 1.f; }
    void LateUpdate() override {
        if (text && title) text->Color.a = text->Value == title->Value ? 0.f : alpha;
    }
};

// The level purchase panel says before the press whether the coins are enough.
class BuyLevelWords : public engine::Component {
public:
    engine::Text* body = nullptr;
    void LateUpdate() override {
        if (!body) return;
        const int coins = SaveManager::Instance().Coins(), price = SaveManager::LevelPrice;
        const std::string want = coins >= price ? "Unlock this level for " + std::to_string(price) + " coins?"
                                                : "Not enough coins: a level costs " + std::to_string(price) +
                                                      ", you have " + std::to_string(coins) + ".";
        if (body->Value != want) body->Value = want;
    }
};

// A purchase that was refused says why.
void RefuseUnless(bool bought, int price) {
    if (bought) return;
    ShowNotice("Not enough coins: this costs " + std::to_string(price) + ", you have " +
                   std::to_string(SaveManager::Instance().Coins()),
               3.f);
}

GameObject* LevelButton(Scene& scene, GameObject* grid, int slot, glm::vec4 color) {
    const std::string number = std::to_string(slot + 1);
    // The number label's object is the button's root; its other parts lie below it.
    GameObject* root = Box(scene, grid, "Level" + number, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 300.f});
    auto* face = root->AddComponent<engine::Image>();
    face->Color = color;
    face->CornerRadius = 40.f;
    auto* label = root->AddComponent<engine::Text>();
    label->Value = number;
    label->FontSize = 96.f;
    label->Bold = true;
    label->Alignment = TextAlign::UpperCenter;
    root->Tag = "LevelNumber";

    // The part that takes presses covers the whole button.
    GameObject* press = Box(scene, root, "Press", {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
    press->GetComponent<engine::RectTransform>()->Stretch();
    auto* hit = press->AddComponent<engine::Image>();
    hit->Color = {1.f, 1.f, 1.f, 0.f};
    hit->RaycastTarget = true;
    press->AddComponent<engine::Text>();  // the item's own label, emptied past the end of the pack
    auto* look = press->AddComponent<ButtonLook>();
    look->face = face;
    look->baseColor = color;
    press->AddComponent<engine::Button>()->NameLabel = label;
    press->AddComponent<LevelSelectItem>();
    press->AddComponent<UIMouseOver>();

    GameObject* scores = Box(scene, root, "Scores", {0.5f, 0.f}, {0.f, 20.f}, {270.f, 130.f});
    scores->Tag = "DisableIfLocked";
    Label(scene, scores, "MovesCaption", "MOVES", {0.f, 1.f}, {8.f, 0.f}, {130.f, 60.f}, 30.f, true, colors::caption,
          TextAlign::MiddleLeft);
    Label(scene, scores, "Turns", "", {1.f, 1.f}, {-8.f, 0.f}, {130.f, 60.f}, 38.f, true, colors::text,
          TextAlign::MiddleRight)
        ->GetGameObject()
        ->Tag = "Turns";
    Label(scene, scores, "TimeCaption", "TIME", {0.f, 0.f}, {8.f, 4.f}, {100.f, 60.f}, 30.f, true, colors::caption,
          TextAlign::MiddleLeft);
    Label(scene, scores, "Time", "", {1.f, 0.f}, {-8.f, 4.f}, {180.f, 60.f}, 38.f, true, colors::text,
          TextAlign::MiddleRight)
        ->GetGameObject()
        ->Tag = "Time";

    GameObject* lock = Box(scene, root, "Lock", {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
    lock->GetComponent<engine::RectTransform>()->Stretch();
    lock->Tag = "DisableIfUnlocked";
    Picture(scene, lock, "LockPicture", "lock", {0.5f, 0.5f}, {0.f, 50.f}, {140.f, 140.f});
    // The buy mark: its own button, above the level's press area.
    auto* buyFace = Picture(scene, lock, "Buy", "buyMark", {0.5f, 0.f}, {0.f, 10.f}, {130.f, 130.f});
    buyFace->RaycastTarget = true;
    buyFace->PreserveAspect = true;
    GameObject* buy = buyFace->GetGameObject();
    buy->AddComponent<engine::Button>()->Label = "Buy";
    buy->AddComponent<UITryPurchaseLevel>()->levelIndex = slot;
    lock->SetActive(false);

    GameObject* mark = Picture(scene, root, "New", "newIcon", {1.f, 1.f}, {14.f, 14.f}, {90.f, 90.f})->GetGameObject();
    mark->Tag = "NewIcon";
    mark->SetActive(false);

    auto* locked = root->AddComponent<LevelButtonLook>();
    locked->face = face;
    locked->lock = lock;
    locked->open = color;
    locked->closed = colors::muted;
    locked->look = look;
    return root;
}

}  // namespace

void BuildLevelSelect(Scene& scene) {
    const LevelPack pack = LevelManager::Instance().Pack;
    Screen s = BeginScreen(scene, "", PackSelectScene(), true);
    auto* packTitle = Label(scene, s.safe, "PackName", "", {0.5f, 1.f}, {0.f, -40.f}, {560.f, 120.f}, 72.f, true);
    packTitle->GetGameObject()->AddComponent<UIPackDisplay>();
    auto* levelName = Label(scene, s.safe, "LevelName", LevelPackName(pack), {0.5f, 1.f}, {0.f, -160.f}, {900.f, 80.f},
                            48.f, false, colors::caption);
    levelName->GetGameObject()->Tag = "LevelName";
    auto* once = levelName->GetGameObject()->AddComponent<NameUnlessTitle>();
    once->text = levelName;
    once->title = packTitle;
    once->Awake();

    GameObject* grid = Box(scene, s.safe, "LevelButtons", {0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 1300.f});
    MakeResponsive(grid, {{}, {0.f, 10.f}, {-80.f, -620.f}, true}, {{}, {0.f, -20.f}, {-440.f, -480.f}, true});
    auto* layout = grid->AddComponent<GridLayout>();
    layout->cell = {300.f, 300.f};
    layout->spacing = {36.f, 36.f};
    layout->maxColumns = 6;
    layout->minColumns = 2;
    layout->fixedCount = UIManager::LevelsPerPage;
    const glm::vec4 color = Face(PackColor(int(pack)), 0.5f);
    GameObject* firstLevel = nullptr;
    for (int i = 0; i < UIManager::LevelsPerPage; ++i) {
        GameObject* b = LevelButton(scene, grid, i, color);
        if (!firstLevel) firstLevel = b->FindChild("Press");
    }
    PreferButton(s, firstLevel);

    // Page arrows and counter.
    // Page arrows and counter: under the grid on a phone, beside it on a wide window.
    GameObject* pager = Box(scene, s.safe, "Pager", {0.5f, 0.f}, {0.f, 50.f}, {700.f, 140.f});
    MakeResponsive(pager, {{0.5f, 0.f}, {0.f, 50.f}, {700.f, 140.f}}, {{}, {0.f, 0.f}, {0.f, 0.f}, true});
    auto* shifter = pager->AddComponent<ShiftTextByAmount>();
    const engine::Ref<ShiftTextByAmount> shift(shifter);
    GameObject* previous = IconButton(scene, pager, "PreviousPage", "arrowLeft", "Previous page", {0.f, 0.5f},
                                      {0.f, 0.f}, {140.f, 140.f}, colors::muted, [shift] {
                                          if (shift) shift->ShiftLevels(-UIManager::LevelsPerPage);
                                      });
    MakeResponsive(previous, {{0.f, 0.5f}, {0.f, 0.f}, {140.f, 140.f}}, {{0.f, 0.5f}, {40.f, -20.f}, {150.f, 150.f}});
    GameObject* next = IconButton(scene, pager, "NextPage", "arrowRight", "Next page", {1.f, 0.5f}, {0.f, 0.f},
                                  {140.f, 140.f}, colors::muted, [shift] {
                                      if (shift) shift->ShiftLevels(UIManager::LevelsPerPage);
                                  });
    MakeResponsive(next, {{1.f, 0.5f}, {0.f, 0.f}, {140.f, 140.f}}, {{1.f, 0.5f}, {-40.f, -20.f}, {150.f, 150.f}});
    for (auto [arrow, amount] : {std::pair{previous, -UIManager::LevelsPerPage}, std::pair{next, UIManager::LevelsPerPage}}) {
        auto* look = arrow->AddComponent<ArrowLook>();
        look->shift = shift;
        look->amount = amount;
        look->face = arrow->GetComponent<engine::Image>();
        look->icon = arrow->FindChild("Icon")->GetComponent<engine::Image>();
        look->Awake();
    }
    auto* pageText = Label(scene, pager, "PageText", "1/1", {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 110.f}, 60.f, true);
    MakeResponsive(pageText->GetGameObject(), {{0.5f, 0.5f}, {0.f, 0.f}, {300.f, 110.f}},
                {{0.5f, 0.f}, {0.f, 50.f}, {300.f, 110.f}});

    GameObject* pageButton = TextButton(scene, s.safe, "BuyPage", "Buy page", {0.5f, 0.f}, {0.f, 220.f}, {520.f, 120.f},
                                        Face(art::palette::purple, 0.3f), {}, 46.f);
    if (auto* caption = pageButton->FindChild("Caption")) {
        auto* rt = caption->GetComponent<engine::RectTransform>();
        rt->SizeDelta = {-220.f, 0.f};
        rt->AnchoredPosition = {-90.f, 0.f};
    }
    Picture(scene, pageButton, "Coin", "coin", {1.f, 0.5f}, {-140.f, 0.f}, {64.f, 64.f});
    Label(scene, pageButton, "Cost", "0", {1.f, 0.5f}, {-24.f, 0.f}, {110.f, 90.f}, 46.f, true, Rgba(art::palette::gold),
          TextAlign::MiddleRight)
        ->GetGameObject()
        ->AddComponent<UIBonusPurchaseAllCost>();
    ButtonOf(pageButton)->Label = "Buy page";
    auto* offer = pageButton->AddComponent<UIBonusPurchasePage>();
    MakeResponsive(pageButton, {{0.5f, 0.f}, {0.f, 220.f}, {520.f, 120.f}}, {{1.f, 0.f}, {-40.f, 45.f}, {520.f, 120.f}});
    // The single-level purchase panel (panels after what they cover: the later object wins a press).
    const glm::vec2 cardSize{900.f, 700.f};
    Modal buy = MakeModal(scene, s.safe, "PurchasePanel", "Buy level", "Unlock this level for 5 coins?", cardSize);
    CoinCounter(scene, buy.card, {0.5f, 0.5f}, {0.f, -20.f});
    buy.root->AddComponent<BuyLevelWords>()->body = buy.body;
    GameObject* buyRoot = buy.root;
    ConfirmCancel(scene, buy, cardSize, {});
    buy.card->FindChild("Confirm")->AddComponent<UIPurchaseWrapper>()->afterPurchase = [] {
        const UIManager* ui = UIManager::Instance();
        RefuseUnless(!ui || !SaveManager::Instance().IsLocked(ui->LevelBeingPurchasedIndex, LevelManager::Instance().Pack),
                     SaveManager::LevelPrice);
    };

    // The bonus page purchase: offered only in the Bonus pack.
    Modal page = MakeModal(scene, s.safe, "BonusPagePanel", "Buy page", "Unlock every locked level on this page?", cardSize);
    GameObject* pricePanel = Box(scene, page.card, "Price", {0.5f, 0.5f}, {0.f, -20.f}, {360.f, 110.f});
    Picture(scene, pricePanel, "Coin", "coin", {0.f, 0.5f}, {0.f, 0.f}, {96.f, 96.f});
    Label(scene, pricePanel, "Cost", "0", {1.f, 0.5f}, {0.f, 0.f}, {240.f, 100.f}, 64.f, true, Rgba(art::palette::gold),
          TextAlign::MiddleRight)
        ->GetGameObject()
        ->AddComponent<UIBonusPurchaseAllCost>();
    GameObject* pageRoot = page.root;
    offer->ButtonClicked.Subscribe([pageRoot] { Show(pageRoot, true); });
    ConfirmCancel(scene, page, cardSize, [pageRoot] {
        Show(pageRoot, false);
        const UIManager* ui = UIManager::Instance();
        if (ui) RefuseUnless(ui->LevelsLockedOnCurrentPage == 0, ui->LevelsLockedOnCurrentPage * SaveManager::LevelPrice);
    });
    page.card->FindChild("Confirm")->AddComponent<UIPurchaseBonusPage>();

    scene.CreateObject("PriceFollowsPage")->AddComponent<PriceFollowsPage>()->offer = pageButton;

    // The controller after the buttons, which it gathers when it wakes; the score filler after the controller,
    // so that its first pass follows the lock pass.
    GameObject* controller = scene.CreateObject("UIManager");
    controller->SetActive(false);
    auto* ui = controller->AddComponent<UIManager>();
    ui->levelButtonsHolder = grid;
    ui->purchaseLevelHolderPanel = buyRoot;
    ui->coinDisplay = s.safe->FindChild("Coins")->FindChild("CoinText")->GetComponent<DisplayCoins>();
    ui->pageText = pageText;
    controller->SetActive(true);
    scene.CreateObject("DisplayScores")->AddComponent<DisplayScores>();
}

// ---- Settings ------------------------------------------------------------------------------------------

namespace {
class SignInState : public engine::Component {
public:
    engine::Text* text = nullptr;
    void Update() override {
        const auto& view = LocalServicesView();
        auto* client = engine::Services::GameServices();
        const bool in = view.signedIn ? view.signedIn() : client && client->IsAuthenticated();
        if (text) text->Value = !client ? "None on this device" : in ? "Signed in" : "Signed out";
    }
};
}  // namespace

void BuildSettings(Scene& scene) {
    Screen s = BeginScreen(scene, "Settings", SceneNames::MainMenu, false);
    GameObject* area = Box(scene, s.safe, "Rows", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 1400.f});
    MakeResponsive(area, {{}, {0.f, -40.f}, {-100.f, -300.f}, true}, {{}, {0.f, -60.f}, {-140.f, -260.f}, true});
    auto* grid = area->AddComponent<GridLayout>();
    grid->cell = {900.f, 130.f};
    grid->spacing = {40.f, 26.f};
    grid->maxColumns = 2;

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

    GameObject* services = Box(scene, area, "ServicesRow", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 130.f});
    Label(scene, services, "ServicesCaption", "Game services", {0.f, 0.5f}, {20.f, 24.f}, {440.f, 56.f}, 40.f, true,
          colors::text, TextAlign::MiddleLeft);
    auto* state = Label(scene, services, "State", "", {0.f, 0.5f}, {20.f, -30.f}, {440.f, 56.f}, 36.f, false,
                        colors::caption, TextAlign::MiddleLeft);
    state->GetGameObject()->AddComponent<SignInState>()->text = state;
    GameObject* in = TextButton(scene, services, "SignIn", "Sign in", {1.f, 0.5f}, {-230.f, 0.f}, {215.f, 110.f},
                                Face(art::palette::blue, 0.4f), {}, 34.f);
    auto* signIn = in->AddComponent<SignIn>();
    ButtonOf(in)->OnClick.Subscribe([signIn] { signIn->DoSignIn(); });
    GameObject* out = TextButton(scene, services, "SignOut", "Sign out", {1.f, 0.5f}, {0.f, 0.f}, {215.f, 110.f},
                                 colors::muted, {}, 34.f);
    auto* signOut = out->AddComponent<SignOut>();
    ButtonOf(out)->OnClick.Subscribe([signOut] { signOut->SignOutButton(); });

    GameObject* links = Box(scene, area, "LinksRow", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 130.f});
    GameObject* rate = TextButton(scene, links, "Rate", "Rate the game", {0.f, 0.5f}, {0.f, 0.f}, {430.f, 120.f},
                                  Face(art::palette::gold, 0.5f), {}, 44.f);
    auto* rater = rate->AddComponent<UIRate>();
    rate->AddComponent<CustomButton>()->wasClicked.Subscribe([rater] { rater->Rate(); });
    GameObject* chat = TextButton(scene, links, "Community", "Community", {1.f, 0.5f}, {0.f, 0.f}, {430.f, 120.f},
                                  Face(art::palette::purple, 0.45f), {}, 44.f);
    auto* discord = chat->AddComponent<UIOpenDiscord>();
    chat->AddComponent<CustomButton>()->wasClicked.Subscribe([discord] { discord->OpenLink(); });

    GameObject* folder = Box(scene, area, "DataRow", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 130.f});
    Label(scene, folder, "DataCaption", "Progress is kept in", {0.f, 1.f}, {20.f, 0.f}, {860.f, 50.f}, 34.f, true,
          colors::caption, TextAlign::MiddleLeft);
    std::error_code ec;
    const auto where = std::filesystem::absolute(engine::Platform::PersistentDataPath(), ec);
    Label(scene, folder, "DataFolder", ec ? engine::Platform::PersistentDataPath() : where.lexically_normal().string(),
          {0.f, 0.f}, {20.f, 0.f}, {860.f, 80.f}, 32.f, false, colors::text, TextAlign::UpperLeft);
    PreferButton(s, sound);

    // The confirm panel, after what it covers.
    const glm::vec2 cardSize{900.f, 700.f};
    Modal ads = MakeModal(scene, s.safe, "AdsPanel", "Adverts off?", "No more adverts between levels. Adverts also pay coins.",
                          cardSize);
    toggleAds->adsPanel = ads.root;
    const engine::Ref<UIToggleAds> adsRef(toggleAds);
    GameObject* adsRoot = ads.root;
    ConfirmCancel(scene, ads, cardSize, [adsRef, adsRoot] {
        if (adsRef) adsRef->DisableAds();
        Show(adsRoot, false);
    });
}

// ---- Face shop -----------------------------------------------------------------------------------------

void BuildFaceShop(Scene& scene) {
    Screen s = BeginScreen(scene, "Faces", SceneNames::MainMenu, true);
    GameObject* stage = Box(scene, s.safe, "Stage", {0.5f, 0.5f}, {0.f, 80.f}, {1000.f, 900.f});
    MakeResponsive(stage, {{0.5f, 0.5f}, {0.f, 80.f}, {1000.f, 900.f}}, {{0.5f, 0.5f}, {0.f, 20.f}, {1000.f, 820.f}});
    // The token as it stands on the board: the round purple body under the face.
    auto* token = Panel(scene, stage, "Token", {0.5f, 0.5f}, {0.f, 90.f}, {460.f, 460.f}, glm::vec4(1.f), 230.f);
    token->SpriteImage = engine::Resources::LoadSprite("player/playerPurple");
    if (!token->SpriteImage) token->Color = Rgba(art::palette::purple);
    token->RaycastTarget = true;
    auto* face = Picture(scene, stage, "Face", "", {0.5f, 0.5f}, {0.f, 90.f}, {400.f, 400.f});

    GameObject* shopObject = scene.CreateObject("FaceShop");
    shopObject->SetActive(false);
    auto* shop = shopObject->AddComponent<FaceCustomization>();
    shop->faces = engine::Resources::LoadAtlas("faces");
    shop->faceObject = face;
    const engine::Ref<FaceCustomization> ref(shop);
    // Tapping anywhere on the token shows the next face too.
    token->GetGameObject()->AddComponent<CustomButtonGenerous>()->wasClicked.Subscribe([ref] {
        if (ref) ref->ShiftRight();
    });
    IconButton(scene, stage, "PreviousFace", "arrowLeft", "Previous face", {0.f, 0.5f}, {10.f, 90.f}, {150.f, 150.f},
               colors::muted, [ref] {
                   if (ref) ref->ShiftLeft();
               });
    IconButton(scene, stage, "NextFace", "arrowRight", "Next face", {1.f, 0.5f}, {-10.f, 90.f}, {150.f, 150.f},
               colors::muted, [ref] {
                   if (ref) ref->ShiftRight();
               });

    GameObject* main = TextButton(scene, stage, "FaceButton", "In use", {0.5f, 0.f}, {0.f, 0.f}, {520.f, 150.f},
                                  Face(art::palette::green, 0.3f), [ref] {
                                      if (!ref) return;
                                      ref->UpdateButtonText();  // the panel shows today's balance
                                      ref->ButtonPress();
                                      // Too few coins: the panel stays shut, and the player is told why.
                                      if (ref->buttonState == ButtonState::Purchase && ref->purchasePanel &&
                                          !ref->purchasePanel->ActiveSelf())
                                          ShowNotice("Not enough coins: you need more than " +
                                                         std::to_string(ref->Price(ref->currentFace)) + ", you have " +
                                                         std::to_string(SaveManager::Instance().Coins()),
                                                     3.f);
                                  },
                                  60.f);
    shop->bottomText = main->FindChild("Caption")->GetComponent<engine::Text>();
    GameObject* price = Box(scene, main, "Price", {0.5f, 0.5f}, {0.f, 0.f}, {460.f, 130.f});
    Label(scene, price, "BuyWord", "Buy", {0.f, 0.5f}, {20.f, 0.f}, {150.f, 110.f}, 60.f, true, colors::text,
          TextAlign::MiddleLeft);
    Picture(scene, price, "Coin", "coin", {0.5f, 0.5f}, {40.f, 0.f}, {90.f, 90.f});
    shop->priceText = Label(scene, price, "PriceText", "", {1.f, 0.5f}, {-20.f, 0.f}, {150.f, 110.f}, 60.f, true,
                            Rgba(art::palette::gold), TextAlign::MiddleRight);
    price->SetActive(false);
    shop->priceParent = price;
    PreferButton(s, main);

    const glm::vec2 cardSize{900.f, 720.f};
    Modal buy = MakeModal(scene, s.safe, "FacePurchasePanel", "Buy this face?", "Your coins after buying it:", cardSize);
    shop->purchasePanel = buy.root;
    // One line for the longest balance: "9999 coins - 10 = 9989 left".
    shop->purchasePanelText = Label(scene, buy.card, "Sum", "", {0.5f, 0.5f}, {0.f, -10.f}, {820.f, 110.f}, 46.f, true,
                                    Rgba(art::palette::gold));
    GameObject* buyRoot = buy.root;
    ConfirmCancel(scene, buy, cardSize, [ref, buyRoot] {
        if (ref) ref->PurchaseFace();
        Show(buyRoot, false);
        RefreshCoins();
    });
    shopObject->SetActive(true);
}

// ---- Game services screens -----------------------------------------------------------------------------

namespace {
GameObject* ServicesList(Screen& s) {
    GameObject* area = Box(*s.scene, s.safe, "Rows", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 1400.f});
    MakeResponsive(area, {{}, {0.f, -40.f}, {-100.f, -300.f}, true}, {{}, {0.f, -60.f}, {-140.f, -260.f}, true});
    auto* grid = area->AddComponent<GridLayout>();
    grid->cell = {900.f, 150.f};
    grid->spacing = {40.f, 26.f};
    grid->maxColumns = 2;
    return area;
}
}  // namespace

void BuildAchievements(Scene& scene) {
    Screen s = BeginScreen(scene, "Achievements", SceneNames::MainMenu, false);
    GameObject* area = ServicesList(s);
    struct Row {
        const char* id;
        const char* name;
        int pack;
    };
    const Row rows[] = {{GPGSIds::achievement_easy_pack_complete, "Easy pack complete", 0},
                        {GPGSIds::achievement_medium_pack_complete, "Medium pack complete", 1},
                        {GPGSIds::achievement_hard_pack_complete, "Hard pack complete", 2},
                        {GPGSIds::achievement_bonus_pack_complete, "Bonus pack complete", 3},
                        {GPGSIds::achievement_all_levels_complete, "Every level complete", 4}};
    const auto& view = LocalServicesView();
    for (const Row& r : rows) {
        const bool unlocked = view.isUnlocked && view.isUnlocked(r.id);
        GameObject* row = Panel(scene, area, r.name, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 150.f},
                                unlocked ? Face(PackColor(r.pack), 0.55f) : colors::muted, 40.f)
                              ->GetGameObject();
        Picture(scene, row, "Mark", unlocked ? "trophy" : "lock", {0.f, 0.5f}, {30.f, 0.f}, {110.f, 110.f});
        Label(scene, row, "Name", r.name, {0.f, 0.5f}, {160.f, 0.f}, {560.f, 100.f}, 44.f, true, colors::text,
              TextAlign::MiddleLeft);
        Label(scene, row, "State", unlocked ? "Unlocked" : "Locked", {1.f, 0.5f}, {-30.f, 0.f}, {190.f, 100.f}, 36.f,
              false, unlocked ? Rgba(art::palette::gold) : colors::caption, TextAlign::MiddleRight);
    }
}

void BuildLeaderboards(Scene& scene) {
    Screen s = BeginScreen(scene, "Best totals", SceneNames::MainMenu, false);
    GameObject* area = ServicesList(s);
    struct Row {
        const char* name;
        const char* time;
        const char* moves;
        int pack;
    };
    const Row rows[] = {
        {"Easy", GPGSIds::leaderboard_easy_pack_total_time, GPGSIds::leaderboard_easy_pack_total_moves, 0},
        {"Medium", GPGSIds::leaderboard_medium_pack_total_time, GPGSIds::leaderboard_medium_pack_total_moves, 1},
        {"Hard", GPGSIds::leaderboard_hard_pack_total_time, GPGSIds::leaderboard_hard_pack_total_moves, 2},
        {"Bonus", GPGSIds::leaderboard_bonus_pack_total_time, GPGSIds::leaderboard_bonus_pack_total_moves, 3}};
    const auto& view = LocalServicesView();
    for (const Row& r : rows) {
        const auto time = view.bestScore ? view.bestScore(r.time) : std::nullopt;
        const auto moves = view.bestScore ? view.bestScore(r.moves) : std::nullopt;
        GameObject* row = Panel(scene, area, r.name, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 150.f},
                                Face(PackColor(r.pack), 0.55f), 40.f)
                              ->GetGameObject();
        Picture(scene, row, "Mark", PackMark(r.pack), {0.f, 0.5f}, {30.f, 0.f}, {100.f, 100.f}, Rgba(PackColor(r.pack)));
        Label(scene, row, "Name", r.name, {0.f, 0.5f}, {160.f, 0.f}, {240.f, 100.f}, 50.f, true, colors::text,
              TextAlign::MiddleLeft);
        // A total counts only once every level of the pack is finished: until then the row says so.
        if (!time && !moves) {
            Label(scene, row, "NotYet", "Finish every level of the pack to set its totals", {1.f, 0.5f}, {-30.f, 0.f},
                  {460.f, 120.f}, 34.f, false, colors::text, TextAlign::MiddleRight);
            continue;
        }
        Label(scene, row, "TimeCaption", "TIME", {1.f, 1.f}, {-290.f, -14.f}, {200.f, 50.f}, 28.f, true, colors::caption);
        Label(scene, row, "Time", time ? FormatTime(float(*time) / 1000.f) : "N/A", {1.f, 0.f}, {-290.f, 18.f},
              {220.f, 70.f}, 44.f, true);
        Label(scene, row, "MovesCaption", "MOVES", {1.f, 1.f}, {-40.f, -14.f}, {200.f, 50.f}, 28.f, true, colors::caption);
        Label(scene, row, "Moves", moves ? std::to_string(*moves) : "N/A", {1.f, 0.f}, {-40.f, 18.f}, {200.f, 70.f},
              44.f, true);
    }
}

// ---- The play screen's menu parts ----------------------------------------------------------------------

void AddPlayMenuParts(Scene& scene, LevelCompleteHandler* completion) {
    GameObject* canvas = nullptr;
    GameObject* pausePanel = nullptr;
    for (GameObject* o : scene.Objects()) {
        if (o->Name == "Canvas" && !canvas) canvas = o;
        if (o->Name == "PausePanel") pausePanel = o;
    }
    if (!canvas) return;
    // The picture buttons' names, as a screen reader (and a script) asks for them.
    for (GameObject* o : scene.Objects()) {
        auto* b = o->GetComponent<engine::Button>();
        if (!b || !b->Label.empty()) continue;
        if (o->Name == "UndoButton") b->Label = "Undo";
        if (o->Name == "ResetButton") b->Label = "Reset";
        if (o->Name == "PauseButton") b->Label = "Pause";
    }
    // The completion panel's present can be opened from the keyboard as well.
    for (GameObject* o : scene.Objects())
        if (o->Name == "Present" && o->GetComponent<Present>() && !o->GetComponent<engine::Button>())
            o->AddComponent<engine::Button>()->Label = "Open present";
    // A run that opens a level directly never saw the menu: the start-up objects come with the play screen.
    if (!Initialization::Ran()) {
        GameObject* init = scene.CreateObject("Initialization");
        init->SetActive(false);
        init->AddComponent<Initialization>()->advertGameId = AdvertGameId();
        init->SetActive(true);
    }
    if (!PlayGames::Started()) scene.CreateObject("PlayGames")->AddComponent<PlayGames>();

    // The tutorial card of the first Easy level, on a canvas of its own so that the board's fit around the
    // play screen's labels does not make room for it: in the bottom band on a phone, in the left margin on a
    // wide window (between the coin count and the undo button).
    GameObject* tutorialCanvas = scene.CreateObject("TutorialCanvas");
    auto* tutorialLayer = tutorialCanvas->AddComponent<engine::Canvas>();
    tutorialLayer->SortingOrder = 5;
    tutorialLayer->InSafeArea = true;
    // On a phone it stands in the bottom band between the undo and reset buttons, under the hint (which a new
    // player may want before the first move), in the room the band already has: the board does not move
    // when the card goes.
    auto* card = Panel(scene, tutorialCanvas, "Tutorial", {0.5f, 0.f}, {0.f, 20.f}, {420.f, 215.f}, colors::card, 40.f);
    MakeResponsive(card->GetGameObject(), {{0.5f, 0.f}, {0.f, 20.f}, {420.f, 215.f}},
                {{0.f, 0.5f}, {40.f, -170.f}, {420.f, 330.f}});
    auto* words = Label(scene, card->GetGameObject(), "Words", "", {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 180.f}, 34.f,
                        false, colors::text);
    words->GetGameObject()->AddComponent<InputWording>()->words = {
        "Press beside the token to move it. Reach the star to finish.",
        "Move with the arrow keys, or click beside the token. Reach the star to finish.",
        "Move with the d-pad or the left stick. Reach the star to finish."};
    words->GetGameObject()->GetComponent<engine::RectTransform>()->Stretch();
    words->GetGameObject()->GetComponent<engine::RectTransform>()->SizeDelta = {-40.f, -24.f};
    card->GetGameObject()->AddComponent<UITutorial>();
    // It covers the level title for the moment it shows; a press on it is not one beside the token.
    card->RaycastTarget = true;
    // On a phone the card lies under the board: the board makes room for it until the first move hides it.
    if (auto* fit = scene.FindObjectOfType<CameraResize>(true)) fit->portraitHud.push_back(tutorialCanvas);

    PauseGame* pause = scene.FindObjectOfType<PauseGame>(true);
    const engine::Ref<PauseGame> pauseRef(pause);
    auto togglePause = [pauseRef] {
        PauseGame* p = pauseRef.Get();
        if (!p) return;
        if (GameManager::Instance() && GameManager::Instance()->Paused)
            p->DoUnpauseGame();
        else
            p->DoPauseGame();
    };
    GameObject* resume = nullptr;
    if (pausePanel) {
        // A finger high each, with a clear gap between them.
        resume = TextButton(scene, pausePanel, "Resume", "Resume", {0.5f, 0.5f}, {0.f, -100.f}, {520.f, 120.f},
                            Face(art::palette::green, 0.3f), [pauseRef] {
                                if (auto* p = pauseRef.Get()) p->DoUnpauseGame();
                            },
                            46.f);
        TextButton(scene, pausePanel, "LevelChoice", "Level choice", {0.5f, 0.5f}, {0.f, -250.f}, {520.f, 120.f},
                   colors::muted, [] { GameManager::RequestSceneChange.Invoke(LevelSelectScene()); }, 46.f);
        TextButton(scene, pausePanel, "MainMenuButton", "Main menu", {0.5f, 0.5f}, {0.f, -400.f}, {520.f, 120.f},
                   colors::muted, [] { GameManager::RequestSceneChange.Invoke(SceneNames::MainMenu); }, 46.f);
    }

    // The pause panel shows this level's best so far, between its title and its buttons.
    if (pausePanel) {
        Label(scene, pausePanel, "BestCaption", "BEST", {0.5f, 0.5f}, {0.f, 115.f}, {400.f, 50.f}, 32.f, true,
              colors::caption);
        Label(scene, pausePanel, "BestMovesCaption", "MOVES", {0.5f, 0.5f}, {-130.f, 78.f}, {240.f, 44.f}, 28.f, true,
              colors::caption);
        Label(scene, pausePanel, "BestMoves", "", {0.5f, 0.5f}, {-130.f, 22.f}, {240.f, 64.f}, 48.f, true)
            ->GetGameObject()
            ->AddComponent<PreviousTurns>();
        Label(scene, pausePanel, "BestTimeCaption", "TIME", {0.5f, 0.5f}, {130.f, 78.f}, {240.f, 44.f}, 28.f, true,
              colors::caption);
        Label(scene, pausePanel, "BestTime", "", {0.5f, 0.5f}, {130.f, 22.f}, {240.f, 64.f}, 48.f, true)
            ->GetGameObject()
            ->AddComponent<PreviousTime>();
    }

    // Keys drive the panels only; over the board the arrows move the token.
    const engine::Ref<LevelCompleteHandler> handler(completion);
    auto* focus = canvas->AddComponent<FocusNavigation>();
    focus->activeWhen = [handler] {
        const GameManager* game = GameManager::Instance();
        const LevelCompleteHandler* h = handler.Get();
        return (game && game->Paused) || (h && h->panel && h->panel->ActiveInHierarchy());
    };
    const engine::Ref<engine::Button> resumeButton(ButtonOf(resume));
    focus->defaultButton = [handler, resumeButton]() -> engine::Button* {
        const GameManager* game = GameManager::Instance();
        if (game && game->Paused) return resumeButton.Get();
        const LevelCompleteHandler* h = handler.Get();
        if (!h || !h->panel) return nullptr;
        return ButtonOf(Descendant(h->panel, "ContinueButton"));
    };

    Player* player = scene.FindObjectOfType<Player>(true);
    const engine::Ref<Player> token(player);
    auto* pad = canvas->AddComponent<GamepadPlayControls>();
    // Only while playing: over the pause or completion panel the buttons belong to the panel.
    auto playing = [] {
        const GameManager* game = GameManager::Instance();
        return game && !game->Paused;
    };
    pad->undo = [token, playing] {
        if (auto* p = token.Get(); p && playing()) p->UndoOneMove();
    };
    pad->reset = [token, playing] {
        if (auto* p = token.Get(); p && playing()) p->ResetButton();
    };
    pad->pause = togglePause;
}

void ShowPlaceholderAdvert() {
    Scene& scene = engine::ActiveScene();
    GameObject* canvasObject = scene.CreateObject("AdvertCanvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SortingOrder = 50;
    canvas->FitWhole = true;
    canvas->InSafeArea = true;
    auto* shade = canvasObject->AddComponent<engine::Image>();
    shade->Color = {0.f, 0.f, 0.f, 0.8f};
    shade->RaycastTarget = true;
    canvasObject->AddComponent<engine::RectTransform>()->Stretch();
    GameObject* card =
        Panel(scene, canvasObject, "AdvertCard", {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 900.f}, Face(art::palette::gold, 0.6f), 48.f)
            ->GetGameObject();
    card->GetComponent<engine::Image>()->RaycastTarget = true;
    Label(scene, card, "AdvertTitle", "Advert", {0.5f, 1.f}, {0.f, -60.f}, {760.f, 120.f}, 80.f, true);
    Label(scene, card, "AdvertBody", "A test advert: this card stands where an advert shows between levels.",
          {0.5f, 1.f}, {0.f, -220.f}, {740.f, 300.f}, 46.f, false, colors::text, TextAlign::UpperCenter);
    GameObject* close = TextButton(scene, card, "CloseAdvert", "Close", {0.5f, 0.f}, {0.f, 70.f}, {460.f, 140.f},
                                   colors::muted, [canvasObject] { engine::ActiveScene().Destroy(canvasObject); });
    ButtonOf(close)->Label = "Close advert";
    MarkBack(close);
}

void RegisterMenuScenes() {
    PresentOfferedThisRun() = false;
    engine::SceneManager::Register(SceneNames::MainMenu, BuildMainMenu);
    engine::SceneManager::Register(SceneNames::MobilePackSelect, BuildPackSelect);
    engine::SceneManager::Register(SceneNames::DesktopPackSelect, BuildPackSelect);
    engine::SceneManager::Register(SceneNames::MobileLevelSelect, BuildLevelSelect);
    engine::SceneManager::Register(SceneNames::DesktopLevelSelect, BuildLevelSelect);
    engine::SceneManager::Register(SceneNames::Settings, BuildSettings);
    engine::SceneManager::Register(SceneNames::Faces, BuildFaceShop);
    engine::SceneManager::Register(SceneNames::Achievements, BuildAchievements);
    engine::SceneManager::Register(SceneNames::Leaderboards, BuildLeaderboards);
}

}  // namespace quorvel::content
