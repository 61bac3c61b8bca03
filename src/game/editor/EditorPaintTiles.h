// The editor's painter: maps the pointer to grid cells, paints, erases and picks tiles, links teleporters
// with drawn lines, and keeps the undo history of every change to the level.
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Render.h"
#include "engine/UI.h"
#include "leveldoc/Level.h"

namespace quorvel {

class LoadScene;

// The level before each change, newest last; a redo list of undone states.
class EditHistory {
public:
    static constexpr std::size_t kSteps = 200;

    // The level as it stands before a change; an equal state in a row is kept once.
    void Record(const Level& before);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The state to go back to; current goes to the redo list.
    Level Undo(const Level& current);
    Level Redo(const Level& current);
    void Clear();
    std::size_t UndoSteps() const { return undo_.size(); }

private:
    std::vector<Level> undo_, redo_;
};

class EditorPaintTiles : public engine::Component {
public:
    // Set by the scene: the board (its box, the scale ResizeBoard gives it, sets the pointer mapping),
    // the selected tile's label and the two file panels (no painting while either is shown).
    engine::GameObject* board = nullptr;
    engine::Text* selectedTileText = nullptr;
    engine::GameObject* savePanel = nullptr;
    engine::GameObject* loadPanel = nullptr;
    // Found at creation: the scene's board loader and this object's own label (the cell under the pointer).
    LoadScene* loadSceneEditMode = nullptr;
    engine::Text* textRef = nullptr;

    int selectedTile = 2;  // wall
    int gridX = 0, gridY = 0;
    bool smoothPaint = false;
    bool addingConnection = false;
    int firstTeleporterIndex = 0;
    glm::vec3 mouseClick1{0.f}, mouseClick2{0.f};
    engine::Ref<engine::GameObject> previousSquare;
    std::vector<engine::Ref<engine::GameObject>> lines;
    // Templates of the link-start marker and of a link line (a plain object stands in when absent).
    std::string linkStartTemplate = "Prefabs/editor/linkStart";
    std::string linkLineTemplate = "Prefabs/editor/linkLine";

    EditHistory history;

    void Awake() override;
    // Fits the board to the loaded level, or puts back the board of a test run.
    void Start() override;
    void Update() override;

    void SetSelectedTile(int tileID);
    void UpdateLines();
    void EraseTile(int x, int y);
    void PaintWall(int x, int y);
    void PaintTrigger(int x, int y);
    void TryConnectTeleporters(int x, int y);

    // The cell a world point falls in (truncated toward zero, as the pointer mapping does).
    void GridOf(const glm::vec3& world, int& x, int& y) const;
    // Centre of the cell with this grid index, at a depth.
    glm::vec3 CellCentre(int index, float depth) const;

    // The level as LevelData holds it now (what a save writes).
    static Level CurrentState();
    // Records the level for undo before a change made outside a paint stroke (links, resize, load).
    void RecordUndo();
    bool Undo();
    bool Redo();
    // Puts a level in place of the edited one and rebuilds the board, its box and the link lines.
    void Restore(const Level& level);
    // Fits the board's box to the level's proportions (after a resize or a load).
    void RefitBoard();
    // Drops an open link and its marker.
    void CancelLink();

private:
    void ReadPointer();
    void HandleKeys();
    void Paint();
    void SetLinePoints(engine::GameObject* line, glm::vec3 a, glm::vec3 b);
    engine::GameObject* MakeFromTemplate(const std::string& path, const char* name);

    // The level before the stroke in progress (button pressed over the board); committed on release.
    std::optional<Level> strokeStart;
    // A press on a button or the palette is not a stroke, even where the board lies behind it.
    bool pressOnUi = false;
};

}  // namespace quorvel
