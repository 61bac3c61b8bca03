// Painting runs in four steps a frame: pointer to cell, readout, pick and keys, then paint or erase.
#include "game/editor/EditorPaintTiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/board/LoadScene.h"
#include "game/core/LevelData.h"
#include "game/editor/EditorExit.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorTools.h"

namespace quorvel {

namespace {

// Lets the author paint, erase and link tiles with the mouse, and take edits back. Each Update
// turns the pointer into a cell before keys and buttons act on it, so the order of its calls
// matters. Tile changes go into LevelData first and then to LoadScene, which rebuilds the wall
// mesh or sets up and removes triggers. Teleporter links are pairs of cell indices, and
// UpdateLines makes the drawn lines match them. Paint records a stroke's starting level in
// EditHistory; Undo and Redo swap snapshots and put them back through Restore.
constexpr int kNormal = static_cast<int>(TileID::normal);
constexpr int kWall = static_cast<int>(TileID::wall);
constexpr int kTeleporter = static_cast<int>(TileID::teleporter);
// Just in front of the wall tops (-0.1): nearer the camera the perspective would pull the line ends
// away from the cells they join.
constexpr float kLineDepth = -0.13f;
// Lies between the wall tops and the link lines, so a line is drawn in front of the marker.
constexpr float kMarkerDepth = -0.12f;

bool OnGrid(int x, int y) {
    const LevelData& d = LevelData::Instance();
    return x >= 0 && y >= 0 && x < d.LevelWidth && y < d.LevelHeight;
}

std::string Vector2Text(float x, float y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", double(x), double(y));
    return buf;
}

}  // namespace

// ---- EditHistory ---------------------------------------------------------------------------------------

void EditHistory::Record(const Level& before) {
    // The same state twice in a row would make an undo step that changes nothing.
    if (!undo_.empty() && undo_.back() == before) return;
    undo_.push_back(before);
    // Beyond kSteps the oldest state is dropped, so the latest edits stay undoable.
    if (undo_.size() > kSteps) undo_.erase(undo_.begin());
    // A new edit starts another course of changes; the states undone before no longer follow from
    // it.
    redo_.clear();
}

// The caller must have checked CanUndo, since back() on an empty vector is undefined. The current
// level moves to the redo stack: with A stored and B current, this returns A and a later Redo
// returns B.
Level EditHistory::Undo(const Level& current) {
    Level back = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back(current);
    return back;
}

Level EditHistory::Redo(const Level& current) {
    Level forward = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back(current);
    return forward;
}

void EditHistory::Clear() {
    undo_.clear();
    redo_.clear();
}

// ---- EditorPaintTiles ----------------------------------------------------------------------------------

void EditorPaintTiles::Awake() {
    loadSceneEditMode = GetScene().FindObjectOfType<LoadScene>(true);
    textRef = GetComponent<engine::Text>();
}

void EditorPaintTiles::Start() {
    EditorSession& session = EditorSession::Current();
    if (session.testPlaying) {
        session.testPlaying = false;
        history = session.history;
        SetSelectedTile(session.selectedTile);
        Restore(session.level);
        return;
    }
    RefitBoard();
    UpdateLines();
    EditorExit::MarkSaved();
}

void EditorPaintTiles::Update() {
    ReadPointer();
    if (textRef) textRef->Value = Vector2Text(float(gridX), float(gridY));
    HandleKeys();
    Paint();
}

void EditorPaintTiles::GridOf(const glm::vec3& p, int& x, int& y) const {
    const LevelData& d = LevelData::Instance();
    glm::vec2 half{0.5f, 0.5f};
    if (board) {
        const glm::vec3 s = board->GetTransform().LocalScale;
        glm::vec2 size{1.f, 1.f};
        if (auto* box = board->GetComponent<engine::PointerArea>()) size = box->Size;
        half = {std::fabs(s.x * size.x) * 0.5f, std::fabs(s.y * size.y) * 0.5f};
    }
    if (d.LevelWidth <= 0 || d.LevelHeight <= 0 || half.x <= 0.f || half.y <= 0.f) {
        x = y = 0;
        return;
    }
    x = static_cast<int>((p.x + half.x) / (2.f * half.x / float(d.LevelWidth)));
    y = static_cast<int>((p.y + half.y) / (2.f * half.y / float(d.LevelHeight)));
}

// Splits the index into column and row: with width 8, index 11 is column 3, row 1. The added half
// moves from the cell's corner to its centre, and a width below 1 is raised to 1 so that the
// division holds.
glm::vec3 EditorPaintTiles::CellCentre(int index, float depth) const {
    const LevelData& d = LevelData::Instance();
    const int w = std::max(1, d.LevelWidth);
    const float t = d.TileScale();
    return {d.BoardSize.x + (float(index % w) + 0.5f) * t, d.BoardSize.y + (float(index / w) + 0.5f) * t, depth};
}

void EditorPaintTiles::ReadPointer() {
    const glm::vec2 mouse = engine::Input::MousePosition();
    glm::vec3 world{0.f};
    if (auto* cam = GetScene().FindObjectOfType<engine::Camera>()) {
        // The camera's distance to the plane z = 0, so the point returned lies on the board's
        // plane; this expects the camera at negative z.
        const float distance = -cam->GetTransform().Position().z;
        world = cam->ScreenToWorldPoint({mouse.x, mouse.y, distance});
    }
    GridOf(world, gridX, gridY);
}

void EditorPaintTiles::HandleKeys() {
    using engine::Input;
    using engine::Key;
    // Stands before the focus test because it is a mouse action: a tile can be picked while a
    // field still has the focus.
    if (Input::GetMouseButtonDown(2))
        SetSelectedTile(LevelData::Instance().Item(gridX + gridY * LevelData::Instance().LevelWidth));
    if (TextField::AnyFocused()) return;  // typed letters belong to the field
    const bool ctrl = Input::GetKey(Key::Control);
    if (ctrl && Input::GetKeyDown(Key::Z)) Undo();
    if (ctrl && Input::GetKeyDown(Key::Y)) Redo();
    // Ctrl is excluded so that a Ctrl+S press does not switch smooth painting.
    if (!ctrl && Input::GetKeyDown(Key::S)) smoothPaint = !smoothPaint;
}

void EditorPaintTiles::Paint() {
    using engine::Input;
    const bool panelShown = (savePanel && savePanel->ActiveInHierarchy()) || (loadPanel && loadPanel->ActiveInHierarchy());
    const bool left = Input::GetMouseButton(0), right = Input::GetMouseButton(1);
    // One undo step per stroke: the level at the press, kept when the stroke changed anything.
    if (!left && !right && strokeStart) {
        if (*strokeStart != CurrentState()) history.Record(*strokeStart);
        strokeStart.reset();
    }
    if (panelShown) return;
    if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1))
        pressOnUi = engine::TopmostUIAt(Input::MousePosition()) != nullptr;
    // Held from press to release: a drag that began on a button does not start painting when it
    // slides onto the board.
    if (!left && !right) pressOnUi = false;
    if (pressOnUi) return;
    const bool pressed = Input::GetMouseButtonDown(0);
    // Taken before this frame's tile change, so the snapshot shows the level as it was at the
    // press. A second button pressed during the stroke does not replace it.
    if ((pressed || Input::GetMouseButtonDown(1)) && !strokeStart && OnGrid(gridX, gridY)) strokeStart = CurrentState();
    LevelData& d = LevelData::Instance();
    // The grid test comes first because an index alone can mislead: on a grid 8 wide, x = 8, y = 0
    // would give 8, the first cell of the next row.
    const int c = OnGrid(gridX, gridY) ? d.Item(gridX + gridY * d.LevelWidth) : -1;
    if (left) {
        // Clicking a teleporter while teleporters are selected links it instead of painting. Only
        // the press counts, so holding the button does not link again each frame.
        if (pressed && c == selectedTile && selectedTile == kTeleporter) {
            TryConnectTeleporters(gridX, gridY);
            return;
        }
        // Skips cells that already hold the tile, which spares a rebuild in each frame the button
        // is held. Walls follow a drag at any time; other kinds need smoothPaint or a fresh press.
        if (c != selectedTile) {
            if (selectedTile == kWall)
                PaintWall(gridX, gridY);
            else if (smoothPaint || pressed)
                PaintTrigger(gridX, gridY);
        }
    } else if (right) {
        EraseTile(gridX, gridY);
    }
}

void EditorPaintTiles::SetSelectedTile(int tileID) {
    selectedTile = tileID;
    const std::string name = tileID >= 0 && tileID < TileCount ? TileName(tileID) : "";
    if (selectedTileText) selectedTileText->Value = "Selected Tile: \n" + name;
}

// Turns a cell back into floor and removes what hangs on it: links, line objects, a pending link
// start, then the wall mesh or the trigger. The old kind is read first because it decides which of
// these apply.
void EditorPaintTiles::EraseTile(int x, int y) {
    LevelData& d = LevelData::Instance();
    if (!OnGrid(x, y)) return;
    const int index = x + y * d.LevelWidth;
    const int old = d.Item(index);
    if (old == kNormal) return;
    if (old == kTeleporter) {
        if (auto& links = d.TeleporterConnections()) {
            const float i = float(index);
            // Goes by either end, so links into the teleporter vanish as well as the one leaving
            // it. Erasing cell 5 drops both 5 to 9 and 2 to 5.
            links->erase(std::remove_if(links->begin(), links->end(), [i](const Vector2f& l) { return l.x == i || l.y == i; }),
                         links->end());
        }
        if (addingConnection && firstTeleporterIndex == index) CancelLink();
        UpdateLines();
    }
    d.SetItem(index, kNormal);
    if (!loadSceneEditMode) return;
    if (old == kWall) {
        loadSceneEditMode->BuildMesh();
        return;
    }
    if (TouchHalvesOf(old) == 1) d.RemoveTileFromTouchSolution(x, y);
    loadSceneEditMode->RemoveTrigger(index);
}

void EditorPaintTiles::PaintWall(int x, int y) {
    LevelData& d = LevelData::Instance();
    // Erasing first takes away the old tile's trigger and links, which merely overwriting the cell
    // would leave behind.
    if (d.Item(x + y * d.LevelWidth) != kNormal) EraseTile(x, y);
    if (!OnGrid(x, y)) return;
    const int index = x + y * d.LevelWidth;
    if (d.Item(index) == selectedTile) return;
    d.SetItem(index, selectedTile);
    if (loadSceneEditMode) loadSceneEditMode->BuildMesh();
}

void EditorPaintTiles::PaintTrigger(int x, int y) {
    LevelData& d = LevelData::Instance();
    if (OnGrid(x, y) && d.Item(x + y * d.LevelWidth) != kNormal) EraseTile(x, y);
    if (!OnGrid(x, y)) return;
    const int index = x + y * d.LevelWidth;
    // Also covers plain floor as the chosen tile: the erase above has already made the cell floor,
    // so painting floor works as erasing.
    if (d.Item(index) == selectedTile) return;
    d.SetItem(index, selectedTile);
    if (loadSceneEditMode) loadSceneEditMode->SetupTrigger(index, x, y, false);
}

// Links in two clicks: the first remembers the cell and places a marker, the second draws the line
// and stores the pair. The direction counts, as x is the sender and y the target: clicking 5 and
// then 9 stores (5, 9).
void EditorPaintTiles::TryConnectTeleporters(int x, int y) {
    LevelData& d = LevelData::Instance();
    const int i = x + y * d.LevelWidth;
    if (!addingConnection) {
        addingConnection = true;
        firstTeleporterIndex = i;
        mouseClick1 = CellCentre(i, kLineDepth);
        engine::GameObject* marker = MakeFromTemplate(linkStartTemplate, "LinkStart");
        marker->GetTransform().SetPosition(CellCentre(i, kMarkerDepth));
        previousSquare = marker;
        return;
    }
    // A second click on the same teleporter leaves the link pending, so a teleporter cannot be
    // linked to itself.
    if (i == firstTeleporterIndex) return;
    const auto& links = d.TeleporterConnections();
    const bool startsOne = links && std::any_of(links->begin(), links->end(), [&](const Vector2f& l) {
                               return l.x == float(firstTeleporterIndex);
                           });
    if (startsOne) {  // a teleporter sends to one place only
        CancelLink();
        return;
    }
    addingConnection = false;
    mouseClick2 = CellCentre(i, kLineDepth);
    engine::GameObject* line = MakeFromTemplate(linkLineTemplate, "LinkLine");
    SetLinePoints(line, mouseClick1, mouseClick2);
    if (auto* marker = previousSquare.Get()) GetScene().Destroy(marker);
    previousSquare = nullptr;
    lines.emplace_back(line);
    d.AddTeleporter({float(firstTeleporterIndex), float(i)});
}

// May be called with no link pending, as Restore does; there is then no marker to destroy.
void EditorPaintTiles::CancelLink() {
    addingConnection = false;
    mouseClick1 = glm::vec3(0.f);
    if (auto* marker = previousSquare.Get()) GetScene().Destroy(marker);
    previousSquare = nullptr;
}

void EditorPaintTiles::UpdateLines() {
    // Handles whose object is gone are dropped first, otherwise they would count as lines and some
    // links would stay undrawn.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const auto& r) { return !r.Get(); }), lines.end());
    const auto& links = LevelData::Instance().TeleporterConnections();
    const std::size_t wanted = links ? links->size() : 0;
    while (lines.size() > wanted) {
        if (auto* o = lines.back().Get()) GetScene().Destroy(o);
        lines.pop_back();
    }
    while (lines.size() < wanted) lines.emplace_back(MakeFromTemplate(linkLineTemplate, "LinkLine"));
    // Line i takes the ends of link i, whatever it showed before. This is why it does not matter
    // which surplus lines were destroyed above.
    for (std::size_t i = 0; i < wanted; ++i)
        SetLinePoints(lines[i].Get(), CellCentre(static_cast<int>((*links)[i].x), kLineDepth),
                      CellCentre(static_cast<int>((*links)[i].y), kLineDepth));
}

void EditorPaintTiles::SetLinePoints(engine::GameObject* line, glm::vec3 a, glm::vec3 b) {
    if (!line) return;
    auto* renderer = line->GetComponent<engine::LineRenderer>();
    if (!renderer) renderer = line->AddComponent<engine::LineRenderer>();
    renderer->UseWorldSpace = true;
    renderer->Positions = {a, b};
}

// Falls back to an empty object when the template is missing or cannot be instantiated;
// SetLinePoints adds the renderer that a line then lacks.
engine::GameObject* EditorPaintTiles::MakeFromTemplate(const std::string& path, const char* name) {
    if (engine::Resources::HasTemplate(path))
        if (engine::GameObject* o = engine::Resources::Instantiate(path)) return o;
    return GetScene().CreateObject(name);
}

// ---- Undo ----------------------------------------------------------------------------------------------

Level EditorPaintTiles::CurrentState() {
    LevelData& d = LevelData::Instance();
    Level level = d.CurrentLevel;
    // The live size in LevelData is the one the painter works with, so it overrides the size in
    // the copied level.
    level.levelWidth = d.LevelWidth;
    level.levelHeight = d.LevelHeight;
    // Gives a level without a link list and one with an empty list the same snapshot.
    if (!level.teleporterConnections) level.teleporterConnections.emplace();
    return level;
}

void EditorPaintTiles::RecordUndo() { history.Record(CurrentState()); }

bool EditorPaintTiles::Undo() {
    if (strokeStart) return false;  // not in the middle of a stroke
    if (!history.CanUndo()) return false;
    Restore(history.Undo(CurrentState()));
    return true;
}

bool EditorPaintTiles::Redo() {
    if (strokeStart || !history.CanRedo()) return false;
    Restore(history.Redo(CurrentState()));
    return true;
}

// Puts a snapshot back without recording it, so callers deal with the history themselves. Size,
// tiles and links must be in place before the last two calls, since UpdateLines finds cell centres
// from the current width.
void EditorPaintTiles::Restore(const Level& level) {
    // The pending start is an index into the level being replaced and may name a different tile in
    // the new one.
    CancelLink();
    LevelData& d = LevelData::Instance();
    d.CurrentLevel.levelDataBuffer = level.levelDataBuffer;
    d.CurrentLevel.teleporterConnections = level.teleporterConnections;
    d.CurrentLevel.name = level.name;
    d.CurrentLevel.levelWidth = d.LevelWidth = level.levelWidth;
    d.CurrentLevel.levelHeight = d.LevelHeight = level.levelHeight;
    RefitBoard();
    UpdateLines();
}

void EditorPaintTiles::RefitBoard() {
    if (loadSceneEditMode) loadSceneEditMode->RebuildLevel();
    // The box is a unit square scaled with the board, so the new scale is the new extent.
    if (board && !board->GetComponent<engine::PointerArea>()) board->AddComponent<engine::PointerArea>();
}

}  // namespace quorvel
