// The editor's objects: camera framing the board, the author's panel with its palette, tools and file panels,
// laid out by EditorLayout for the window's shape.
#include "content/EditorScene.h"

#include <algorithm>
#include <cmath>

#include "content/MenuScenes.h"
#include "content/Meshes.h"
#include "content/TileAtlas.h"
#include "engine/Platform.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "game/board/LoadScene.h"
#include "game/board/ResizeGrid.h"
#include "game/board/UVMap.h"
#include "game/core/LevelData.h"
#include "game/core/SceneNames.h"
#include "game/editor/EditorExit.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorPaintTiles.h"
#include "game/editor/EditorTools.h"
#include "game/editor/EditorWidgets.h"
#include "game/flow/SceneDoor.h"
#include "game/ui/EditorLayout.h"
#include "game/ui/Widgets.h"

namespace quorvel::content {

namespace {

using engine::GameObject;
using engine::Scene;

// A picture made in code, in straight RGBA, filled by `colour(x, y)`.
template <class F>
std::shared_ptr<engine::Texture> PixelTexture(const char* name, int width, int height, bool repeat,
                                              F&& colour) {
    auto texture = std::make_shared<engine::Texture>();
    texture->Name = name;
    texture->Width = width;
    texture->Height = height;
    texture->Repeat = repeat;
    texture->Pixels.reserve(size_t(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const glm::vec4 c = colour(x, y);
            for (int i = 0; i < 4; ++i)
                texture->Pixels.push_back(static_cast<unsigned char>(std::lround(c[i] * 255.f)));
        }
    return texture;
}

const glm::vec4 kFloor{0.20f, 0.25f, 0.38f, 1.f}, kLine{0.09f, 0.10f, 0.17f, 1.f};

// The board background's faces, laid out as the cube's coordinates expect: the face toward the camera takes
// the third column's lowest third of the picture (v from 0 up), in the author's floor colour with a dark rim;
// the thin sides are dark.
std::shared_ptr<engine::Texture> BoardFaces() {
    constexpr int cell = 32;
    return PixelTexture("editorBoardFaces", 3 * cell, 3 * cell, false, [](int x, int y) {
        if (x < 2 * cell || y < 2 * cell) return kLine;
        const int cx = x - 2 * cell, cy = y - 2 * cell;
        const bool rim = cx < 2 || cx >= cell - 2 || cy < 2 || cy >= cell - 2;
        return rim ? kLine : kFloor;
    });
}

// One level cell of the grid overlay: clear, with half a line along each edge, so that neighbouring cells
// make one line between them.
std::shared_ptr<engine::Texture> GridCell() {
    constexpr int size = 64, half = 2;
    return PixelTexture("editorGridCell", size, size, true, [](int x, int y) {
        const bool line = x < half || x >= size - half || y < half || y >= size - half;
        return line ? kLine : glm::vec4(0.f);
    });
}

std::shared_ptr<engine::Material> FlatMaterial(const char* name, std::shared_ptr<engine::Texture> texture) {
    auto material = std::make_shared<engine::Material>();
    material->Name = name;
    material->MainTexture = std::move(texture);
    material->Lit = false;
    return material;
}

// The editor's look over the widget kit: plain captions and flat slate buttons, a finer grid than the menus'.
const ui::ButtonStyle kButton{{0.24f, 0.30f, 0.48f, 1.f}, 24.f, false, 10.f};

engine::Text* EditorLabel(Scene& scene, GameObject* parent, const char* name, glm::vec2 position,
                          glm::vec2 size, float font,
                          engine::TextAlign align = engine::TextAlign::MiddleLeft) {
    return ui::Label(scene, parent, name, "", {0.5f, 0.5f}, position, size, font, false, ui::colors::text,
                     align);
}

engine::Button* EditorButton(Scene& scene, GameObject* parent, const char* name, const char* caption,
                             glm::vec2 position, glm::vec2 size = {180.f, 54.f}, float font = 24.f) {
    ui::ButtonStyle style = kButton;
    style.fontSize = font;
    return ui::ButtonOf(ui::TextButton(scene, parent, name, caption, {0.5f, 0.5f}, position, size, style));
}

TextField* Field(Scene& scene, GameObject* parent, const char* name, const char* value, glm::vec2 position,
                 glm::vec2 size, float font = 24.f,
                 engine::TextAlign align = engine::TextAlign::MiddleCenter) {
    engine::Image* plate =
        ui::Panel(scene, parent, name, {0.5f, 0.5f}, position, size, {0.05f, 0.06f, 0.10f, 1.f}, 6.f);
    plate->RaycastTarget = true;
    engine::Text* t = ui::Label(scene, plate->GetGameObject(), "Text", value, {0.5f, 0.5f}, {0.f, 0.f}, size,
                                font, false, ui::colors::text, align);
    t->GetGameObject()->GetComponent<engine::RectTransform>()->Stretch();
    auto* field = plate->GetGameObject()->AddComponent<TextField>();
    field->text = t;
    return field;
}

// A panel drawn over the rest on a canvas of its own (EditorLayout sizes it); hidden.
GameObject* Dialog(Scene& scene, const char* name, glm::vec2 size) {
    GameObject* layer = scene.CreateObject((std::string(name) + "Layer").c_str());
    auto* canvas = layer->AddComponent<engine::Canvas>();
    canvas->FitWhole = true;
    canvas->SortingOrder = 10;
    engine::Image* shade =
        ui::Panel(scene, layer, name, {0.5f, 0.5f}, {0.f, 0.f}, size, {0.08f, 0.10f, 0.17f, 0.97f}, 24.f);
    shade->RaycastTarget = true;  // presses on the panel do not reach the board
    GameObject* o = shade->GetGameObject();
    o->SetActive(false);
    return o;
}

template <class F>
void OnClick(engine::Button* b, F&& f) {
    b->OnClick.Subscribe(std::forward<F>(f));
}

// Where each part of the panel goes in the two arrangements, gathered for EditorLayout. Landscape spots are
// given from the middle of a 1920 x 1080 area that keeps to the left edge; portrait ones from the bottom
// middle of the canvas (the header's from the top middle).
struct Sheet {
    GameObject* canvas = nullptr;
    std::vector<EditorLayout::Part> parts;
    void Place(GameObject* o, EditorLayout::Spot w, EditorLayout::Spot t) {
        parts.push_back({o->GetComponent<engine::RectTransform>(), w, t});
    }
};
EditorLayout::Spot Wide(float x, float y, float w, float h, float font = 0.f) {
    return {{0.f, 0.5f}, {960.f + x, y}, {w, h}, font};
}
EditorLayout::Spot Tall(float x, float y, float w, float h, float font = 0.f) {
    return {{0.5f, 0.f}, {x, y}, {w, h}, font};
}
EditorLayout::Spot Top(float x, float y, float w, float h, float font = 0.f) {
    return {{0.5f, 1.f}, {x, y}, {w, h}, font};
}

void AddCameraAndLight(Scene& scene) {
    GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->Tag = "MainCamera";
    cameraObject->GetTransform().LocalPosition = {0.f, 0.f, -1.5f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->FieldOfView = 60.f;
    cameraObject->AddComponent<EditorCameraFit>()->camera = camera;

    GameObject* light = scene.CreateObject("Directional Light");
    light->GetTransform().LocalRotation = glm::angleAxis(glm::radians(30.f), glm::vec3(1.f, -0.5f, 0.f));
    light->AddComponent<engine::Light>();
}

struct Board {
    GameObject* board = nullptr;
    GameObject* loader = nullptr;
};

Board AddBoard(Scene& scene) {
    // The board: not turned in the editor; its unit box, scaled to the level, maps the pointer to cells. It
    // is also the board background, a cube whose face toward the camera lies just behind the tiles' plane
    // (the loader stands editor tiles at z -0.05), with the grid between them: the camera looks at the board
    // from the side, so floor, lines and tiles at other depths would not line up on screen.
    constexpr float tilePlane = -0.05f;
    GameObject* board = scene.CreateObject("Board");
    board->GetTransform().LocalScale = {1.f, 1.f, -2.f * (tilePlane + 0.002f)};
    board->AddComponent<engine::PointerArea>();
    board->AddComponent<engine::MeshFilter>()->MeshData = UnitCubeMesh();
    board->AddComponent<engine::MeshRenderer>()->SharedMaterial = FlatMaterial("editorBoard", BoardFaces());
    board->AddComponent<UVMap>();
    // The author's grid, one square per level cell, over the board background and under the tiles and walls.
    GameObject* grid = scene.CreateObject("Grid");
    grid->AddComponent<engine::MeshFilter>()->MeshData = SquareMesh(1.f);
    grid->AddComponent<engine::MeshRenderer>()->SharedMaterial = FlatMaterial("editorGrid", GridCell());
    auto* gridFit = grid->AddComponent<ResizeGrid>();
    gridFit->boardBackground = board;
    gridFit->depth = tilePlane + 0.001f;

    GameObject* loader = scene.CreateObject("LoadScene");
    loader->AddComponent<engine::MeshFilter>();
    loader->AddComponent<engine::MeshRenderer>();
    auto* load = loader->AddComponent<LoadScene>();
    load->board = board;
    load->tileAtlas = TileAtlas();
    return {board, loader};
}

// Back and the screen's title.
void AddHeader(Scene& scene, Sheet& sheet, EditorExit* exit) {
    GameObject* canvas = sheet.canvas;
    const engine::Ref<EditorExit> exitRef(exit);
    engine::Button* back = EditorButton(scene, canvas, "BackButton", "Back", {});
    OnClick(back, [exitRef] {
        if (auto* e = exitRef.Get()) e->Leave();
    });
    sheet.Place(back->GetGameObject(), Wide(-885.f, 505.f, 130.f, 54.f, 24.f),
                Top(-390.f, -70.f, 240.f, 100.f, 42.f));
    engine::Text* title = EditorLabel(scene, canvas, "Title", {}, {}, 34.f);
    title->Value = "Level editor";
    sheet.Place(title->GetGameObject(), Wide(-520.f, 505.f, 560.f, 54.f, 34.f),
                Top(90.f, -70.f, 640.f, 100.f, 48.f));
}

GameObject* AddPalette(Scene& scene, Sheet& sheet) {
    GameObject* canvas = sheet.canvas;
    GameObject* palette = ui::Box(scene, canvas, "Palette", {0.5f, 0.5f}, {}, {0.f, 0.f});
    palette->AddComponent<AllTileDisplay>()->tileContainer = palette;
    sheet.Place(palette, Wide(-560.f, -535.f, 0.f, 0.f), Tall(0.f, 1262.f, 0.f, 0.f));
    return palette;
}

// The selected tile's name, and the debug readouts of the cell and the world point under the pointer; the
// painter that paints the board lives on the cell readout.
EditorPaintTiles* AddReadouts(Scene& scene, Sheet& sheet, GameObject* board) {
    GameObject* canvas = sheet.canvas;
    // The painter's own label is the cell readout, drawn only with the debug switch (the painter always
    // runs).
    engine::Text* selected = EditorLabel(scene, canvas, "SelectedTile", {}, {}, 22.f);
    sheet.Place(selected->GetGameObject(), Wide(-785.f, -20.f, 310.f, 60.f, 22.f),
                Tall(-250.f, 745.f, 520.f, 90.f, 34.f));
    engine::Text* readout = EditorLabel(scene, canvas, "CellUnderPointer", {}, {}, 22.f);
    sheet.Place(readout->GetGameObject(), Wide(-540.f, -20.f, 160.f, 60.f, 22.f),
                Tall(130.f, 745.f, 200.f, 60.f, 30.f));
    auto* painter = readout->GetGameObject()->AddComponent<EditorPaintTiles>();
    painter->board = board;
    painter->selectedTileText = selected;
    painter->SetSelectedTile(painter->selectedTile);
    readout->SetEnabled(EditorDebugReadouts());
    engine::Text* world = EditorLabel(scene, canvas, "PointerWorld", {}, {}, 18.f);
    world->GetGameObject()->AddComponent<DebugMousePos>();
    world->GetGameObject()->SetActive(EditorDebugReadouts());
    sheet.Place(world->GetGameObject(), Wide(-330.f, -20.f, 220.f, 60.f, 18.f),
                Tall(385.f, 745.f, 290.f, 60.f, 30.f));
    return painter;
}

// Verify, show the solution and play; undo, redo and delete the teleporter links; with the verdict under
// them.
GameObject* AddToolButtons(Scene& scene, Sheet& sheet, EditorPaintTiles* painter) {
    GameObject* canvas = sheet.canvas;
    GameObject* tools = scene.CreateObject("EditorTools", canvas);
    auto* tool = tools->AddComponent<EditorTools>();
    tool->painter = painter;
    // The lowest part of the panel, as wide as the palette: a long solution wraps there.
    tool->verifyText = EditorLabel(scene, canvas, "VerifyResult", {}, {}, 22.f, engine::TextAlign::UpperLeft);
    sheet.Place(tool->verifyText->GetGameObject(), Wide(-537.f, -473.f, 800.f, 124.f, 22.f),
                Tall(0.f, 235.f, 1040.f, 170.f, 30.f));
    const engine::Ref<EditorTools> toolRef(tool);
    const engine::Ref<EditorPaintTiles> painterRef(painter);
    // The button rows: three to a row in both arrangements.
    auto button = [&](const char* name, const char* caption, int column, int row, std::function<void()> f) {
        engine::Button* b = EditorButton(scene, canvas, name, caption, {});
        OnClick(b, std::move(f));
        sheet.Place(b->GetGameObject(),
                    Wide(-830.f + 190.f * float(column), -90.f - 65.f * float(row), 180.f, 54.f, 24.f),
                    Tall(-360.f + 360.f * float(column), 636.f - 108.f * float(row), 340.f, 96.f, 40.f));
        return b;
    };
    button("VerifyButton", "Verify", 0, 0, [toolRef] {
        if (auto* t = toolRef.Get()) t->Verify();
    });
    button("ShowSolutionButton", "Show solution", 1, 0, [toolRef] {
        if (auto* t = toolRef.Get()) t->ShowSolution();
    });
    button("PlayButton", "Play", 2, 0, [toolRef] {
        if (auto* t = toolRef.Get()) t->Play();
    });
    button("UndoButton", "Undo", 0, 1, [painterRef] {
        if (auto* p = painterRef.Get()) p->Undo();
    });
    button("RedoButton", "Redo", 1, 1, [painterRef] {
        if (auto* p = painterRef.Get()) p->Redo();
    });
    auto* unlink = tools->AddComponent<DeleteTeleporterConnections>();
    const engine::Ref<DeleteTeleporterConnections> unlinkRef(unlink);
    button("DeleteLinksButton", "Delete links", 2, 1, [unlinkRef] {
        if (auto* u = unlinkRef.Get()) u->DeleteConnections();
    });
    return tools;
}

// The grid's width and height and the button that makes a new grid of that size.
void AddGridSize(Scene& scene, Sheet& sheet, GameObject* tools, const Board& made) {
    GameObject* canvas = sheet.canvas;
    GameObject* board = made.board;
    GameObject* loader = made.loader;
    const LevelData& level = LevelData::Instance();
    TextField* width = Field(scene, canvas, "WidthField",
                             level.LevelWidth > 0 ? std::to_string(level.LevelWidth).c_str() : "8", {}, {});
    sheet.Place(width->GetGameObject(), Wide(-870.f, -220.f, 100.f, 50.f, 24.f),
                Tall(-470.f, 420.f, 130.f, 96.f, 40.f));
    engine::Text* times = EditorLabel(scene, canvas, "Times", {}, {}, 24.f, engine::TextAlign::MiddleCenter);
    times->Value = "x";
    sheet.Place(times->GetGameObject(), Wide(-800.f, -220.f, 40.f, 50.f, 24.f),
                Tall(-380.f, 420.f, 50.f, 96.f, 40.f));
    TextField* height =
        Field(scene, canvas, "HeightField",
              level.LevelHeight > 0 ? std::to_string(level.LevelHeight).c_str() : "8", {}, {});
    sheet.Place(height->GetGameObject(), Wide(-730.f, -220.f, 100.f, 50.f, 24.f),
                Tall(-290.f, 420.f, 130.f, 96.f, 40.f));
    auto* sizer = tools->AddComponent<LevelEditor>();
    sizer->widthTextObject = width->text->GetGameObject();
    sizer->heightTextObject = height->text->GetGameObject();
    sizer->board = board;
    sizer->loadSceneEditModeOBJ = loader;
    sizer->message = EditorLabel(scene, canvas, "SizeMessage", {}, {}, 20.f);
    sheet.Place(sizer->message->GetGameObject(), Wide(-590.f, -392.f, 700.f, 30.f, 20.f),
                Tall(0.f, 345.f, 1040.f, 50.f, 30.f));
    const engine::Ref<LevelEditor> sizerRef(sizer);
    engine::Button* resize = EditorButton(scene, canvas, "ResizeButton", "New grid", {});
    OnClick(resize, [sizerRef] {
        if (auto* s = sizerRef.Get()) s->ChangeLevelDimensions();
    });
    sheet.Place(resize->GetGameObject(), Wide(-545.f, -220.f, 180.f, 54.f, 24.f),
                Tall(-70.f, 420.f, 250.f, 96.f, 40.f));
}

struct SaveDialog {
    GameObject* panel = nullptr;
    TextField* name = nullptr;
};

// The level's name, overwriting on or off, and saving.
SaveDialog AddSavePanel(Scene& scene) {
    GameObject* savePanel = Dialog(scene, "SavePanel", {980.f, 640.f});
    EditorLabel(scene, savePanel, "SaveTitle", {0.f, 240.f}, {900.f, 80.f}, 48.f,
                engine::TextAlign::MiddleCenter)
        ->Value = "Save the level as";
    TextField* name = Field(scene, savePanel, "LevelName", "", {0.f, 120.f}, {860.f, 110.f}, 48.f,
                            engine::TextAlign::MiddleLeft);
    // The name starts a little in from the field's rounded edge.
    for (GameObject* o : {name->text->GetGameObject()}) {
        auto* rt = o->GetComponent<engine::RectTransform>();
        rt->SizeDelta = {-40.f, 0.f};
    }
    auto* saver = savePanel->AddComponent<SaveLevel>();
    saver->levelName = name->text;
    saver->outputText = EditorLabel(scene, savePanel, "SaveMessage", {0.f, -215.f}, {900.f, 180.f}, 32.f,
                                    engine::TextAlign::MiddleCenter);
    const engine::Ref<SaveLevel> saverRef(saver);
    engine::Button* overwrite = EditorButton(scene, savePanel, "OverwriteToggle", "Overwrite: off",
                                             {-290.f, -30.f}, {360.f, 110.f}, 38.f);
    // The panel may still be hidden while this is built: its caption is found among hidden objects too.
    const engine::Ref<engine::Text> overwriteCaption(
        overwrite->GetGameObject()->GetComponentInChildren<engine::Text>(true));
    OnClick(overwrite, [saverRef, overwriteCaption] {
        if (auto* s = saverRef.Get()) {
            s->ToggleOverwrite();
            if (auto* caption = overwriteCaption.Get())
                caption->Value = s->overwriteFiles ? "Overwrite: on" : "Overwrite: off";
        }
    });
    OnClick(EditorButton(scene, savePanel, "SaveNowButton", "Save", {110.f, -30.f}, {200.f, 110.f}, 38.f),
            [saverRef] {
                if (auto* s = saverRef.Get()) s->SaveLevelJSON();
            });
    const engine::Ref<GameObject> saveRef(savePanel);
    OnClick(EditorButton(scene, savePanel, "CloseSaveButton", "Close", {340.f, -30.f}, {220.f, 110.f}, 38.f),
            [saveRef] {
                if (auto* p = saveRef.Get()) p->SetActive(false);
            });
    return {savePanel, name};
}

struct LoadDialog {
    GameObject* panel = nullptr;
    DisplayFiles* files = nullptr;
    GameObject* list = nullptr;
    engine::Text* title = nullptr;
    GameObject* footer = nullptr;
};

// The list of saved levels, one finger-high row each, scrolling.
LoadDialog AddLoadPanel(Scene& scene) {
    GameObject* loadPanel = Dialog(scene, "LoadPanel", {1000.f, 1700.f});
    engine::Text* loadTitle = EditorLabel(scene, loadPanel, "LoadTitle", {0.f, 780.f}, {940.f, 80.f}, 48.f,
                                          engine::TextAlign::MiddleCenter);
    loadTitle->Value = "Load a level";
    GameObject* list = ui::Box(scene, loadPanel, "LevelList", {0.5f, 0.5f}, {0.f, 0.f}, {960.f, 1300.f});
    auto* files = loadPanel->AddComponent<DisplayFiles>();
    files->scrollViewContent = list;
    files->rowHeight = 110.f;
    files->message = EditorLabel(scene, loadPanel, "LoadMessage", {0.f, -680.f}, {960.f, 50.f}, 32.f,
                                 engine::TextAlign::MiddleCenter);
    GameObject* footer = ui::Box(scene, loadPanel, "LoadFooter", {0.5f, 0.5f}, {0.f, -775.f}, {960.f, 110.f});
    files->rangeText = EditorLabel(scene, footer, "LoadRange", {80.f, 0.f}, {260.f, 60.f}, 32.f,
                                   engine::TextAlign::MiddleCenter);
    files->buttonTemplate = [](Scene& s, GameObject* parent) {
        // Rows stand 110 units apart: each a little less tall, so that neighbours never touch.
        engine::Image* plate =
            ui::Panel(s, parent, "LevelButton", {0.5f, 0.5f}, {0.f, 0.f}, {940.f, 96.f}, kButton.color, 12.f);
        plate->RaycastTarget = true;
        GameObject* entry = plate->GetGameObject();
        engine::Text* t = ui::Label(s, entry, "Name", "", {0.5f, 0.5f}, {0.f, 0.f}, {940.f, 96.f}, 40.f);
        t->GetGameObject()->GetComponent<engine::RectTransform>()->Stretch();
        auto* loadLevel = entry->AddComponent<LoadLevelEditor>();
        loadLevel->label = t;
        return entry;
    };
    const engine::Ref<GameObject> loadRef(loadPanel);
    const engine::Ref<DisplayFiles> filesRef(files);
    engine::Button* up =
        EditorButton(scene, footer, "ScrollUpButton", "Up", {-380.f, 0.f}, {180.f, 110.f}, 38.f);
    OnClick(up, [filesRef] {
        if (auto* f = filesRef.Get()) f->Scroll(-std::max(1, f->visibleRows - 1));
    });
    engine::Button* down =
        EditorButton(scene, footer, "ScrollDownButton", "Down", {-180.f, 0.f}, {180.f, 110.f}, 38.f);
    OnClick(down, [filesRef] {
        if (auto* f = filesRef.Get()) f->Scroll(std::max(1, f->visibleRows - 1));
    });
    files->scrollControls = {up->GetGameObject(), down->GetGameObject()};
    OnClick(EditorButton(scene, footer, "CloseLoadButton", "Close", {360.f, 0.f}, {220.f, 110.f}, 38.f),
            [loadRef] {
                if (auto* p = loadRef.Get()) p->SetActive(false);
            });
    return {loadPanel, files, list, loadTitle, footer};
}

// Opens the save panel over the others, with the level's own name to start with.
std::function<void()> OpenSave(GameObject* savePanel, GameObject* loadPanel, GameObject* leavePanel,
                               TextField* name) {
    const engine::Ref<GameObject> saveRef(savePanel), loadRef(loadPanel), leaveRef(leavePanel);
    engine::Text* typedName = name->text;
    const engine::Ref<TextField> nameRef(name);
    return [saveRef, loadRef, leaveRef, typedName, nameRef] {
        if (auto* l = loadRef.Get()) l->SetActive(false);
        if (auto* l = leaveRef.Get()) l->SetActive(false);
        if (auto* p = saveRef.Get()) p->SetActive(true);
        // The level's own name to start with, so a loaded level saves back under its name.
        if (typedName->Value.empty() && PlainLevelName(LevelData::Instance().CurrentLevel.name))
            typedName->Value = LevelData::Instance().CurrentLevel.name;
        // Typing goes straight into the name.
        if (auto* f = nameRef.Get()) f->Focus(true);
    };
}

struct LeaveDialog {
    GameObject* panel = nullptr;
    engine::Canvas* canvas = nullptr;
    std::function<void()> openSave;
};

// Leaving with unsaved changes asks first, over a shade that takes every press.
LeaveDialog AddLeavePanel(Scene& scene, EditorExit* exit, const SaveDialog& save, const LoadDialog& load) {
    const engine::Ref<EditorExit> exitRef(exit);
    GameObject* leaveLayer = scene.CreateObject("LeavePanelLayer");
    auto* leaveCanvas = leaveLayer->AddComponent<engine::Canvas>();
    leaveCanvas->FitWhole = true;
    leaveCanvas->SortingOrder = 20;
    GameObject* leavePanel = scene.CreateObject("LeavePanel", leaveLayer);
    leavePanel->AddComponent<engine::RectTransform>()->Stretch();
    auto* leaveShade = leavePanel->AddComponent<engine::Image>();
    leaveShade->Color = {0.f, 0.f, 0.f, 0.55f};
    leaveShade->RaycastTarget = true;
    engine::Image* cardShade = ui::Panel(scene, leavePanel, "LeaveCard", {0.5f, 0.5f}, {0.f, 0.f},
                                         {900.f, 560.f}, {0.08f, 0.10f, 0.17f, 1.f}, 24.f);
    cardShade->RaycastTarget = true;
    GameObject* leaveCard = cardShade->GetGameObject();
    EditorLabel(scene, leaveCard, "LeaveTitle", {0.f, 190.f}, {820.f, 90.f}, 52.f,
                engine::TextAlign::MiddleCenter)
        ->Value = "Leave the editor?";
    EditorLabel(scene, leaveCard, "LeaveBody", {0.f, 60.f}, {820.f, 130.f}, 38.f,
                engine::TextAlign::MiddleCenter)
        ->Value = "The changes since the last save will be lost.";
    const engine::Ref<GameObject> leaveRef(leavePanel);
    auto openSave = OpenSave(save.panel, load.panel, leavePanel, save.name);
    OnClick(EditorButton(scene, leaveCard, "SaveFirstButton", "Save first", {-290.f, -150.f}, {260.f, 110.f},
                         38.f),
            openSave);
    OnClick(EditorButton(scene, leaveCard, "LeaveButton", "Leave", {0.f, -150.f}, {260.f, 110.f}, 38.f),
            [exitRef] {
                if (auto* e = exitRef.Get()) e->LeaveNow();
            });
    OnClick(EditorButton(scene, leaveCard, "StayButton", "Stay", {290.f, -150.f}, {260.f, 110.f}, 38.f),
            [leaveRef] {
                if (auto* l = leaveRef.Get()) l->SetActive(false);
            });
    leavePanel->SetActive(false);
    return {leavePanel, leaveCanvas, openSave};
}

// Save... and Load..., and the help line under them.
void AddFileButtons(Scene& scene, Sheet& sheet, const LeaveDialog& leave, const SaveDialog& save,
                    const LoadDialog& load) {
    GameObject* canvas = sheet.canvas;
    const engine::Ref<GameObject> saveRef(save.panel), loadRef(load.panel);
    const engine::Ref<DisplayFiles> filesRef(load.files);
    const auto& openSave = leave.openSave;
    engine::Button* saveButton = EditorButton(scene, canvas, "SaveButton", "Save...", {});
    OnClick(saveButton, openSave);
    sheet.Place(saveButton->GetGameObject(), Wide(-830.f, -285.f, 180.f, 54.f, 24.f),
                Tall(175.f, 420.f, 210.f, 96.f, 40.f));
    engine::Button* loadButton = EditorButton(scene, canvas, "LoadButton", "Load...", {});
    OnClick(loadButton, [saveRef, loadRef, filesRef] {
        if (auto* s = saveRef.Get()) s->SetActive(false);
        if (auto* p = loadRef.Get()) p->SetActive(true);
        if (auto* f = filesRef.Get()) f->LoadAndDisplayFiles();
    });
    sheet.Place(loadButton->GetGameObject(), Wide(-640.f, -285.f, 180.f, 54.f, 24.f),
                Tall(405.f, 420.f, 210.f, 96.f, 40.f));
    engine::Text* help = EditorLabel(scene, canvas, "Help", {}, {}, 17.f);
    help->Value =
        "Left button paints, right erases, middle picks; S: smooth painting\n"
        "Ctrl+Z / Ctrl+Y: undo / redo; a teleporter, then another: a link";
    sheet.Place(help->GetGameObject(), Wide(-610.f, -345.f, 660.f, 50.f, 17.f),
                Tall(0.f, 80.f, 1040.f, 140.f, 30.f));
}

}  // namespace

void BuildEditorScene(Scene& scene) {
    AddCameraAndLight(scene);
    const Board made = AddBoard(scene);

    GameObject* canvasObject = scene.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->ReferenceResolution = EditorLayout::CanvasSize(EditorLayout::ScreenAspect());
    canvas->FitWhole = true;
    canvas->InSafeArea = true;
    Sheet sheet{canvasObject, {}};

    auto* exit = scene.CreateObject("EditorExit")->AddComponent<EditorExit>();
    AddHeader(scene, sheet, exit);
    GameObject* palette = AddPalette(scene, sheet);
    EditorPaintTiles* painter = AddReadouts(scene, sheet, made.board);
    GameObject* tools = AddToolButtons(scene, sheet, painter);
    AddGridSize(scene, sheet, tools, made);
    const SaveDialog save = AddSavePanel(scene);
    const LoadDialog load = AddLoadPanel(scene);
    const LeaveDialog leave = AddLeavePanel(scene, exit, save, load);
    AddFileButtons(scene, sheet, leave, save, load);
    painter->savePanel = save.panel;
    painter->loadPanel = load.panel;
    exit->confirmPanel = leave.panel;
    exit->savePanel = save.panel;
    exit->loadPanel = load.panel;
    exit->painter = painter;

    auto* layout = canvasObject->AddComponent<EditorLayout>();
    layout->canvas = canvas;
    layout->parts = std::move(sheet.parts);
    layout->palette = palette;
    for (GameObject* panel : {save.panel, load.panel})
        layout->dialogs.push_back(panel->Parent()->GetComponent<engine::Canvas>());
    layout->dialogs.push_back(leave.canvas);
    layout->loadCard = load.panel->GetComponent<engine::RectTransform>();
    layout->loadList = load.list->GetComponent<engine::RectTransform>();
    layout->loadTitle = load.title->GetGameObject()->GetComponent<engine::RectTransform>();
    layout->loadMessage = load.files->message->GetGameObject()->GetComponent<engine::RectTransform>();
    layout->loadFooter = load.footer->GetComponent<engine::RectTransform>();
    layout->files = load.files;
    layout->Apply();
}

void RegisterEditorScene() {
    engine::SceneManager::Register(SceneNames::Editor, BuildEditorScene);
    // The desktop main menu's way in, before Quit; once however often the content is registered.
    auto& entries = MainMenuEntries();
    if (std::none_of(entries.begin(), entries.end(),
                     [](const MainMenuEntry& e) { return e.caption == "Editor"; })) {
        auto quit = std::find_if(entries.begin(), entries.end(),
                                 [](const MainMenuEntry& e) { return e.caption == "Quit"; });
        entries.insert(quit, {"Editor", SceneNames::Editor, {}, true});
    }
    engine::Resources::RegisterTemplate("Prefabs/editor/linkLine", [](Scene& scene, GameObject* parent) {
        GameObject* o = scene.CreateObject("LinkLine", parent);
        auto* line = o->AddComponent<engine::LineRenderer>();
        line->UseWorldSpace = true;
        // From yellow at the sending end to cyan at the receiving one, so the direction reads at a glance.
        line->StartWidth = line->EndWidth = 0.005f;
        line->StartColor = {1.f, 0.85f, 0.2f, 0.85f};
        line->EndColor = {0.3f, 0.9f, 1.f, 0.85f};
        line->SortingOrder = 30;
        return o;
    });
    engine::Resources::RegisterTemplate("Prefabs/editor/linkStart", [](Scene& scene, GameObject* parent) {
        GameObject* o = scene.CreateObject("LinkStart", parent);
        auto* ring = o->AddComponent<engine::LineRenderer>();
        const float h = LevelData::Instance().TileScale() * 0.45f;
        ring->Positions = {{-h, -h, 0.f}, {h, -h, 0.f}, {h, h, 0.f}, {-h, h, 0.f}};
        ring->Loop = true;
        ring->StartWidth = ring->EndWidth = 0.006f;
        ring->StartColor = ring->EndColor = {1.f, 0.85f, 0.2f, 1.f};
        ring->SortingOrder = 31;
        return o;
    });
}

}  // namespace quorvel::content
