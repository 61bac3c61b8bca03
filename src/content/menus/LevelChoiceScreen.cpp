// The level choice ("MobileLevelSelect", "DesktopLevelSelect"): a page of level buttons with their scores and
// locks, the page arrows, and the purchase of a level or of a Bonus page.
#include <string>
#include <utility>

#include "content/MenuScenes.h"
#include "content/Notice.h"
#include "content/Palette.h"
#include "content/menus/MenuScreen.h"
#include "game/core/LevelNameData.h"
#include "game/flow/LevelManager.h"
#include "game/save/DisplayCoins.h"
#include "game/save/SaveManager.h"
#include "game/ui/LevelChoiceParts.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/ScoreDisplays.h"
#include "game/ui/UIManager.h"

namespace quorvel::content {

using namespace ui;
using engine::TextAlign;

namespace {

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
    Label(scene, scores, "MovesCaption", "MOVES", {0.f, 1.f}, {8.f, 0.f}, {130.f, 60.f}, 30.f, true,
          colors::caption, TextAlign::MiddleLeft);
    Label(scene, scores, "Turns", "", {1.f, 1.f}, {-8.f, 0.f}, {130.f, 60.f}, 38.f, true, colors::text,
          TextAlign::MiddleRight)
        ->GetGameObject()
        ->Tag = "Turns";
    Label(scene, scores, "TimeCaption", "TIME", {0.f, 0.f}, {8.f, 4.f}, {100.f, 60.f}, 30.f, true,
          colors::caption, TextAlign::MiddleLeft);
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

    GameObject* mark =
        Picture(scene, root, "New", "newIcon", {1.f, 1.f}, {14.f, 14.f}, {90.f, 90.f})->GetGameObject();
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

// The pack's name as the title, and under it the name of the level under the pointer.
void AddTitles(Scene& scene, Screen& s, LevelPack pack) {
    auto* packTitle =
        Label(scene, s.safe, "PackName", "", {0.5f, 1.f}, {0.f, -40.f}, {560.f, 120.f}, 72.f, true);
    packTitle->GetGameObject()->AddComponent<UIPackDisplay>();
    auto* levelName = Label(scene, s.safe, "LevelName", LevelPackName(pack), {0.5f, 1.f}, {0.f, -160.f},
                            {900.f, 80.f}, 48.f, false, colors::caption);
    levelName->GetGameObject()->Tag = "LevelName";
    auto* once = levelName->GetGameObject()->AddComponent<NameUnlessTitle>();
    once->text = levelName;
    once->title = packTitle;
    once->Awake();
}

// The page of level buttons in the pack's colour; the first one is what Return presses.
GameObject* AddLevelGrid(Scene& scene, Screen& s, LevelPack pack) {
    GameObject* grid = Box(scene, s.safe, "LevelButtons", {0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 1300.f});
    MakeResponsive(grid, {{}, {0.f, 10.f}, {-80.f, -620.f}, true},
                   {{}, {0.f, -20.f}, {-440.f, -480.f}, true});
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
    return grid;
}

// Page arrows and counter: under the grid on a phone, beside it on a wide window. Returns the counter.
engine::Text* AddPager(Scene& scene, Screen& s) {
    GameObject* pager = Box(scene, s.safe, "Pager", {0.5f, 0.f}, {0.f, 50.f}, {700.f, 140.f});
    MakeResponsive(pager, {{0.5f, 0.f}, {0.f, 50.f}, {700.f, 140.f}}, {{}, {0.f, 0.f}, {0.f, 0.f}, true});
    auto* shifter = pager->AddComponent<ShiftTextByAmount>();
    const engine::Ref<ShiftTextByAmount> shift(shifter);
    GameObject* previous = IconButton(scene, pager, "PreviousPage", "arrowLeft", "Previous page", {0.f, 0.5f},
                                      {0.f, 0.f}, {140.f, 140.f}, colors::muted, [shift] {
                                          if (shift) shift->ShiftLevels(-UIManager::LevelsPerPage);
                                      });
    MakeResponsive(previous, {{0.f, 0.5f}, {0.f, 0.f}, {140.f, 140.f}},
                   {{0.f, 0.5f}, {40.f, -20.f}, {150.f, 150.f}});
    GameObject* next = IconButton(scene, pager, "NextPage", "arrowRight", "Next page", {1.f, 0.5f},
                                  {0.f, 0.f}, {140.f, 140.f}, colors::muted, [shift] {
                                      if (shift) shift->ShiftLevels(UIManager::LevelsPerPage);
                                  });
    MakeResponsive(next, {{1.f, 0.5f}, {0.f, 0.f}, {140.f, 140.f}},
                   {{1.f, 0.5f}, {-40.f, -20.f}, {150.f, 150.f}});
    for (auto [arrow, amount] :
         {std::pair{previous, -UIManager::LevelsPerPage}, std::pair{next, UIManager::LevelsPerPage}}) {
        auto* look = arrow->AddComponent<ArrowLook>();
        look->shift = shift;
        look->amount = amount;
        look->face = arrow->GetComponent<engine::Image>();
        look->icon = arrow->FindChild("Icon")->GetComponent<engine::Image>();
        look->Awake();
    }
    auto* pageText =
        Label(scene, pager, "PageText", "1/1", {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 110.f}, 60.f, true);
    MakeResponsive(pageText->GetGameObject(), {{0.5f, 0.5f}, {0.f, 0.f}, {300.f, 110.f}},
                   {{0.5f, 0.f}, {0.f, 50.f}, {300.f, 110.f}});
    return pageText;
}

// The offer to buy the whole shown Bonus page, with its price.
UIBonusPurchasePage* AddPageOffer(Scene& scene, Screen& s) {
    GameObject* pageButton = TextButton(scene, s.safe, "BuyPage", "Buy page", {0.5f, 0.f}, {0.f, 220.f},
                                        {520.f, 120.f}, Face(art::palette::purple, 0.3f), {}, 46.f);
    if (auto* caption = pageButton->FindChild("Caption")) {
        auto* rt = caption->GetComponent<engine::RectTransform>();
        rt->SizeDelta = {-220.f, 0.f};
        rt->AnchoredPosition = {-90.f, 0.f};
    }
    Picture(scene, pageButton, "Coin", "coin", {1.f, 0.5f}, {-140.f, 0.f}, {64.f, 64.f});
    Label(scene, pageButton, "Cost", "0", {1.f, 0.5f}, {-24.f, 0.f}, {110.f, 90.f}, 46.f, true,
          Rgba(art::palette::gold), TextAlign::MiddleRight)
        ->GetGameObject()
        ->AddComponent<UIBonusPurchaseAllCost>();
    ButtonOf(pageButton)->Label = "Buy page";
    auto* offer = pageButton->AddComponent<UIBonusPurchasePage>();
    MakeResponsive(pageButton, {{0.5f, 0.f}, {0.f, 220.f}, {520.f, 120.f}},
                   {{1.f, 0.f}, {-40.f, 45.f}, {520.f, 120.f}});
    return offer;
}

// The single-level and the Bonus page purchase panels (after what they cover: the later object wins a press).
// Returns the single-level one's root.
GameObject* AddPurchasePanels(Scene& scene, Screen& s, UIBonusPurchasePage* offer) {
    const glm::vec2 cardSize{900.f, 700.f};
    Modal buy =
        MakeModal(scene, s.safe, "PurchasePanel", "Buy level", "Unlock this level for 5 coins?", cardSize);
    CoinCounter(scene, buy.card, {0.5f, 0.5f}, {0.f, -20.f});
    buy.root->AddComponent<BuyLevelWords>()->body = buy.body;
    GameObject* buyRoot = buy.root;
    ConfirmCancel(scene, buy, cardSize, {});
    buy.card->FindChild("Confirm")->AddComponent<UIPurchaseWrapper>()->afterPurchase = [] {
        const UIManager* manager = UIManager::Instance();
        RefuseUnless(!manager || !SaveManager::Instance().IsLocked(manager->LevelBeingPurchasedIndex,
                                                                   LevelManager::Instance().Pack),
                     SaveManager::LevelPrice);
    };

    // The bonus page purchase: offered only in the Bonus pack.
    Modal page = MakeModal(scene, s.safe, "BonusPagePanel", "Buy page",
                           "Unlock every locked level on this page?", cardSize);
    GameObject* pricePanel = Box(scene, page.card, "Price", {0.5f, 0.5f}, {0.f, -20.f}, {360.f, 110.f});
    Picture(scene, pricePanel, "Coin", "coin", {0.f, 0.5f}, {0.f, 0.f}, {96.f, 96.f});
    Label(scene, pricePanel, "Cost", "0", {1.f, 0.5f}, {0.f, 0.f}, {240.f, 100.f}, 64.f, true,
          Rgba(art::palette::gold), TextAlign::MiddleRight)
        ->GetGameObject()
        ->AddComponent<UIBonusPurchaseAllCost>();
    GameObject* pageRoot = page.root;
    offer->ButtonClicked.Subscribe([pageRoot] { Show(pageRoot, true); });
    ConfirmCancel(scene, page, cardSize, [pageRoot] {
        Show(pageRoot, false);
        const UIManager* manager = UIManager::Instance();
        if (manager)
            RefuseUnless(manager->LevelsLockedOnCurrentPage == 0,
                         manager->LevelsLockedOnCurrentPage * SaveManager::LevelPrice);
    });
    page.card->FindChild("Confirm")->AddComponent<UIPurchaseBonusPage>();

    scene.CreateObject("PriceFollowsPage")->AddComponent<PriceFollowsPage>()->offer = offer->GetGameObject();
    return buyRoot;
}

}  // namespace

void BuildLevelSelect(Scene& scene) {
    const LevelPack pack = LevelManager::Instance().Pack;
    Screen s = BeginScreen(scene, "", PackSelectScene(), true);
    AddTitles(scene, s, pack);
    GameObject* grid = AddLevelGrid(scene, s, pack);
    engine::Text* pageText = AddPager(scene, s);
    UIBonusPurchasePage* offer = AddPageOffer(scene, s);
    GameObject* buyRoot = AddPurchasePanels(scene, s, offer);

    // The controller after the buttons, which it gathers when it wakes; the score filler after the
    // controller, so that its first pass follows the lock pass.
    GameObject* controller = scene.CreateObject("UIManager");
    controller->SetActive(false);
    auto* manager = controller->AddComponent<UIManager>();
    manager->levelButtonsHolder = grid;
    manager->purchaseLevelHolderPanel = buyRoot;
    manager->coinDisplay = s.safe->FindChild("Coins")->FindChild("CoinText")->GetComponent<DisplayCoins>();
    manager->pageText = pageText;
    controller->SetActive(true);
    scene.CreateObject("DisplayScores")->AddComponent<DisplayScores>();
}

}  // namespace quorvel::content
