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
#include "game/editor/EditorExit.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorPaintTiles.h"
#include "game/editor/EditorTools.h"
#include "game/editor/EditorWidgets.h"
#include "game/flow/SceneDoor.h"
#include "game/ui/Widgets.h"

namespace quorvel::content {

namespace {

using engine::GameObject;
using engine::Scene;

// Two arrangements, chosen by the window's shape and never changing the window itself. Landscape: the
// author's panel on the left of a canvas 1080 units high (at least kNarrowest wide, so the text keeps its size
// on a 4:3 screen) and the board framed right of it. Portrait: a header with Back, the board under it and the
// panel across the bottom on a canvas 1080 units wide, its controls sized for a finger.
constexpr float kCanvasHeight = 1080.f, kNarrowest = 1440.f;
// The panel's share of the landscape canvas, in units: the board is framed in what lies right of it.
constexpr float kPanelUnits = 768.f;
// Portrait: the canvas's width, the least height it keeps (taller windows get more board), the header's
// height and the top of the panel, in units from the bottom.
constexpr float kTallWidth = 1080.f, kTallLeast = 2020.f, kHeader = 140.f, kTallPanelTop = 1270.f;

bool Portrait(float aspect) { return aspect < 1.f; }

// The canvas in units for a window shape.
glm::vec2 CanvasSize(float aspect) {
    if (Portrait(aspect)) {
        const float height = std::max(kTallLeast, kTallWidth / aspect);
        return {height * aspect, height};
    }
    return {std::max(kNarrowest, kCanvasHeight * aspect), kCanvasHeight};
}

// Where the board stands on screen, as fractions of its width and height: its middle and the room it may take.
struct BoardSpan {
    glm::vec2 centre, size;
};
BoardSpan SpanOfBoard(float aspect) {
    const glm::vec2 canvas = CanvasSize(aspect);
    if (Portrait(aspect)) {
        const float top = canvas.y - kHeader, bottom = kTallPanelTop;
        return {{0.5f, (top + bottom) * 0.5f / canvas.y}, {0.94f, (top - bottom) / canvas.y}};
    }
    const float panel = kPanelUnits / canvas.x;
    return {{(1.f + panel) * 0.5f, 0.5f}, {1.f - panel - 0.1f, 0.92f}};
}

float ScreenAspect() { return float(engine::Screen::Width()) / float(std::max(1, engine::Screen::Height())); }

// Keeps the board framed in its part of the screen, whatever its size and the window's shape.
class EditorCameraFit : public engine::Component {
public:
    engine::Camera* camera = nullptr;
    void LateUpdate() override {
        if (!camera) return;
        const LevelData& d = LevelData::Instance();
        const float aspect = camera->Aspect() > 0.f ? camera->Aspect() : 1.6f;
        const float ratio = d.LevelHeight > 0 ? float(d.LevelWidth) / float(d.LevelHeight) : 1.f;
        const float tanHalf = std::tan(glm::radians(camera->FieldOfView * 0.5f));
        const BoardSpan span = SpanOfBoard(aspect);
        // Wall tops stand a little in front of the board and look about a tenth larger than it.
        const float seen = 1.12f;
        const float distance = std::max(seen / (span.size.y * 2.f * tanHalf),
                                        seen * ratio / (span.size.x * 2.f * tanHalf * aspect));
        const float halfHeight = distance * tanHalf, halfWidth = halfHeight * aspect;
        GetTransform().LocalPosition = {-(span.centre.x - 0.5f) * 2.f * halfWidth, -(span.centre.y - 0.5f) * 2.f * halfHeight,
                                        -distance};
    }
};

// One part of the screen and where it goes in each arrangement: anchor (pivot in its middle), position and
// size in canvas units, and for text its size.
struct Spot {
    glm::vec2 anchor{0.5f}, position{0.f}, size{100.f};
    float font = 0.f;
};
struct Part {
    engine::RectTransform* rect = nullptr;
    Spot wide, tall;
};

// Puts every part where the window's shape wants it, sizes the canvases (see CanvasSize), lays the palette
// out as named entries (landscape) or a grid of pictures (portrait), and gives the load list the rows it has
// room for.
class EditorLayout : public engine::Component {
public:
    engine::Canvas* canvas = nullptr;
    std::vector<Part> parts;
    // Each with its own canvas, drawn over the rest: the save, load and leave panels, placed over the board
    // (landscape) or across the screen (portrait).
    std::vector<engine::Canvas*> dialogs;
    engine::GameObject* palette = nullptr;
    engine::RectTransform* loadCard = nullptr;
    engine::RectTransform* loadList = nullptr;
    DisplayFiles* files = nullptr;
    engine::RectTransform* loadFooter = nullptr;
    engine::RectTransform* loadTitle = nullptr;
    engine::RectTransform* loadMessage = nullptr;

    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }

    void Apply() {
        if (!canvas) return;
        const float aspect = ScreenAspect();
        const bool tall = Portrait(aspect);
        const glm::vec2 size = CanvasSize(aspect);
        const std::size_t entries = palette ? palette->Children().size() : 0;
        if (size == applied_ && entries == entries_) return;
        applied_ = size;
        entries_ = entries;
        canvas->ReferenceResolution = size;
        for (const Part& p : parts) Put(p.rect, tall ? p.tall : p.wide);
        PlacePalette(tall);
        // The dialogs' units: 1040 across the screen's width in portrait; in landscape a 1.7 times finer grid
        // than the panel's, centred over the board.
        const glm::vec2 dialog = tall ? glm::vec2(1040.f, 1040.f / aspect) : size * 1.7f;
        for (engine::Canvas* c : dialogs) {
            c->ReferenceResolution = dialog;
            for (engine::GameObject* card : c->GetGameObject()->Children()) {
                auto* rt = card->GetComponent<engine::RectTransform>();
                if (!rt || rt->AnchorMin != rt->AnchorMax) continue;  // a shade over the whole screen
                rt->AnchorMin = rt->AnchorMax = {tall ? 0.5f : 0.f, 0.5f};
                rt->Pivot = {0.5f, 0.5f};
                const float half = rt->SizeDelta.x * 0.5f;
                rt->AnchoredPosition.x = tall ? 0.f : std::min(SpanOfBoard(aspect).centre.x * dialog.x, dialog.x - half - 20.f);
            }
        }
        FitLoadList(dialog.y);
    }

private:
    glm::vec2 applied_{-1.f};
    std::size_t entries_ = 0;

    static void Put(engine::RectTransform* rt, const Spot& s) {
        if (!rt) return;
        rt->AnchorMin = rt->AnchorMax = s.anchor;
        rt->Pivot = {0.5f, 0.5f};
        rt->AnchoredPosition = s.position;
        rt->SizeDelta = s.size;
        if (s.font > 0.f)
            if (auto* t = rt->GetGameObject()->GetComponent<engine::Text>()) t->FontSize = s.font;
        // A button's caption and a field's text follow its size.
        if (s.font > 0.f)
            for (engine::GameObject* child : rt->GetGameObject()->Children())
                if (auto* t = child->GetComponent<engine::Text>(); t && (child->Name == "Caption" || child->Name == "Text"))
                    t->FontSize = s.font;
    }

    // Landscape: four named entries to a row; portrait: nine pictures to a row, each a finger's width.
    void PlacePalette(bool tall) {
        if (!palette) return;
        int a = 0;
        for (engine::GameObject* entry : palette->Children()) {
            auto* rt = entry->GetComponent<engine::RectTransform>();
            if (!rt) continue;
            if (tall) {
                rt->AnchoredPosition = {-534.f + float(a % 9) * 119.f, -58.f - float(a / 9) * 116.f};
                rt->SizeDelta = {113.f, 108.f};
            } else {
                rt->AnchoredPosition = AllTileDisplay::EntryPosition(a);
                rt->SizeDelta = {194.f, 46.f};
            }
            for (engine::GameObject* part : entry->Children()) {
                auto* pr = part->GetComponent<engine::RectTransform>();
                if (part->Name == "Picture" && pr) {
                    pr->AnchorMin = pr->AnchorMax = pr->Pivot = {tall ? 0.5f : 0.f, 0.5f};
                    pr->AnchoredPosition = {tall ? 0.f : 3.f, 0.f};
                    pr->SizeDelta = tall ? glm::vec2(88.f) : glm::vec2(40.f);
                }
                if (part->Name == "Name") part->SetActive(!tall);  // the selected tile's label names it
            }
            ++a;
        }
    }

    // The load panel takes the dialog's height less a margin; the list as many rows as fit between its title
    // and its buttons.
    void FitLoadList(float dialogHeight) {
        if (!loadCard || !loadList || !files) return;
        const float height = std::min(1760.f, dialogHeight - 80.f), top = 140.f, bottom = 200.f;
        loadCard->SizeDelta.y = height;
        const float list = height - top - bottom;
        loadList->SizeDelta = {960.f, list};
        loadList->AnchoredPosition = {0.f, (bottom - top) * 0.5f};
        files->visibleRows = std::max(1, int(list / files->rowHeight));
        files->firstRowY = list * 0.5f - files->rowHeight * 0.5f;
        if (loadTitle) loadTitle->AnchoredPosition.y = height * 0.5f - 70.f;
        if (loadFooter) loadFooter->AnchoredPosition.y = -height * 0.5f + 75.f;
        if (loadMessage) loadMessage->AnchoredPosition.y = -height * 0.5f + 165.f;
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

// The editor's look over the widget kit: plain captions and flat slate buttons, a finer grid than the menus'.
const ui::ButtonStyle kButton{{0.24f, 0.30f, 0.48f, 1.f}, 24.f, false, 10.f};

engine::Text* EditorLabel(Scene& scene, GameObject* parent, const char* name, glm::vec2 position, glm::vec2 size,
                          float font, engine::TextAlign align = engine::TextAlign::MiddleLeft) {
    return ui::Label(scene, parent, name, "", {0.5f, 0.5f}, position, size, font, false, ui::colors::text, align);
}

engine::Button* EditorButton(Scene& scene, GameObject* parent, const char* name, const char* caption, glm::vec2 position,
                             glm::vec2 size = {180.f, 54.f}, float font = 24.f) {
    ui::ButtonStyle style = kButton;
    style.fontSize = font;
    return ui::ButtonOf(ui::TextButton(scene, parent, name, caption, {0.5f, 0.5f}, position, size, style));
}

TextField* Field(Scene& scene, GameObject* parent, const char* name, const char* value, glm::vec2 position, glm::vec2 size,
                 float font = 24.f, engine::TextAlign align = engine::TextAlign::MiddleCenter) {
    engine::Image* plate = ui::Panel(scene, parent, name, {0.5f, 0.5f}, position, size, {0.05f, 0.06f, 0.10f, 1.f}, 6.f);
    plate->RaycastTarget = true;
    engine::Text* t = ui::Label(scene, plate->GetGameObject(), "Text", value, {0.5f, 0.5f}, {0.f, 0.f}, size, font, false,
                                ui::colors::text, align);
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
    engine::Image* shade = ui::Panel(scene, layer, name, {0.5f, 0.5f}, {0.f, 0.f}, size, {0.08f, 0.10f, 0.17f, 0.97f}, 24.f);
    shade->RaycastTarget = true;  // presses on the panel do not reach the board
    GameObject* o = shade->GetGameObject();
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
    // the side, so floor, lines and tiles at other depths would not line up on screen.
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
    canvas->ReferenceResolution = CanvasSize(ScreenAspect());
    canvas->FitWhole = true;
    canvas->InSafeArea = true;
    GameObject* ui = canvasObject;
    std::vector<Part> parts;
    // Landscape spots are given from the middle of a 1920 x 1080 area that keeps to the left edge; portrait
    // ones from the bottom middle of the canvas (the header's from the top middle).
    auto wide = [](float x, float y, float w, float h, float font = 0.f) { return Spot{{0.f, 0.5f}, {960.f + x, y}, {w, h}, font}; };
    auto tall = [](float x, float y, float w, float h, float font = 0.f) { return Spot{{0.5f, 0.f}, {x, y}, {w, h}, font}; };
    auto top = [](float x, float y, float w, float h, float font = 0.f) { return Spot{{0.5f, 1.f}, {x, y}, {w, h}, font}; };
    auto place = [&parts](GameObject* o, Spot w, Spot t) { parts.push_back({o->GetComponent<engine::RectTransform>(), w, t}); };

    GameObject* exitObject = scene.CreateObject("EditorExit");
    auto* exit = exitObject->AddComponent<EditorExit>();
    const engine::Ref<EditorExit> exitRef(exit);
    engine::Button* back = EditorButton(scene, ui, "BackButton", "Back", {});
    OnClick(back, [exitRef] {
        if (auto* e = exitRef.Get()) e->Leave();
    });
    place(back->GetGameObject(), wide(-885.f, 505.f, 130.f, 54.f, 24.f), top(-390.f, -70.f, 240.f, 100.f, 42.f));
    engine::Text* title = EditorLabel(scene, ui, "Title", {}, {}, 34.f);
    title->Value = "Level editor";
    place(title->GetGameObject(), wide(-520.f, 505.f, 560.f, 54.f, 34.f), top(90.f, -70.f, 640.f, 100.f, 48.f));

    GameObject* palette = ui::Box(scene, ui, "Palette", {0.5f, 0.5f}, {}, {0.f, 0.f});
    palette->AddComponent<AllTileDisplay>()->tileContainer = palette;
    place(palette, wide(-560.f, -535.f, 0.f, 0.f), tall(0.f, 1262.f, 0.f, 0.f));

    // The painter's own label is the cell readout, drawn only with the debug switch (the painter always runs).
    engine::Text* selected = EditorLabel(scene, ui, "SelectedTile", {}, {}, 22.f);
    place(selected->GetGameObject(), wide(-785.f, -20.f, 310.f, 60.f, 22.f), tall(-250.f, 745.f, 520.f, 90.f, 34.f));
    engine::Text* readout = EditorLabel(scene, ui, "CellUnderPointer", {}, {}, 22.f);
    place(readout->GetGameObject(), wide(-540.f, -20.f, 160.f, 60.f, 22.f), tall(130.f, 745.f, 200.f, 60.f, 30.f));
    auto* painter = readout->GetGameObject()->AddComponent<EditorPaintTiles>();
    painter->board = board;
    painter->selectedTileText = selected;
    painter->SetSelectedTile(painter->selectedTile);
    readout->SetEnabled(EditorDebugReadouts());
    engine::Text* world = EditorLabel(scene, ui, "PointerWorld", {}, {}, 18.f);
    world->GetGameObject()->AddComponent<DebugMousePos>();
    world->GetGameObject()->SetActive(EditorDebugReadouts());
    place(world->GetGameObject(), wide(-330.f, -20.f, 220.f, 60.f, 18.f), tall(385.f, 745.f, 290.f, 60.f, 30.f));

    GameObject* tools = scene.CreateObject("EditorTools", ui);
    auto* tool = tools->AddComponent<EditorTools>();
    tool->painter = painter;
    // The lowest part of the panel, as wide as the palette: a long solution wraps there.
    tool->verifyText = EditorLabel(scene, ui, "VerifyResult", {}, {}, 22.f, engine::TextAlign::UpperLeft);
    place(tool->verifyText->GetGameObject(), wide(-537.f, -473.f, 800.f, 124.f, 22.f), tall(0.f, 235.f, 1040.f, 170.f, 30.f));
    const engine::Ref<EditorTools> toolRef(tool);
    const engine::Ref<EditorPaintTiles> painterRef(painter);
    // The button rows: three to a row in both arrangements.
    auto button = [&](const char* name, const char* caption, int column, int row, std::function<void()> f) {
        engine::Button* b = EditorButton(scene, ui, name, caption, {});
        OnClick(b, std::move(f));
        place(b->GetGameObject(), wide(-830.f + 190.f * float(column), -90.f - 65.f * float(row), 180.f, 54.f, 24.f),
              tall(-360.f + 360.f * float(column), 636.f - 108.f * float(row), 340.f, 96.f, 40.f));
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

    // Grid size.
    const LevelData& level = LevelData::Instance();
    TextField* width = Field(scene, ui, "WidthField", level.LevelWidth > 0 ? std::to_string(level.LevelWidth).c_str() : "8", {}, {});
    place(width->GetGameObject(), wide(-870.f, -220.f, 100.f, 50.f, 24.f), tall(-470.f, 420.f, 130.f, 96.f, 40.f));
    engine::Text* times = EditorLabel(scene, ui, "Times", {}, {}, 24.f, engine::TextAlign::MiddleCenter);
    times->Value = "x";
    place(times->GetGameObject(), wide(-800.f, -220.f, 40.f, 50.f, 24.f), tall(-380.f, 420.f, 50.f, 96.f, 40.f));
    TextField* height = Field(scene, ui, "HeightField", level.LevelHeight > 0 ? std::to_string(level.LevelHeight).c_str() : "8", {}, {});
    place(height->GetGameObject(), wide(-730.f, -220.f, 100.f, 50.f, 24.f), tall(-290.f, 420.f, 130.f, 96.f, 40.f));
    auto* sizer = tools->AddComponent<LevelEditor>();
    sizer->widthTextObject = width->text->GetGameObject();
    sizer->heightTextObject = height->text->GetGameObject();
    sizer->board = board;
    sizer->loadSceneEditModeOBJ = loader;
    sizer->message = EditorLabel(scene, ui, "SizeMessage", {}, {}, 20.f);
    place(sizer->message->GetGameObject(), wide(-590.f, -392.f, 700.f, 30.f, 20.f), tall(0.f, 345.f, 1040.f, 50.f, 30.f));
    const engine::Ref<LevelEditor> sizerRef(sizer);
    engine::Button* resize = EditorButton(scene, ui, "ResizeButton", "New grid", {});
    OnClick(resize, [sizerRef] {
        if (auto* s = sizerRef.Get()) s->ChangeLevelDimensions();
    });
    place(resize->GetGameObject(), wide(-545.f, -220.f, 180.f, 54.f, 24.f), tall(-70.f, 420.f, 250.f, 96.f, 40.f));

    // Save panel.
    GameObject* savePanel = Dialog(scene, "SavePanel", {980.f, 640.f});
    EditorLabel(scene, savePanel, "SaveTitle", {0.f, 240.f}, {900.f, 80.f}, 48.f, engine::TextAlign::MiddleCenter)->Value =
        "Save the level as";
    TextField* name = Field(scene, savePanel, "LevelName", "", {0.f, 120.f}, {860.f, 110.f}, 48.f, engine::TextAlign::MiddleLeft);
    // The name starts a little in from the field's rounded edge.
    for (GameObject* o : {name->text->GetGameObject()}) {
        auto* rt = o->GetComponent<engine::RectTransform>();
        rt->SizeDelta = {-40.f, 0.f};
    }
    auto* saver = savePanel->AddComponent<SaveLevel>();
    saver->levelName = name->text;
    saver->outputText = EditorLabel(scene, savePanel, "SaveMessage", {0.f, -215.f}, {900.f, 180.f}, 32.f, engine::TextAlign::MiddleCenter);
    const engine::Ref<SaveLevel> saverRef(saver);
    engine::Button* overwrite = EditorButton(scene, savePanel, "OverwriteToggle", "Overwrite: off", {-290.f, -30.f}, {360.f, 110.f}, 38.f);
    // The panel may still be hidden while this is built: its caption is found among hidden objects too.
    const engine::Ref<engine::Text> overwriteCaption(overwrite->GetGameObject()->GetComponentInChildren<engine::Text>(true));
    OnClick(overwrite, [saverRef, overwriteCaption] {
        if (auto* s = saverRef.Get()) {
            s->ToggleOverwrite();
            if (auto* caption = overwriteCaption.Get()) caption->Value = s->overwriteFiles ? "Overwrite: on" : "Overwrite: off";
        }
    });
    OnClick(EditorButton(scene, savePanel, "SaveNowButton", "Save", {110.f, -30.f}, {200.f, 110.f}, 38.f), [saverRef] {
        if (auto* s = saverRef.Get()) s->SaveLevelJSON();
    });
    const engine::Ref<GameObject> saveRef(savePanel);
    OnClick(EditorButton(scene, savePanel, "CloseSaveButton", "Close", {340.f, -30.f}, {220.f, 110.f}, 38.f), [saveRef] {
        if (auto* p = saveRef.Get()) p->SetActive(false);
    });

    // Load panel: the list of saved levels, one finger-high row each, scrolling.
    GameObject* loadPanel = Dialog(scene, "LoadPanel", {1000.f, 1700.f});
    engine::Text* loadTitle = EditorLabel(scene, loadPanel, "LoadTitle", {0.f, 780.f}, {940.f, 80.f}, 48.f, engine::TextAlign::MiddleCenter);
    loadTitle->Value = "Load a level";
    GameObject* list = ui::Box(scene, loadPanel, "LevelList", {0.5f, 0.5f}, {0.f, 0.f}, {960.f, 1300.f});
    auto* files = loadPanel->AddComponent<DisplayFiles>();
    files->scrollViewContent = list;
    files->rowHeight = 110.f;
    files->message = EditorLabel(scene, loadPanel, "LoadMessage", {0.f, -680.f}, {960.f, 50.f}, 32.f, engine::TextAlign::MiddleCenter);
    GameObject* footer = ui::Box(scene, loadPanel, "LoadFooter", {0.5f, 0.5f}, {0.f, -775.f}, {960.f, 110.f});
    files->rangeText = EditorLabel(scene, footer, "LoadRange", {80.f, 0.f}, {260.f, 60.f}, 32.f, engine::TextAlign::MiddleCenter);
    files->buttonTemplate = [](Scene& s, GameObject* parent) {
        // Rows stand 110 units apart: each a little less tall, so that neighbours never touch.
        engine::Image* plate = ui::Panel(s, parent, "LevelButton", {0.5f, 0.5f}, {0.f, 0.f}, {940.f, 96.f}, kButton.color, 12.f);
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
    engine::Button* up = EditorButton(scene, footer, "ScrollUpButton", "Up", {-380.f, 0.f}, {180.f, 110.f}, 38.f);
    OnClick(up, [filesRef] {
        if (auto* f = filesRef.Get()) f->Scroll(-std::max(1, f->visibleRows - 1));
    });
    engine::Button* down = EditorButton(scene, footer, "ScrollDownButton", "Down", {-180.f, 0.f}, {180.f, 110.f}, 38.f);
    OnClick(down, [filesRef] {
        if (auto* f = filesRef.Get()) f->Scroll(std::max(1, f->visibleRows - 1));
    });
    files->scrollControls = {up->GetGameObject(), down->GetGameObject()};
    OnClick(EditorButton(scene, footer, "CloseLoadButton", "Close", {360.f, 0.f}, {220.f, 110.f}, 38.f), [loadRef] {
        if (auto* p = loadRef.Get()) p->SetActive(false);
    });

    // Leaving with unsaved changes asks first, over a shade that takes every press.
    GameObject* leaveLayer = scene.CreateObject("LeavePanelLayer");
    auto* leaveCanvas = leaveLayer->AddComponent<engine::Canvas>();
    leaveCanvas->FitWhole = true;
    leaveCanvas->SortingOrder = 20;
    GameObject* leavePanel = scene.CreateObject("LeavePanel", leaveLayer);
    leavePanel->AddComponent<engine::RectTransform>()->Stretch();
    auto* leaveShade = leavePanel->AddComponent<engine::Image>();
    leaveShade->Color = {0.f, 0.f, 0.f, 0.55f};
    leaveShade->RaycastTarget = true;
    engine::Image* cardShade =
        ui::Panel(scene, leavePanel, "LeaveCard", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 560.f}, {0.08f, 0.10f, 0.17f, 1.f}, 24.f);
    cardShade->RaycastTarget = true;
    GameObject* leaveCard = cardShade->GetGameObject();
    EditorLabel(scene, leaveCard, "LeaveTitle", {0.f, 190.f}, {820.f, 90.f}, 52.f, engine::TextAlign::MiddleCenter)->Value =
        "Leave the editor?";
    EditorLabel(scene, leaveCard, "LeaveBody", {0.f, 60.f}, {820.f, 130.f}, 38.f, engine::TextAlign::MiddleCenter)->Value =
        "The changes since the last save will be lost.";
    const engine::Ref<GameObject> leaveRef(leavePanel);
    engine::Text* typedName = name->text;
    const engine::Ref<TextField> nameRef(name);
    auto openSave = [saveRef, loadRef, leaveRef, typedName, nameRef] {
        if (auto* l = loadRef.Get()) l->SetActive(false);
        if (auto* l = leaveRef.Get()) l->SetActive(false);
        if (auto* p = saveRef.Get()) p->SetActive(true);
        // The level's own name to start with, so a loaded level saves back under its name.
        if (typedName->Value.empty() && PlainLevelName(LevelData::Instance().CurrentLevel.name))
            typedName->Value = LevelData::Instance().CurrentLevel.name;
        // Typing goes straight into the name.
        if (auto* f = nameRef.Get()) f->Focus(true);
    };
    OnClick(EditorButton(scene, leaveCard, "SaveFirstButton", "Save first", {-290.f, -150.f}, {260.f, 110.f}, 38.f), openSave);
    OnClick(EditorButton(scene, leaveCard, "LeaveButton", "Leave", {0.f, -150.f}, {260.f, 110.f}, 38.f), [exitRef] {
        if (auto* e = exitRef.Get()) e->LeaveNow();
    });
    OnClick(EditorButton(scene, leaveCard, "StayButton", "Stay", {290.f, -150.f}, {260.f, 110.f}, 38.f), [leaveRef] {
        if (auto* l = leaveRef.Get()) l->SetActive(false);
    });
    leavePanel->SetActive(false);

    engine::Button* saveButton = EditorButton(scene, ui, "SaveButton", "Save...", {});
    OnClick(saveButton, openSave);
    place(saveButton->GetGameObject(), wide(-830.f, -285.f, 180.f, 54.f, 24.f), tall(175.f, 420.f, 210.f, 96.f, 40.f));
    engine::Button* loadButton = EditorButton(scene, ui, "LoadButton", "Load...", {});
    OnClick(loadButton, [saveRef, loadRef, filesRef] {
        if (auto* s = saveRef.Get()) s->SetActive(false);
        if (auto* p = loadRef.Get()) p->SetActive(true);
        if (auto* f = filesRef.Get()) f->LoadAndDisplayFiles();
    });
    place(loadButton->GetGameObject(), wide(-640.f, -285.f, 180.f, 54.f, 24.f), tall(405.f, 420.f, 210.f, 96.f, 40.f));
    engine::Text* help = EditorLabel(scene, ui, "Help", {}, {}, 17.f);
    help->Value =
        "Left button paints, right erases, middle picks; S: smooth painting\n"
        "Ctrl+Z / Ctrl+Y: undo / redo; a teleporter, then another: a link";
    place(help->GetGameObject(), wide(-610.f, -345.f, 660.f, 50.f, 17.f), tall(0.f, 80.f, 1040.f, 140.f, 30.f));
    painter->savePanel = savePanel;
    painter->loadPanel = loadPanel;
    exit->confirmPanel = leavePanel;
    exit->savePanel = savePanel;
    exit->loadPanel = loadPanel;
    exit->painter = painter;

    auto* layout = canvasObject->AddComponent<EditorLayout>();
    layout->canvas = canvas;
    layout->parts = std::move(parts);
    layout->palette = palette;
    for (GameObject* panel : {savePanel, loadPanel})
        layout->dialogs.push_back(panel->Parent()->GetComponent<engine::Canvas>());
    layout->dialogs.push_back(leaveCanvas);
    layout->loadCard = loadPanel->GetComponent<engine::RectTransform>();
    layout->loadList = list->GetComponent<engine::RectTransform>();
    layout->loadTitle = loadTitle->GetGameObject()->GetComponent<engine::RectTransform>();
    layout->loadMessage = files->message->GetGameObject()->GetComponent<engine::RectTransform>();
    layout->loadFooter = footer->GetComponent<engine::RectTransform>();
    layout->files = files;
    layout->Apply();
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
    // Above the reset button, where neither the portrait nor the landscape layout puts anything.
    ui::TextButton(scene, canvas, "BackToEditor", "Editor", {1.f, 0.f}, {-70.f, 235.f}, {220.f, 80.f},
                   ui::ButtonStyle{{0.24f, 0.30f, 0.48f, 0.9f}, 38.f, false, 16.f}, [] { SceneDoor::Go(SceneNames::Editor); });
}

}  // namespace quorvel::content
