// The menu screens' common ground: the screen frame, the coin balance and the confirm and cancel pair.
#include "content/menus/MenuScreen.h"

#include "content/MenuScenes.h"
#include "content/Palette.h"
#include "content/SceneDressing.h"
#include "content/Sounds.h"
#include "engine/Render.h"
#include "game/core/SceneNames.h"
#include "game/flow/Initialization.h"
#include "game/flow/LevelManager.h"
#include "game/fx/ResizeToSafeArea.h"
#include "game/save/DisplayCoins.h"
#include "game/save/Settings.h"
#include "game/ui/FocusNavigation.h"
#include "game/ui/MenuWidgets.h"

namespace quorvel::content {

using namespace ui;

const char* LevelSelectScene() {
    return LevelManager::UseMobileScenes() ? SceneNames::MobileLevelSelect : SceneNames::DesktopLevelSelect;
}
const char* PackSelectScene() {
    return LevelManager::UseMobileScenes() ? SceneNames::MobilePackSelect : SceneNames::DesktopPackSelect;
}

GameObject* CoinCounter(Scene& scene, GameObject* parent, glm::vec2 anchor, glm::vec2 position) {
    GameObject* o = Box(scene, parent, "Coins", anchor, position, {300.f, 110.f});
    Picture(scene, o, "CoinIcon", "coin", {0.f, 0.5f}, {0.f, 0.f}, {96.f, 96.f});
    auto* text = Label(scene, o, "CoinText", "", {1.f, 0.5f}, {0.f, 0.f}, {196.f, 100.f}, 60.f, true,
                       Rgba(art::palette::gold), engine::TextAlign::MiddleRight);
    text->GetGameObject()->AddComponent<DisplayCoins>();
    return o;
}

void ConfirmCancel(Scene& scene, const Modal& m, glm::vec2 cardSize, std::function<void()> confirm,
                   std::function<void()> cancel) {
    const float w = (cardSize.x - 140.f) * 0.5f;
    GameObject* root = m.root;
    GameObject* no = TextButton(scene, m.card, "Cancel", "Cancel", {0.5f, 0.f}, {-(w * 0.5f + 20.f), 60.f},
                                {w, 140.f}, colors::muted, [root, cancel] {
                                    if (cancel) cancel();
                                    Show(root, false);
                                });
    no->AddComponent<UIDisablePanelWrapper>()->toDisable = root;
    MarkBack(no);
    TextButton(scene, m.card, "Confirm", "Confirm", {0.5f, 0.f}, {w * 0.5f + 20.f, 60.f}, {w, 140.f},
               Face(art::palette::green, 0.35f), std::move(confirm));
}

GameObject* RowList(Screen& s, float rowHeight) {
    GameObject* area = Box(*s.scene, s.safe, "Rows", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 1400.f});
    MakeResponsive(area, {{}, {0.f, -40.f}, {-100.f, -300.f}, true},
                   {{}, {0.f, -60.f}, {-140.f, -260.f}, true});
    auto* grid = area->AddComponent<GridLayout>();
    grid->cell = {900.f, rowHeight};
    grid->spacing = {40.f, 26.f};
    grid->maxColumns = 2;
    return area;
}

void AddInitialization(Scene& scene) {
    GameObject* init = scene.CreateObject("Initialization");
    init->SetActive(false);
    init->AddComponent<Initialization>()->advertGameId = AdvertGameId();
    init->SetActive(true);
}

void PreferButton(Screen& s, GameObject* preferred) {
    const engine::Ref<engine::Button> ref(ButtonOf(preferred));
    s.focus->defaultButton = [ref] { return ref.Get(); };
}

namespace {
GameObject* AddShapes(Scene& scene) {
    GameObject* holder = AddBackgroundShapes(scene, 14, 0.08f);
    if (Settings::BackgroundShapesDisabled()) holder->SetActive(false);
    return holder;
}
}  // namespace

Screen BeginScreen(Scene& scene, const std::string& title, const std::string& backScene, bool coins) {
    Screen s;
    s.scene = &scene;
    GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->Tag = "MainCamera";
    cameraObject->GetTransform().LocalPosition = {0.f, 0.f, -2.f};
    cameraObject->AddComponent<engine::Camera>();
    GameObject* light = scene.CreateObject("Directional Light");
    light->AddComponent<engine::Light>()->Intensity = 0.8f;
    s.shapes = AddShapes(scene);

    AddAudioManager(scene, true);
    AddSongPlayer(scene);

    s.canvas = scene.CreateObject("Canvas");
    s.canvas->AddComponent<engine::Canvas>();
    s.canvas->AddComponent<MenuScaler>();
    s.safe = scene.CreateObject("SafeArea", s.canvas);
    auto* safeRect = s.safe->AddComponent<engine::RectTransform>();
    safeRect->Stretch();
    auto* fit = s.safe->AddComponent<ResizeToSafeArea>();
    fit->safeAreaTransform = safeRect;
    fit->ApplySafeArea();
    s.focus = s.canvas->AddComponent<FocusNavigation>();

    if (!title.empty())
        s.title = Label(scene, s.safe, "Title", title, {0.5f, 1.f}, {0.f, -40.f}, {620.f, 120.f}, 72.f, true);
    if (!backScene.empty()) {
        GameObject* back = IconButton(scene, s.safe, "BackButton", "arrowLeft", "Back", {0.f, 1.f},
                                      {40.f, -40.f}, {120.f, 120.f}, colors::muted);
        auto* change = back->AddComponent<ChangeScene>();
        back->GetComponent<engine::Button>()->OnClick.Subscribe(
            [change, backScene] { change->Change_Scene(backScene); });
        MarkBack(back);
    }
    if (coins) CoinCounter(scene, s.safe, {1.f, 1.f}, {-40.f, -45.f});
    return s;
}

}  // namespace quorvel::content
