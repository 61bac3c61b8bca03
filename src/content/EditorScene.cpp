// The editor's objects: camera framing the board on the right, the author's panel on the left.
#include "content/EditorScene.h"

#include <algorithm>
#include <cmath>

#include "content/MenuScenes.h"
#include "content/PlayScene.h"
#include "content/TileAtlas.h"
#include "engine/Platform.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "game/board/ResizeGrid.h"
#include "game/board/UVMap.h"
#include "game/board/LoadScene.h"
#include "game/core/LevelData.h"
#include "game/core/SceneNames.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorPaintTiles.h"
#include "game/editor/EditorTools.h"
#include "game/editor/EditorWidgets.h"

namespace quorvel::content {

namespace {

using engine::GameObject;
using engine::Scene;

// The panel is laid out on a canvas 1080 units high. A window narrower than 16:9 keeps that height as long as
// the canvas is at least kNarrowest units wide, so that the text keeps its size on a 4:3 screen; the panel
// then takes a larger share of the width and the board the rest.
constexpr float kCanvasHeight = 1080.f, kNarrowest = 1440.f;
// The panel's share of a 1920-unit canvas, in units: the board is framed in what lies right of it.
constexpr float kPanelUnits = 768.f;

float CanvasWidth(float aspect) { return std::max(kNarrowest, kCanvasHeight * aspect); }

// Where the board stands across the screen, as fractions of its width: its middle, and the width it may take.
struct BoardSpan {
    float centre, width;
};
BoardSpan SpanBesidePanel(float aspect) {
    const float panel = kPanelUnits / CanvasWidth(aspect);
    return {(1.f + panel) * 0.5f, 1.f - panel - 0.1f};
}

// Keeps the board framed in the right part of the screen, whatever its size and the window's shape.
class EditorCameraFit : public engine::Component {
public:
    engine::Camera* camera = nullptr;
    void LateUpdate() override {
        if (!camera) return;
        const LevelData& d = LevelData::Instance();
        const float aspect = camera->Aspect() > 0.f ? camera->Aspect() : 1.6f;
        const float ratio = d.LevelHeight > 0 ? float(d.LevelWidth) / float(d.LevelHeight) : 1.f;
        const float tanHalf = std::tan(glm::radians(camera->FieldOfView * 0.5f));
        const BoardSpan span = SpanBesidePanel(aspect);
        // Wall tops stand a little in front of the board and look about a tenth larger than it.
        const float seen = 1.12f;
        const float distance =
            std::max(seen / (0.92f * 2.f * tanHalf), seen * ratio / (span.width * 2.f * tanHalf * aspect));
        const float halfWidth = distance * tanHalf * aspect;
        GetTransform().LocalPosition = {-(span.centre - 0.5f) * 2.f * halfWidth, 0.f, -distance};
    }
};

// Sizes the canvas to the window's shape (see CanvasWidth) and keeps the save and load panels over the board,
// inside the screen.
class EditorCanvasFit : public engine::Component {
public:
    engine::Canvas* canvas = nullptr;
    std::vector<engine::RectTransform*> overBoard;
    void Update() override {
        if (!canvas) return;
        const float aspect = float(engine::Screen::Width()) / float(std::max(1, engine::Screen::Height()));
        const float width = CanvasWidth(aspect);
        canvas->ReferenceResolution = {width, kCanvasHeight};
        // The panels' parent is the 1920-unit panel anchored at the left edge: its middle is 960 units in.
        const float centre = SpanBesidePanel(aspect).centre * width;
        for (engine::RectTransform* rt : overBoard) {
            const float half = rt->SizeDelta.x * 0.5f;
            rt->AnchoredPosition.x = std::min(centre, width - half - 20.f) - 960.f;
        }
    }
};

// A picture made in code, in straight RGBA, filled by `colour(x, y)`.
template <class F>
std::shared_ptr<engine::Texture> PixelTexture(const char* name, int width, int height, bool repeat, F&& colour) {
    auto texture = std::make_shared<engine::Texture>();
    texture->Name = name;
    texture->Width = width;
    texture->Height = height;
    texture->Repeat = repeat;
    texture->Pixels.reserve(size_t(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const glm::vec4 c = colour(x, y);
            for (int i = 0; i < 4; ++i) texture->Pixels.push_back(static_cast<unsigned char>(std::lround(c[i] * 255.f)));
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

engine::RectTransform* Rect(GameObject* o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->AnchorMin = rt->AnchorMax = rt->Pivot = anchor;
    rt->AnchoredPosition = position;
    rt->SizeDelta = size;
    return rt;
}

engine::Text* Label(Scene& scene, GameObject* parent, const char* name, glm::vec2 position, glm::vec2 size, float font,
                    engine::TextAlign align = engine::TextAlign::MiddleLeft) {
    GameObject* o = scene.CreateObject(name, parent);
    Rect(o, {0.5f, 0.5f}, position, size);
    auto* t = o->AddComponent<engine::Text>();
    t->FontSize = font;
    t->Alignment = align;
    return t;
}

engine::Button* TextButton(Scene& scene, GameObject* parent, const char* name, const char* caption, glm::vec2 position,
                           glm::vec2 size = {180.f, 54.f}) {
    GameObject* o = scene.CreateObject(name, parent);
    Rect(o, {0.5f, 0.5f}, position, size);
    auto* plate = o->AddComponent<engine::Image>();
    plate->Color = {0.24f, 0.30f, 0.48f, 1.f};
    plate->CornerRadius = 10.f;
    plate->RaycastTarget = true;
    auto* button = o->AddComponent<engine::Button>();
    GameObject* label = scene.CreateObject("Caption", o);
    label->AddComponent<engine::RectTransform>()->Stretch();
    auto* t = label->AddComponent<engine::Text>();
    t->Value = caption;
    t->FontSize = 24.f;
    return button;
}

TextField* Field(Scene& scene, GameObject* parent, const char* name, const char* value, glm::vec2 position, glm::vec2 size) {
    GameObject* o = scene.CreateObject(name, parent);
    Rect(o, {0.5f, 0.5f}, position, size);
    auto* plate = o->AddComponent<engine::Image>();
    plate->Color = {0.05f, 0.06f, 0.10f, 1.f};
    plate->CornerRadius = 6.f;
    plate->RaycastTarget = true;
    GameObject* label = scene.CreateObject("Text", o);
    label->AddComponent<engine::RectTransform>()->Stretch();
    auto* t = label->AddComponent<engine::Text>();
    t->Value = value;
    t->FontSize = 24.f;
    auto* field = o->AddComponent<TextField>();
    field->text = t;
    return field;
}

GameObject* Panel(Scene& scene, GameObject* parent, const char* name, glm::vec2 position, glm::vec2 size) {
    GameObject* o = scene.CreateObject(name, parent);
    Rect(o, {0.5f, 0.5f}, position, size);
    auto* shade = o->AddComponent<engine::Image>();
    shade->Color = {0.08f, 0.10f, 0.17f, 0.96f};
    shade->CornerRadius = 14.f;
    shade->RaycastTarget = true;  // presses on the panel do not reach the board
    o->SetActive(false);
    return o;
}

template <class F>
void OnClick(engine::Button* b, F&& f) {
    b->OnClick.Subscribe(std::forward<F>(f));
}

}  // namespace

void BuildEditorScene(Scene& scene) {
    GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->Tag = "MainCamera";
    cameraObject->GetTransform().LocalPosition = {0.f, 0.f, -1.5f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->FieldOfView = 60.f;
    cameraObject->AddComponent<EditorCameraFit>()->camera = camera;

    GameObject* light = scene.CreateObject("Directional Light");
    light->GetTransform().LocalRotation = glm::angleAxis(glm::radians(30.f), glm::vec3(1.f, -0.5f, 0.f));
    light->AddComponent<engine::Light>();

    // The board: not turned in the editor; its unit box, scaled to the level, maps the pointer to cells. It is
    // also the board background, a cube whose face toward the camera lies just behind the tiles' plane (the
    // loader stands editor tiles at z -0.05), with the grid between them: the camera looks at the board from
    // the left, so floor, lines and tiles at other depths would not line up on screen.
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

    GameObject* canvasObject = scene.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->ReferenceResolution = {1920.f, kCanvasHeight};
    canvas->FitWhole = true;
    auto* canvasFit = canvasObject->AddComponent<EditorCanvasFit>();
    canvasFit->canvas = canvas;
    // The panel's parts are placed from the middle of a 1920 x 1080 area that keeps to the left edge.
    GameObject* ui = scene.CreateObject("Panel", canvasObject);
    Rect(ui, {0.f, 0.5f}, {0.f, 0.f}, {1920.f, kCanvasHeight});

    // The palette starts a row's gap below the title.
    Label(scene, ui, "Title", {-640.f, 510.f}, {600.f, 50.f}, 34.f)->Value = "Level editor";
    GameObject* palette = scene.CreateObject("Palette", ui);
    Rect(palette, {0.5f, 0.5f}, {-560.f, -535.f}, {0.f, 0.f});
    palette->AddComponent<AllTileDisplay>()->tileContainer = palette;

    // The painter's own label is the cell readout.
    engine::Text* selected = Label(scene, ui, "SelectedTile", {-785.f, -20.f}, {310.f, 60.f}, 22.f);
    engine::Text* readout = Label(scene, ui, "CellUnderPointer", {-540.f, -20.f}, {160.f, 60.f}, 22.f);
    auto* painter = readout->GetGameObject()->AddComponent<EditorPaintTiles>();
    painter->board = board;
    painter->selectedTileText = selected;
    painter->SetSelectedTile(painter->selectedTile);
    Label(scene, ui, "PointerWorld", {-330.f, -20.f}, {220.f, 60.f}, 18.f)->GetGameObject()->AddComponent<DebugMousePos>();

    GameObject* tools = scene.CreateObject("EditorTools", ui);
    auto* tool = tools->AddComponent<EditorTools>();
    tool->painter = painter;
    // The lowest part of the panel, as wide as the palette: a long solution wraps there.
    tool->verifyText = Label(scene, ui, "VerifyResult", {-537.f, -473.f}, {800.f, 124.f}, 22.f, engine::TextAlign::UpperLeft);
    const engine::Ref<EditorTools> toolRef(tool);
    const engine::Ref<EditorPaintTiles> painterRef(painter);
    OnClick(TextButton(scene, ui, "VerifyButton", "Verify", {-830.f, -90.f}), [toolRef] {
        if (auto* t = toolRef.Get()) t->Verify();
    });
    OnClick(TextButton(scene, ui, "ShowSolutionButton", "Show solution", {-640.f, -90.f}), [toolRef] {
        if (auto* t = toolRef.Get()) t->ShowSolution();
    });
    OnClick(TextButton(scene, ui, "PlayButton", "Play", {-450.f, -90.f}), [toolRef] {
        if (auto* t = toolRef.Get()) t->Play();
    });
    OnClick(TextButton(scene, ui, "UndoButton", "Undo", {-830.f, -155.f}), [painterRef] {
        if (auto* p = painterRef.Get()) p->Undo();
    });
    OnClick(TextButton(scene, ui, "RedoButton", "Redo", {-640.f, -155.f}), [painterRef] {
        if (auto* p = painterRef.Get()) p->Redo();
    });
    auto* unlink = tools->AddComponent<DeleteTeleporterConnections>();
    const engine::Ref<DeleteTeleporterConnections> unlinkRef(unlink);
    OnClick(TextButton(scene, ui, "DeleteLinksButton", "Delete links", {-450.f, -155.f}), [unlinkRef] {
        if (auto* u = unlinkRef.Get()) u->DeleteConnections();
    });

    // Grid size.
    const LevelData& level = LevelData::Instance();
    TextField* width = Field(scene, ui, "WidthField", level.LevelWidth > 0 ? std::to_string(level.LevelWidth).c_str() : "8",
                             {-870.f, -220.f}, {100.f, 50.f});
    Label(scene, ui, "Times", {-800.f, -220.f}, {40.f, 50.f}, 24.f, engine::TextAlign::MiddleCenter)->Value = "x";
    TextField* height = Field(scene, ui, "HeightField", level.LevelHeight > 0 ? std::to_string(level.LevelHeight).c_str() : "8",
                              {-730.f, -220.f}, {100.f, 50.f});
    auto* sizer = tools->AddComponent<LevelEditor>();
    sizer->widthTextObject = width->text->GetGameObject();
    sizer->heightTextObject = height->text->GetGameObject();
    sizer->board = board;
    sizer->loadSceneEditModeOBJ = loader;
    sizer->message = Label(scene, ui, "SizeMessage", {-590.f, -392.f}, {700.f, 30.f}, 20.f);
    const engine::Ref<LevelEditor> sizerRef(sizer);
    OnClick(TextButton(scene, ui, "ResizeButton", "New grid", {-545.f, -220.f}), [sizerRef] {
        if (auto* s = sizerRef.Get()) s->ChangeLevelDimensions();
    });

    // Save panel.
    GameObject* savePanel = Panel(scene, ui, "SavePanel", {420.f, 0.f}, {760.f, 380.f});
    Label(scene, savePanel, "SaveTitle", {0.f, 140.f}, {700.f, 50.f}, 30.f, engine::TextAlign::MiddleCenter)->Value =
        "Save the level as";
    TextField* name = Field(scene, savePanel, "LevelName", "", {0.f, 70.f}, {520.f, 56.f});
    auto* saver = savePanel->AddComponent<SaveLevel>();
    saver->levelName = name->text;
    saver->outputText = Label(scene, savePanel, "SaveMessage", {0.f, -120.f}, {700.f, 110.f}, 20.f, engine::TextAlign::MiddleCenter);
    const engine::Ref<SaveLevel> saverRef(saver);
    engine::Button* overwrite = TextButton(scene, savePanel, "OverwriteToggle", "Overwrite: off", {-190.f, -10.f}, {220.f, 54.f});
    // The panel may still be hidden while this is built: its caption is found among hidden objects too.
    const engine::Ref<engine::Text> overwriteCaption(overwrite->GetGameObject()->GetComponentInChildren<engine::Text>(true));
    OnClick(overwrite, [saverRef, overwriteCaption] {
        if (auto* s = saverRef.Get()) {
            s->ToggleOverwrite();
            if (auto* caption = overwriteCaption.Get()) caption->Value = s->overwriteFiles ? "Overwrite: on" : "Overwrite: off";
        }
    });
    OnClick(TextButton(scene, savePanel, "SaveNowButton", "Save", {40.f, -10.f}), [saverRef] {
        if (auto* s = saverRef.Get()) s->SaveLevelJSON();
    });
    const engine::Ref<GameObject> saveRef(savePanel);
    OnClick(TextButton(scene, savePanel, "CloseSaveButton", "Close", {250.f, -10.f}), [saveRef] {
        if (auto* p = saveRef.Get()) p->SetActive(false);
    });

    // Load panel: the list of saved levels, in three columns a page.
    GameObject* loadPanel = Panel(scene, ui, "LoadPanel", {420.f, 0.f}, {1000.f, 1040.f});
    Label(scene, loadPanel, "LoadTitle", {0.f, 480.f}, {960.f, 50.f}, 30.f, engine::TextAlign::MiddleCenter)->Value =
        "Load a level";
    GameObject* list = scene.CreateObject("LevelList", loadPanel);
    Rect(list, {0.5f, 0.5f}, {0.f, 0.f}, {960.f, 840.f});
    auto* files = loadPanel->AddComponent<DisplayFiles>();
    files->scrollViewContent = list;
    files->rowsPerColumn = 41;
    files->columns = 3;
    files->columnWidth = 320.f;
    files->firstRowY = 420.f;
    files->message = Label(scene, loadPanel, "LoadMessage", {0.f, -420.f}, {960.f, 50.f}, 18.f, engine::TextAlign::MiddleCenter);
    files->pageText = Label(scene, loadPanel, "LoadPage", {-110.f, -480.f}, {200.f, 50.f}, 20.f, engine::TextAlign::MiddleCenter);
    files->buttonTemplate = [](Scene& s, GameObject* parent) {
        GameObject* entry = s.CreateObject("LevelButton", parent);
        // Entries stand 20 units apart: each is a little less tall, so that the names never run together.
        Rect(entry, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 18.f});
        auto* plate = entry->AddComponent<engine::Image>();
        plate->Color = {0.24f, 0.30f, 0.48f, 1.f};
        plate->RaycastTarget = true;
        GameObject* label = s.CreateObject("Name", entry);
        label->AddComponent<engine::RectTransform>()->Stretch();
        auto* t = label->AddComponent<engine::Text>();
        t->FontSize = 17.f;
        auto* loadLevel = entry->AddComponent<LoadLevelEditor>();
        loadLevel->label = t;
        return entry;
    };
    const engine::Ref<GameObject> loadRef(loadPanel);
    const engine::Ref<DisplayFiles> pagesRef(files);
    engine::Button* previous = TextButton(scene, loadPanel, "PreviousPageButton", "Previous", {-330.f, -480.f});
    OnClick(previous, [pagesRef] {
        if (auto* f = pagesRef.Get()) f->PreviousPage();
    });
    engine::Button* next = TextButton(scene, loadPanel, "NextPageButton", "Next", {110.f, -480.f});
    OnClick(next, [pagesRef] {
        if (auto* f = pagesRef.Get()) f->NextPage();
    });
    files->pageControls = {previous->GetGameObject(), next->GetGameObject()};
    OnClick(TextButton(scene, loadPanel, "CloseLoadButton", "Close", {330.f, -480.f}), [loadRef] {
        if (auto* p = loadRef.Get()) p->SetActive(false);
    });

    const engine::Ref<DisplayFiles> filesRef(files);
    engine::Text* typedName = name->text;
    OnClick(TextButton(scene, ui, "SaveButton", "Save...", {-830.f, -285.f}), [saveRef, loadRef, typedName] {
        if (auto* l = loadRef.Get()) l->SetActive(false);
        if (auto* p = saveRef.Get()) p->SetActive(true);
        // The level's own name to start with, so a loaded level saves back under its name.
        if (typedName->Value.empty() && PlainLevelName(LevelData::Instance().CurrentLevel.name))
            typedName->Value = LevelData::Instance().CurrentLevel.name;
    });
    OnClick(TextButton(scene, ui, "LoadButton", "Load...", {-640.f, -285.f}), [saveRef, loadRef, filesRef] {
        if (auto* s = saveRef.Get()) s->SetActive(false);
        if (auto* p = loadRef.Get()) p->SetActive(true);
        if (auto* f = filesRef.Get()) f->LoadAndDisplayFiles();
    });
    Label(scene, ui, "Help", {-610.f, -345.f}, {660.f, 50.f}, 17.f)->Value =
        "Left button paints, right erases, middle picks; S: smooth painting\n"
        "Ctrl+Z / Ctrl+Y: undo / redo; a teleporter, then another: a link";
    painter->savePanel = savePanel;
    painter->loadPanel = loadPanel;
    for (GameObject* panel : {savePanel, loadPanel})
        canvasFit->overBoard.push_back(panel->GetComponent<engine::RectTransform>());
}

void RegisterEditorScene() {
    engine::SceneManager::Register(SceneNames::Editor, BuildEditorScene);
    // The desktop main menu's way in, before Quit; once however often the content is registered.
    auto& entries = MainMenuEntries();
    if (std::none_of(entries.begin(), entries.end(), [](const MainMenuEntry& e) { return e.caption == "Editor"; })) {
        auto quit = std::find_if(entries.begin(), entries.end(), [](const MainMenuEntry& e) { return e.caption == "Quit"; });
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

void AddBackToEditor(Scene& scene, GameObject* canvas) {
    if (!EditorSession::Current().testPlaying) return;
    GameObject* o = scene.CreateObject("BackToEditor", canvas);
    // Above the reset button, where neither the portrait nor the landscape layout puts anything.
    Rect(o, {1.f, 0.f}, {-70.f, 235.f}, {220.f, 80.f});
    auto* plate = o->AddComponent<engine::Image>();
    plate->Color = {0.24f, 0.30f, 0.48f, 0.9f};
    plate->CornerRadius = 16.f;
    plate->RaycastTarget = true;
    GameObject* label = scene.CreateObject("Caption", o);
    label->AddComponent<engine::RectTransform>()->Stretch();
    auto* t = label->AddComponent<engine::Text>();
    t->Value = "Editor";
    t->FontSize = 38.f;
    o->AddComponent<engine::Button>()->OnClick.Subscribe([] { engine::SceneManager::LoadScene(SceneNames::Editor); });
}

}  // namespace quorvel::content
