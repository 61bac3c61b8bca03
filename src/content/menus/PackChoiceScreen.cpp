// The pack choice ("MobilePackSelect", "DesktopPackSelect"): a card for each pack with its totals and locks.
#include <string>
#include <vector>

#include "content/MenuScenes.h"
#include "content/Palette.h"
#include "content/menus/MenuScreen.h"
#include "game/core/LevelNameData.h"
#include "game/core/SceneNames.h"
#include "game/ui/ScoreDisplays.h"
#include "game/ui/UIManager.h"
#include "game/weekly/WeeklyLevelMetadataReader.h"

namespace quorvel::content {

using namespace ui;
using engine::TextAlign;

namespace {

// One pack's card: its mark, name and blurb, its totals and how many levels are done, and for Medium and Hard
// the lock that shows until the pack before is finished. Null for a Weekly pack this build cannot fill.
GameObject* PackCard(Scene& scene, GameObject* area, LevelPack pack, bool weeklyNotSetUp) {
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
    // A little smaller than the totals beside it, so "Bought with coins" never runs into them on a narrow
    // card.
    Label(scene, text, "Blurb", blurb, {0.f, 0.5f}, {210.f, -45.f}, {notSetUp ? 610.f : 300.f, 60.f}, 32.f,
          false, colors::caption, TextAlign::MiddleLeft);
    if (notSetUp) {
        card->SetActive(true);
        return nullptr;  // no levels, so no totals, and nothing to choose
    }
    // The pack's total best time and moves over its completed levels, each under a word saying which.
    Label(scene, text, "TotalTimeCaption", "TIME", {1.f, 0.5f}, {-190.f, -22.f}, {170.f, 34.f}, 24.f, true,
          colors::caption, TextAlign::MiddleRight);
    Label(scene, text, "TotalTime", "", {1.f, 0.5f}, {-190.f, -62.f}, {170.f, 50.f}, 36.f, false,
          colors::text, TextAlign::MiddleRight)
        ->GetGameObject()
        ->AddComponent<UITotalPackTime>()
        ->pack = pack;
    Label(scene, text, "TotalMovesCaption", "MOVES", {1.f, 0.5f}, {-40.f, -22.f}, {130.f, 34.f}, 24.f, true,
          colors::caption, TextAlign::MiddleRight);
    Label(scene, text, "TotalMoves", "", {1.f, 0.5f}, {-40.f, -62.f}, {130.f, 50.f}, 36.f, false,
          colors::text, TextAlign::MiddleRight)
        ->GetGameObject()
        ->AddComponent<UITotalPackTurns>()
        ->pack = pack;
    auto* count = Label(scene, text, "Done", "", {1.f, 0.5f}, {-40.f, 45.f}, {220.f, 80.f}, 52.f, true,
                        colors::text, TextAlign::MiddleRight);
    count->GetGameObject()->AddComponent<UINLevelsComplete>()->pack = pack;
    if (selector) selector->packText = text;

    if (pack == LevelPack::Medium || pack == LevelPack::Hard) {
        GameObject* lock = Box(scene, card, "Locked", {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f});
        lock->GetComponent<engine::RectTransform>()->Stretch();
        Label(scene, lock, "Name", name, {0.f, 0.5f}, {210.f, 30.f}, {420.f, 90.f}, 66.f, true,
              colors::caption, TextAlign::MiddleLeft);
        Label(scene, lock, "Why",
              pack == LevelPack::Medium ? "Finish every Easy level" : "Finish every Medium level",
              {0.f, 0.5f}, {210.f, -45.f}, {610.f, 60.f}, 38.f, false, colors::caption,
              TextAlign::MiddleLeft);
        Picture(scene, lock, "Lock", "lock", {1.f, 0.5f}, {-40.f, 30.f}, {100.f, 100.f});
        lock->SetActive(false);
        selector->lockImage = lock;
    }
    card->SetActive(true);
    return card;
}

}  // namespace

void BuildPackSelect(Scene& scene) {
    Screen s = BeginScreen(scene, "Packs", SceneNames::MainMenu, true);
    GameObject* area = Box(scene, s.safe, "Packs", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 1400.f});
    MakeResponsive(area, {{}, {0.f, -60.f}, {-100.f, -420.f}, true},
                   {{}, {0.f, -70.f}, {-160.f, -300.f}, true});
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
        GameObject* card = PackCard(scene, area, pack, weeklyNotSetUp);
        if (!first) first = card;
    }
    PreferButton(s, first);
}

}  // namespace quorvel::content
