// The editor scene run headless: painting, erasing, picking, links and their lines, saving, listing,
// loading, resizing, undo and redo, Verify and the test run, each through the real components.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EditorFixture.h"
#include "content/EditorScene.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "game/board/TouchTile.h"
#include "game/editor/EditorExit.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorPaintTiles.h"
#include "game/editor/EditorTools.h"
#include "game/editor/EditorWidgets.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;
using engine::Input;

constexpr int kNormal = int(TileID::normal), kWall = int(TileID::wall), kKey = int(TileID::key),
              kTeleporter = int(TileID::teleporter), kTouch = int(TileID::touchBlue), kGoal = int(TileID::goal);

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(EditorScene, OpensOnDefaultWithAPaletteOfEveryKindButFloor) {
    EXPECT_EQ(Level().CurrentLevel.name, "Default");
    EXPECT_EQ(painter->selectedTile, kWall);
    EXPECT_EQ(painter->selectedTileText->Value, "Selected Tile: \nwall");
    auto* palette = Find<AllTileDisplay>();
    ASSERT_NE(palette, nullptr);
    const auto& entries = palette->tileContainer->Children();
    ASSERT_EQ(entries.size(), size_t(TileCount - 1));
    EXPECT_EQ(entries[0]->Name, "playerSpawn");
    EXPECT_EQ(entries[1]->Name, "wall");
    EXPECT_EQ(AllTileDisplay::EntryPosition(5), glm::vec2(-175.f, 925.f));
    // A press on an entry selects its kind.
    entries[2]->GetComponent<SelectTile>()->OnPointerClick();
    EXPECT_EQ(painter->selectedTile, kKey);
    EXPECT_EQ(painter->selectedTileText->Value, "Selected Tile: \nkey");
}

TEST_F(EditorScene, PointerMapsToCellsAndTheReadout) {
    Input::SetMousePosition(Screen(3, 5));
    harness.Frame();
    EXPECT_EQ(painter->gridX, 3);
    EXPECT_EQ(painter->gridY, 5);
    EXPECT_EQ(painter->textRef->Value, "(3.0, 5.0)");
    // Half a cell left of the board still reads as column 0 (truncation toward zero).
    const glm::vec3 c = painter->CellCentre(0 + 2 * W(), 0.f);
    int x = -9, y = -9;
    painter->GridOf({c.x - Level().TileScale(), c.y, 0.f}, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 2);
}

TEST_F(EditorScene, WallsPaintAlongADragAndTriggersOnlyOnThePressUnlessSmooth) {
    Stroke(0, {{1, 3}, {2, 3}, {3, 3}});
    EXPECT_EQ(CellValue(1, 3), kWall);
    EXPECT_EQ(CellValue(2, 3), kWall);
    EXPECT_EQ(CellValue(3, 3), kWall);

    Select(kKey);
    Stroke(0, {{1, 5}, {2, 5}, {3, 5}});
    EXPECT_EQ(CellValue(1, 5), kKey);
    EXPECT_EQ(CellValue(2, 5), kNormal);
    EXPECT_NE(ObjectAt(1, 5), nullptr);

    harness.TapKey(engine::Key::S);
    EXPECT_TRUE(painter->smoothPaint);
    Stroke(0, {{1, 6}, {2, 6}, {3, 6}});
    EXPECT_EQ(CellValue(2, 6), kKey);
    EXPECT_EQ(CellValue(3, 6), kKey);

    // A wall over a key erases the key's object first.
    Select(kWall);
    engine::GameObject* key = ObjectAt(1, 5);
    Click(1, 5);
    EXPECT_EQ(CellValue(1, 5), kWall);
    EXPECT_EQ(ObjectAt(1, 5), nullptr);
    EXPECT_TRUE(key == nullptr || !Level().Triggers.count(1 + 5 * W()));
}

TEST_F(EditorScene, ErasingAndPicking) {
    Select(kTouch);
    Click(2, 2);
    ASSERT_EQ(Level().TouchSolutionNTiles(), 1);
    Select(kWall);
    Click(4, 4);
    Stroke(1, {{1, 1}, {2, 2}, {4, 4}});  // floor, touch tile, wall
    EXPECT_EQ(CellValue(2, 2), kNormal);
    EXPECT_EQ(CellValue(4, 4), kNormal);
    EXPECT_EQ(Level().TouchSolutionNTiles(), 0);
    EXPECT_EQ(ObjectAt(2, 2), nullptr);
    Stroke(1, {{-3, 2}});  // off the board: nothing
    EXPECT_EQ(CellValue(0, 2), kWall);

    // Middle button: the kind under the pointer.
    Input::SetMousePosition(Screen(3, 1));
    Input::SetMouseButton(2, true);
    harness.Frame();
    Input::SetMouseButton(2, false);
    harness.Frame();
    EXPECT_EQ(painter->selectedTile, int(TileID::playerSpawn));
}

TEST_F(EditorScene, APressOnAButtonInFrontOfTheBoardPaintsNothing) {
    // Move the Redo button over cell (3, 5): pressing there works the button, not the brush.
    engine::GameObject* redo = engine::ActiveScene().Find("RedoButton");
    ASSERT_NE(redo, nullptr);
    const glm::vec2 at = Screen(3, 5);
    auto* rt = redo->GetComponent<engine::RectTransform>();
    const float scale = rt->GetCanvas()->ScaleFactor();
    rt->AnchorMin = rt->AnchorMax = {0.5f, 0.5f};
    rt->AnchoredPosition = {(at.x - 800.f) / scale, (at.y - 450.f) / scale};
    harness.Frame();
    ASSERT_NE(engine::TopmostUIAt(at), nullptr);
    Click(3, 5);
    EXPECT_EQ(CellValue(3, 5), kNormal);
    Click(5, 5);  // clear of the button the brush paints
    EXPECT_EQ(CellValue(5, 5), kWall);
}

TEST_F(EditorScene, TeleporterLinksTheirLinesAndCancelling) {
    Select(kTeleporter);
    Click(1, 2);  // A
    Click(5, 2);  // B
    Click(1, 8);  // C
    const float a = float(1 + 2 * W()), b = float(5 + 2 * W()), c = float(1 + 8 * W());
    ASSERT_EQ(Links(), 0u);
    Click(1, 2);
    EXPECT_TRUE(painter->addingConnection);
    Click(1, 2);  // the same teleporter again: still open
    EXPECT_TRUE(painter->addingConnection);
    Click(5, 2);
    ASSERT_EQ(Links(), 1u);
    EXPECT_EQ((*Level().TeleporterConnections())[0], (Vector2f{a, b}));
    EXPECT_EQ(LiveLines(), 1u);
    Click(1, 2);
    Click(1, 8);  // A already starts a link: cancelled
    EXPECT_FALSE(painter->addingConnection);
    EXPECT_EQ(Links(), 1u);
    EXPECT_EQ(painter->previousSquare.Get(), nullptr);
    Click(5, 2);
    Click(1, 2);
    ASSERT_EQ(Links(), 2u);
    EXPECT_EQ((*Level().TeleporterConnections())[1], (Vector2f{b, a}));
    EXPECT_EQ(LiveLines(), 2u);
    (void)c;

    // Erasing B takes both links and their lines.
    Stroke(1, {{5, 2}});
    EXPECT_EQ(Links(), 0u);
    EXPECT_EQ(LiveLines(), 0u);

    // Deleting every link leaves the lines until the next update.
    Select(kTeleporter);
    Click(5, 2);
    Click(1, 2);
    Click(5, 2);
    ASSERT_EQ(Links(), 1u);
    Find<DeleteTeleporterConnections>()->DeleteConnections();
    EXPECT_EQ(Links(), 0u);
    EXPECT_EQ(LiveLines(), 1u);
    painter->UpdateLines();
    harness.Frame();
    EXPECT_EQ(LiveLines(), 0u);
}

TEST_F(EditorScene, TypingGoesToTheFocusedFieldAndNotToTheBrush) {
    auto* save = Find<SaveLevel>();
    save->GetGameObject()->SetActive(true);  // the save panel
    harness.Frame();
    auto* field = save->levelName->GetGameObject()->Parent()->GetComponent<TextField>();
    ASSERT_NE(field, nullptr);
    field->OnPointerClick();
    Input::AddText("Ring s");
    Input::SetKey(engine::Key::S, true);  // the S of the name, not smooth painting
    harness.Frame();
    Input::SetKey(engine::Key::S, false);
    harness.Frame();
    EXPECT_EQ(save->levelName->Value, "Ring s");
    EXPECT_FALSE(painter->smoothPaint);
    harness.TapKey(engine::Key::Backspace);
    EXPECT_EQ(save->levelName->Value, "Ring ");
    harness.TapKey(engine::Key::Return);
    EXPECT_FALSE(TextField::AnyFocused());
    Input::AddText("x");
    harness.Frame();
    EXPECT_EQ(save->levelName->Value, "Ring ");
}

// Opening the save panel puts the typing in the name field, with a caret after the name.
TEST_F(EditorScene, SaveOpensWithTheNameFieldTakingTypingBehindACaret) {
    engine::ActiveScene().Find("SaveButton")->GetComponent<engine::Button>()->OnPointerClick();
    harness.Frame();
    auto* save = Find<SaveLevel>();
    auto* field = save->levelName->GetGameObject()->Parent()->GetComponent<TextField>();
    ASSERT_TRUE(field->focused);
    ASSERT_NE(field->caret, nullptr);
    EXPECT_TRUE(field->caret->IsActiveAndEnabled());
    EXPECT_FALSE(save->levelName->IsActiveAndEnabled()) << "the caret's twin stands in its place";
    Input::AddText("Ring");
    harness.Frame();
    EXPECT_EQ(save->levelName->Value, "DefaultRing");
    EXPECT_EQ(field->caret->Value, "DefaultRing|");
    harness.TapKey(engine::Key::Return);
    EXPECT_FALSE(field->caret->IsActiveAndEnabled());
    EXPECT_TRUE(save->levelName->IsActiveAndEnabled());
}

// The selected tile's palette entry wears the frame, and only it: picked on the palette, by the middle button
// or restored.
TEST_F(EditorScene, ThePaletteMarksTheSelectedTile) {
    auto* palette = Find<AllTileDisplay>();
    EXPECT_EQ(palette->Marked(), "wall");
    for (engine::GameObject* e : palette->tileContainer->Children())
        if (e->Name == "key") e->GetComponent<SelectTile>()->OnPointerClick();
    harness.Frame();
    EXPECT_EQ(palette->Marked(), "key");
    Select(kTeleporter);
    harness.Frame();
    EXPECT_EQ(palette->Marked(), "teleporter");
    Select(-1);  // a pick beyond the grid: no entry
    harness.Frame();
    EXPECT_EQ(palette->Marked(), "");
}

// Escape takes one step at a time: the typing in a field, an open link, an open panel, then the editor. With
// the board as opened or as last saved it leaves at once; with unsaved work it asks, and Stay keeps it.
TEST_F(EditorScene, EscapeAndBackLeaveForTheMainMenuAskingWhenWorkIsUnsaved) {
    auto* exit = Find<EditorExit>();
    ASSERT_NE(exit, nullptr);
    EXPECT_FALSE(EditorExit::Unsaved());
    Select(kTeleporter);
    Click(2, 2);
    Click(4, 4);
    ASSERT_TRUE(EditorExit::Unsaved());
    Click(2, 2);
    ASSERT_TRUE(painter->addingConnection);
    harness.TapKey(engine::Key::Escape);
    EXPECT_FALSE(painter->addingConnection) << "the link goes first";
    engine::ActiveScene().Find("LoadButton")->GetComponent<engine::Button>()->OnPointerClick();
    harness.Frame();
    ASSERT_TRUE(exit->loadPanel->ActiveSelf());
    harness.TapKey(engine::Key::Escape);
    EXPECT_FALSE(exit->loadPanel->ActiveSelf()) << "then the open panel";
    engine::ActiveScene().Find("SaveButton")->GetComponent<engine::Button>()->OnPointerClick();
    harness.Frame();
    harness.TapKey(engine::Key::Escape);
    EXPECT_TRUE(exit->savePanel->ActiveSelf()) << "Escape in the name field ends the typing only";
    harness.TapKey(engine::Key::Escape);
    EXPECT_FALSE(exit->savePanel->ActiveSelf());

    harness.TapKey(engine::Key::Escape);
    EXPECT_EQ(engine::ActiveScene().Name(), SceneNames::Editor);
    ASSERT_TRUE(exit->confirmPanel->ActiveSelf()) << "unsaved work: it asks";
    EXPECT_EQ(painter->selectedTile, kTeleporter);
    Click(6, 6);  // the shade takes the press: nothing is painted under the question
    EXPECT_EQ(CellValue(6, 6), kNormal);
    harness.TapKey(engine::Key::Escape);
    EXPECT_FALSE(exit->confirmPanel->ActiveSelf()) << "Escape on the question stays";
    engine::ActiveScene().Find("BackButton")->GetComponent<engine::Button>()->OnPointerClick();
    EXPECT_TRUE(exit->confirmPanel->ActiveSelf());
    engine::ActiveScene().Find("StayButton")->GetComponent<engine::Button>()->OnPointerClick();
    EXPECT_FALSE(exit->confirmPanel->ActiveSelf());

    // Saved: Back leaves at once, and the next opening starts afresh.
    auto* save = Find<SaveLevel>();
    save->levelName->Value = "Linked";
    save->SaveLevelJSON();
    EXPECT_FALSE(EditorExit::Unsaved());
    harness.TapKey(engine::Key::Escape);
    harness.Frames(2);
    EXPECT_EQ(engine::ActiveScene().Name(), SceneNames::MainMenu);
    harness.LoadScene(SceneNames::Editor);
    harness.Frames(2);
    EXPECT_FALSE(EditorExit::Unsaved());
    EXPECT_EQ(Find<EditorPaintTiles>()->history.UndoSteps(), 0u);
}

TEST_F(EditorScene, SavesRefusesBadNamesAndOverwritesOnlyWhenAsked) {
    auto* save = Find<SaveLevel>();
    ASSERT_NE(save, nullptr);
    for (const char* bad : {"", "   ", "../Loop", "a/b", "a\\b", "Loop.txt", "..", "tab\there",
                            "0123456789012345678901234567890123456789012345678901234567890123x"}) {
        save->levelName->Value = bad;
        save->SaveLevelJSON();
        EXPECT_NE(save->outputText->Value.find("may hold only"), std::string::npos) << bad;
    }
    EXPECT_TRUE(fs::is_empty(levels));

    save->levelName->Value = "Loop";
    save->SaveLevelJSON();
    EXPECT_EQ(save->outputText->Value, "\nSuccessfully wrote file to assets/levels/Loop");
    const std::string first = Read(fs::path(levels) / "Loop.txt");
    auto parsed = ParseLevel(first, nullptr);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, "Loop");
    EXPECT_EQ(parsed->levelDataBuffer, Level().LevelDataBuffer());

    Click(2, 4);  // a wall
    save->SaveLevelJSON();
    EXPECT_EQ(save->outputText->Value, "\nA file with this name already exists, aborting");
    EXPECT_EQ(Read(fs::path(levels) / "Loop.txt"), first);

    save->ToggleOverwrite();
    save->SaveLevelJSON();
    EXPECT_EQ(save->outputText->Value,
              "\nReplacing existing file with this name\nSuccessfully wrote file to assets/levels/Loop");
    EXPECT_NE(Read(fs::path(levels) / "Loop.txt"), first);
    // Nothing but the level itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(levels), fs::directory_iterator()), 1);
}

TEST_F(EditorScene, ListsLevelsSkippingMetaFilesAndLoadsOneWithItsLines) {
    // An empty folder says where it was looked for.
    auto* files = Find<DisplayFiles>();
    files->LoadAndDisplayFiles();
    EXPECT_EQ(files->message->Value, "No levels yet in assets/levels");

    for (const char* f : {"Loop.txt.meta", "Sofa", "Three.txt"}) std::ofstream(fs::path(levels) / f) << "x";
    const std::string linked =
        LevelText({"#######", "#0.1.2#", "#.S.3.#", "#4....#", "#######"}, {{{1, 3}, {3, 3}}, {{5, 3}, {4, 2}}});
    std::ofstream(fs::path(levels) / "Loop.txt") << linked;
    std::ofstream(fs::path(levels) / "Two.txt") << linked;
    EXPECT_EQ(ListLevelNames(levels), (std::vector<std::string>{"Loop", "Three", "Two"}));

    files->LoadAndDisplayFiles();
    EXPECT_EQ(files->message->Value, "");
    harness.Frame();
    const auto& entries = files->scrollViewContent->Children();
    ASSERT_EQ(entries.size(), 3u);
    // One under the other from the list's first row, a row apart.
    const float top = files->firstRowY;
    EXPECT_EQ(entries[0]->GetComponent<engine::RectTransform>()->AnchoredPosition.y, top);
    EXPECT_EQ(entries[1]->GetComponent<engine::RectTransform>()->AnchoredPosition.y, top - files->rowHeight);
    EXPECT_EQ(entries[2]->GetComponent<engine::RectTransform>()->AnchoredPosition.y, top - 2.f * files->rowHeight);
    EXPECT_EQ(entries[0]->Name, "LevelButton");

    // A link drawn before the load goes; the loaded level's two links get one line each.
    Select(kTeleporter);
    Click(1, 2);
    Click(5, 2);
    Click(1, 8);
    const auto edited = EditorPaintTiles::CurrentState();
    entries[0]->GetComponent<LoadLevelEditor>()->LoadLevelInEditor();
    harness.Frame();
    EXPECT_EQ(Level().LevelWidth, 7);
    EXPECT_EQ(Links(), 2u);
    EXPECT_EQ(LiveLines(), 2u);
    EXPECT_EQ(Level().Triggers.size(), 6u);  // five teleporters and the spawn

    // A broken file leaves the board as it was.
    const auto before = EditorPaintTiles::CurrentState();
    entries[1]->GetComponent<LoadLevelEditor>()->LoadLevelInEditor();
    EXPECT_EQ(EditorPaintTiles::CurrentState(), before);
    EXPECT_EQ(files->message->Value.rfind("Cannot load Three: ", 0), 0u) << files->message->Value;

    // The load itself is one step back: undo brings the board painted before it.
    ASSERT_TRUE(painter->Undo());
    EXPECT_EQ(EditorPaintTiles::CurrentState(), edited);
}

// What else may lie in the levels folder: weekly downloads (no extension) and FIFOs are not listed; a huge
// file named like a level is refused before it is read; a link planted at the level's name or at the
// name an earlier release wrote through is never written through. A name of exactly 64 bytes saves.
TEST_F(EditorScene, TheFolderIsReadBoundedAndWrittenNeverThroughALink) {
    const fs::path dir(levels);
    std::ofstream(dir / "WeekA") << "x";
    {
        std::ofstream big(dir / "Big.txt");
        big.seekp((600ll << 20) - 1);
        big << 'x';  // sparse: 600 MB that take no room
    }
    ASSERT_EQ(mkfifo((dir / "Pipe.txt").c_str(), 0644), 0);
    EXPECT_EQ(ListLevelNames(levels), std::vector<std::string>{"Big"});
    auto* files = Find<DisplayFiles>();
    files->LoadAndDisplayFiles();
    harness.Frame();
    const auto before = EditorPaintTiles::CurrentState();
    ASSERT_EQ(files->scrollViewContent->Children().size(), 1u);
    files->scrollViewContent->Children()[0]->GetComponent<LoadLevelEditor>()->LoadLevelInEditor();
    EXPECT_EQ(EditorPaintTiles::CurrentState(), before);
    EXPECT_NE(files->message->Value.find("is larger than 1 MiB"), std::string::npos) << files->message->Value;

    TempFolder outside;
    fs::create_symlink(outside.File("victim"), dir / ".Loop.txt.saving");
    fs::create_symlink(outside.File("victim2"), dir / "Linked.txt");
    auto* save = Find<SaveLevel>();
    save->ToggleOverwrite();
    save->levelName->Value = "Loop";
    save->SaveLevelJSON();
    EXPECT_TRUE(ParseLevel(Read(dir / "Loop.txt"), nullptr));
    save->levelName->Value = "Linked";
    save->SaveLevelJSON();
    EXPECT_NE(save->outputText->Value.find("is not a regular file"), std::string::npos) << save->outputText->Value;
    EXPECT_FALSE(fs::exists(outside.File("victim")));
    EXPECT_FALSE(fs::exists(outside.File("victim2")));
    EXPECT_TRUE(fs::is_symlink(dir / "Linked.txt"));

    const std::string longest(64, 'n');
    save->levelName->Value = longest;
    save->SaveLevelJSON();
    EXPECT_TRUE(fs::exists(dir / (longest + ".txt"))) << save->outputText->Value;
}

// A folder of more levels than the panel holds lists them in the order a reader expects and scrolls by the
// wheel, a drag, the arrow keys and the buttons; the scroll controls show only when some rows are hidden, and
// on a phone each row is a finger high.
TEST_F(EditorScene, ALongListScrollsInReadingOrderWithRowsAFingerCanHit) {
    std::vector<std::string> made = {"touch10", "touch2", "beta", "Alpha", "Gamma", "level007", "level7b"};
    for (int i = 0; i < 40; ++i) made.push_back("zz" + std::to_string(i));
    for (const std::string& name : made) std::ofstream(fs::path(levels) / (name + ".txt")) << "x";
    const std::vector<std::string> names = ListLevelNames(levels);
    ASSERT_EQ(names.size(), made.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7),
              (std::vector<std::string>{"Alpha", "beta", "Gamma", "level007", "level7b", "touch2", "touch10"}));
    EXPECT_EQ(names[7], "zz0");
    EXPECT_EQ(names[9], "zz2");
    EXPECT_EQ(names.back(), "zz39");

    auto* files = Find<DisplayFiles>();
    engine::ActiveScene().Find("LoadButton")->GetComponent<engine::Button>()->OnPointerClick();
    harness.Frame();
    const int view = files->visibleRows;
    ASSERT_GT(view, 5);
    ASSERT_LT(view, int(names.size()));
    auto shown = [&] {
        std::vector<std::string> out;
        for (engine::GameObject* e : files->scrollViewContent->Children())
            if (!e->IsDestroyPending()) out.push_back(e->GetComponent<LoadLevelEditor>()->label->Value);
        return out;
    };
    EXPECT_EQ(shown().size(), size_t(view));
    EXPECT_EQ(shown().front(), "Alpha");
    EXPECT_EQ(files->rangeText->Value, "1-" + std::to_string(view) + " of " + std::to_string(names.size()));
    for (engine::GameObject* control : files->scrollControls) EXPECT_TRUE(control->ActiveInHierarchy());
    // Rows keep inside the list and apart.
    const glm::vec4 area = files->scrollViewContent->GetComponent<engine::RectTransform>()->ScreenRect();
    float lastTop = 1e9f;
    for (engine::GameObject* e : files->scrollViewContent->Children()) {
        const glm::vec4 r = e->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(r.y, area.y - 0.5f);
        EXPECT_LE(r.y + r.w, area.y + area.w + 0.5f);
        EXPECT_LE(r.y + r.w, lastTop);
        lastTop = r.y;
    }

    Input::AddScroll(-1.f);  // the wheel toward the author: further down the list
    harness.Frame();
    EXPECT_EQ(files->First(), 3);
    Input::SetKey(engine::Key::Down, true);
    harness.Frame();
    Input::SetKey(engine::Key::Down, false);
    harness.Frame();
    EXPECT_EQ(files->First(), 4);
    EXPECT_EQ(shown().front(), names[4]);
    // A drag upward over the list by two rows' height shows two rows further down.
    const float row = files->rowHeight * files->scrollViewContent->GetComponent<engine::RectTransform>()->GetCanvas()->ScaleFactor();
    const glm::vec2 start{area.x + area.z * 0.5f, area.y + area.w * 0.5f};
    Input::SetMousePosition(start);
    Input::SetMouseButton(0, true);
    harness.Frame();
    Input::SetMousePosition(start + glm::vec2(0.f, row * 2.2f));
    harness.Frame();
    Input::SetMouseButton(0, false);
    harness.Frame();
    EXPECT_EQ(files->First(), 6);
    EXPECT_EQ(Level().CurrentLevel.name, "Default") << "a drag loads nothing";
    // The end of the list stops the scrolling.
    files->Scroll(1000);
    harness.Frame();
    EXPECT_EQ(files->First(), int(names.size()) - view);
    EXPECT_EQ(shown().back(), "zz39");
    files->Scroll(-1000);
    EXPECT_EQ(files->First(), 0);

    // A short list: every row, no scroll controls.
    for (size_t i = 3; i < made.size(); ++i) fs::remove(fs::path(levels) / (made[i] + ".txt"));
    files->LoadAndDisplayFiles();
    harness.Frame();
    EXPECT_EQ(shown().size(), 3u);
    EXPECT_FALSE(files->rangeText->GetGameObject()->ActiveSelf());
    for (engine::GameObject* control : files->scrollControls) EXPECT_FALSE(control->ActiveSelf());

    // On a phone a row is at least 48 pixels high.
    for (auto [w, h] : {std::pair{540, 1170}, std::pair{1080, 2340}}) {
        engine::Screen::Set(w, h);
        harness.LoadScene(SceneNames::Editor);
        harness.Frames(2);
        engine::ActiveScene().Find("LoadButton")->GetComponent<engine::Button>()->OnPointerClick();
        harness.Frames(2);
        files = Find<DisplayFiles>();
        ASSERT_FALSE(files->scrollViewContent->Children().empty());
        for (engine::GameObject* e : files->scrollViewContent->Children())
            EXPECT_GE(e->GetComponent<engine::RectTransform>()->ScreenRect().w, 48.f * float(w) / 540.f) << w << "x" << h;
    }
}

TEST_F(EditorScene, ResizesToANewEmptyGridAndRefusesBadSizes) {
    Select(kKey);
    Click(2, 2);
    Select(kTeleporter);
    Click(1, 2);
    Click(5, 2);
    Click(1, 2);
    Click(5, 2);
    ASSERT_EQ(Links(), 1u);
    auto* sizer = Find<LevelEditor>();
    auto* wText = sizer->widthTextObject->GetComponent<engine::Text>();
    auto* hText = sizer->heightTextObject->GetComponent<engine::Text>();
    EXPECT_EQ(wText->Value, "8");
    EXPECT_EQ(hText->Value, "12");
    const auto before = EditorPaintTiles::CurrentState();
    for (auto [w, h] : std::vector<std::pair<const char*, const char*>>{{"", "4"}, {"abc", "4"}, {"0", "4"}, {"5", "1"},
                                                                         {"-5", "4"}, {"65", "4"}, {"5", "4x"}}) {
        wText->Value = w;
        hText->Value = h;
        sizer->ChangeLevelDimensions();
        EXPECT_EQ(EditorPaintTiles::CurrentState(), before) << w << "x" << h;
        EXPECT_FALSE(sizer->message->Value.empty());
    }
    wText->Value = "5";
    hText->Value = "4";
    sizer->ChangeLevelDimensions();
    harness.Frame();
    EXPECT_EQ(Level().LevelWidth, 5);
    EXPECT_EQ(Level().LevelHeight, 4);
    EXPECT_EQ(Level().LevelDataBuffer(), std::vector<int>(20, kNormal));
    EXPECT_TRUE(Level().Triggers.empty());
    EXPECT_EQ(Links(), 1u);  // the links stay
    EXPECT_FLOAT_EQ(painter->board->GetTransform().LocalScale.x, 5.f / 4.f);
    Input::SetMousePosition(Screen(4, 3));
    harness.Frame();
    EXPECT_EQ(painter->gridX, 4);
    EXPECT_EQ(painter->gridY, 3);
}

// The board background is a textured cube and the grid overlay lies on it, one square per cell: its lines
// meet the cells' corners on screen as the tiles see them (the camera looks from one side, so an overlay at
// another depth would stand off the cells), and they follow a new grid size.
TEST_F(EditorScene, TheGridOverlayLinesUpWithTheCellsAtEverySize) {
    engine::GameObject* grid = engine::ActiveScene().Find("Grid");
    ASSERT_NE(grid, nullptr);
    const auto boardMesh = painter->board->GetComponent<engine::MeshFilter>()->MeshData;
    ASSERT_NE(boardMesh, nullptr);
    EXPECT_EQ(boardMesh->UV.size(), 24u) << "the cube gets its coordinates";
    auto* sizer = Find<LevelEditor>();
    for (auto [w, h] : std::vector<std::pair<int, int>>{{8, 12}, {5, 4}, {3, 9}}) {
        if (w != W() || h != Level().LevelHeight) {
            sizer->widthTextObject->GetComponent<engine::Text>()->Value = std::to_string(w);
            sizer->heightTextObject->GetComponent<engine::Text>()->Value = std::to_string(h);
            sizer->ChangeLevelDimensions();
        }
        harness.Frames(2);
        const std::string at = " at " + std::to_string(w) + "x" + std::to_string(h);
        EXPECT_EQ(grid->GetTransform().LocalScale, painter->board->GetTransform().LocalScale) << at;
        EXPECT_EQ(grid->GetComponent<engine::MeshRenderer>()->SharedMaterial->MainTextureScale, glm::vec2(w, h)) << at;
        const auto onScreen = [](glm::vec3 world) { return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world)); };
        const float half = Level().TileScale() * 0.5f;
        const glm::vec3 first = painter->CellCentre(0, -0.05f), last = painter->CellCentre(w * h - 1, -0.05f);
        const glm::vec2 lo = onScreen(grid->GetTransform().TransformPoint({-0.5f, -0.5f, 0.f}));
        const glm::vec2 hi = onScreen(grid->GetTransform().TransformPoint({0.5f, 0.5f, 0.f}));
        EXPECT_LT(glm::distance(lo, onScreen(first - glm::vec3(half, half, 0.f))), 2.f) << at;
        EXPECT_LT(glm::distance(hi, onScreen(last + glm::vec3(half, half, 0.f))), 2.f) << at;
    }
}

TEST_F(EditorScene, UndoAndRedoWalkBackAndForthOverEveryKindOfChange) {
    std::vector<quorvel::Level> states{EditorPaintTiles::CurrentState()};
    Stroke(0, {{1, 3}, {2, 3}, {3, 3}});  // one step for the whole stroke
    states.push_back(EditorPaintTiles::CurrentState());
    Select(kTeleporter);
    Click(1, 5);
    states.push_back(EditorPaintTiles::CurrentState());
    Click(5, 5);
    states.push_back(EditorPaintTiles::CurrentState());
    Click(1, 5);
    Click(5, 5);  // the link
    states.push_back(EditorPaintTiles::CurrentState());
    Stroke(1, {{2, 3}});
    states.push_back(EditorPaintTiles::CurrentState());
    auto* sizer = Find<LevelEditor>();
    sizer->widthTextObject->GetComponent<engine::Text>()->Value = "6";
    sizer->heightTextObject->GetComponent<engine::Text>()->Value = "6";
    sizer->ChangeLevelDimensions();
    states.push_back(EditorPaintTiles::CurrentState());
    ASSERT_EQ(painter->history.UndoSteps(), states.size() - 1);

    for (size_t i = states.size() - 1; i > 0; --i) {
        Input::SetKey(engine::Key::Control, true);
        harness.TapKey(engine::Key::Z);
        Input::SetKey(engine::Key::Control, false);
        ASSERT_EQ(EditorPaintTiles::CurrentState(), states[i - 1]) << "undo to " << i - 1;
    }
    EXPECT_FALSE(painter->Undo());
    EXPECT_EQ(LiveLines(), 0u);
    for (size_t i = 1; i < states.size(); ++i) {
        Input::SetKey(engine::Key::Control, true);
        harness.TapKey(engine::Key::Y);
        Input::SetKey(engine::Key::Control, false);
        ASSERT_EQ(EditorPaintTiles::CurrentState(), states[i]) << "redo to " << i;
    }
    // A board put back by undo is rebuilt: one object per interactive cell, the lines of its links.
    painter->Undo();
    harness.Frame();
    EXPECT_EQ(LiveLines(), 1u);
    EXPECT_EQ(Level().Triggers.size(), 3u);  // spawn and two teleporters
    // A new change drops what could be redone.
    Select(kWall);
    Click(6, 9);
    EXPECT_FALSE(painter->history.CanRedo());
}

TEST_F(EditorScene, KeepsAtLeastAHundredUndoSteps) {
    Select(kWall);
    // Paint a wall, erase it, on cell after cell: every click a change.
    for (int i = 0; i < 150; ++i) Click(1 + (i / 2) % 6, 2 + (i / 12) % 9, i % 2);
    int undone = 0;
    while (painter->Undo()) ++undone;
    EXPECT_GE(undone, 100);
    EXPECT_EQ(undone, std::min<int>(150, int(EditHistory::kSteps)));
}

TEST_F(EditorScene, VerifySaysWhatTheSolverFindsWithoutHoldingAFrame) {
    auto* tools = Find<EditorTools>();
    auto verify = [&] {
        tools->Verify();
        EXPECT_EQ(tools->verifyText->Value, "Verifying...");
        EXPECT_TRUE(harness.RunUntil([&] { return !tools->Verifying(); }, 6000));
        return tools->verifyText->Value;
    };
    EXPECT_EQ(verify(), "The level has neither a goal nor a touch tile, so it cannot be completed.");
    Select(kGoal);
    Click(3, 8);
    EXPECT_EQ(verify(), "Solvable in 7 moves");
    tools->ShowSolution();
    EXPECT_TRUE(harness.RunUntil([&] { return tools->verifyText->Value.rfind("Solution: ", 0) == 0; }, 1200));
    Select(kWall);
    Stroke(0, {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}});
    EXPECT_EQ(verify(), "No solution");
    Stroke(1, {{3, 1}});  // the spawn
    EXPECT_EQ(verify(), "The level has no spawn tile.");
}

TEST_F(EditorScene, PlayTestsTheBoardAndComesBackUnchanged) {
    Select(kGoal);
    Click(3, 3);
    const quorvel::Level painted = EditorPaintTiles::CurrentState();
    const size_t steps = painter->history.UndoSteps();
    Find<EditorTools>()->Play();
    harness.Frame();
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), SceneNames::GameMobile);
    ASSERT_TRUE(replay.WaitUntilReady());
    replay.Settle();
    Moves("UU");
    EXPECT_TRUE(Completed());
    engine::GameObject* back = engine::ActiveScene().Find("BackToEditor");
    ASSERT_NE(back, nullptr);
    back->GetComponent<engine::Button>()->OnPointerClick();
    harness.Frames(3);
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), SceneNames::Editor);
    painter = engine::ActiveScene().FindObjectOfType<EditorPaintTiles>(true);
    EXPECT_EQ(EditorPaintTiles::CurrentState(), painted);
    EXPECT_EQ(painter->history.UndoSteps(), steps);
    EXPECT_EQ(painter->selectedTile, kGoal);
    EXPECT_EQ(CellValue(3, 3), kGoal);
    EXPECT_NE(ObjectAt(3, 3), nullptr);
}

// The board being left counts for nothing in the test run: each touch tile counts once, so the touch door
// can open (the editor's own tiles stayed in the touch solution and were counted again).
TEST_F(EditorScene, ATestRunCountsTheBoardsTouchTilesOnce) {
    Select(kGoal);
    Click(3, 3);
    Select(kTouch);
    Click(4, 5);
    Click(5, 5);
    ASSERT_EQ(Level().TouchSolutionNTiles(), 2);
    Find<EditorTools>()->Play();
    harness.Frame();
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), SceneNames::GameMobile);
    ASSERT_TRUE(replay.WaitUntilReady());
    EXPECT_EQ(Level().TouchSolutionNTiles(), 2);
    EXPECT_EQ(Level().TouchSolutionNCorrect(), 0);
}

}  // namespace
}  // namespace quorvel::test
