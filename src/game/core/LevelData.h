// The single per-level state: the loaded grid, the board object registries, teleporter links, undo stacks,
// counters, consumed triggers and the touch puzzle.
#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "leveldoc/Level.h"
#include "leveldoc/PlayPosition.h"
#include "leveldoc/Tiles.h"

namespace quorvel {

class BoardObject;

// Teleporters by cell index, iterated in the order they were registered (the link completion walks
// them in that order and the last match wins, so the order is part of the rules).
class TeleporterMap {
public:
    using Entry = std::pair<int, engine::Ref<BoardObject>>;

    bool Contains(int index) const;
    // Adds under index unless the index is already there (the first teleporter of a cell keeps it).
    void Add(int index, BoardObject* teleporter);
    // The teleporter under index, or null (absent, or its object is gone).
    BoardObject* Get(int index) const;
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

class LevelData {
public:
    static LevelData& Instance();
    // Puts back a fresh state, as at the start of a run (tests and headless replays).
    static void ResetInstance();

    // ---- State -------------------------------------------------------------------------------------
    float Timer = 0;  // the level clock, seconds
    int PlayerMoves = 0;
    bool TouchPuzzleComplete = false;
    // The level's touch door (the last one created); empty when the level has none.
    engine::Ref<BoardObject> TouchDoor;
    int LevelWidth = 0;
    int LevelHeight = 0;
    // 0 means no spawn: the token is then not placed.
    int PlayerSpawnIndex = 0;
    // 0 means no goal: the touch puzzle completes the level.
    int GoalIndex = 0;
    Level CurrentLevel;
    // The board's lower-left corner relative to its centre.
    glm::vec3 BoardSize{0.f};
    // Scene object of every cell that got one.
    std::map<int, engine::Ref<engine::GameObject>> Triggers;
    TeleporterMap Teleporters;
    // Keys taken and key doors opened this level, in the order it happened.
    std::vector<IndexedObject<engine::Ref<engine::GameObject>>> DeadTriggersNew;
    // The single and the double touch tiles of the puzzle.
    std::vector<engine::Ref<BoardObject>> TouchSolution;
    std::vector<engine::Ref<BoardObject>> TouchDoubleSolution;
    // Cell before each queued move, newest last.
    std::vector<std::pair<int, int>> PlayerMoveStack;
    // Colour history of the token, newest last; the top is its current colour.
    std::vector<TouchColor> PlayerColorStack;

    // The cells, the record's own array (editor writes reach the record).
    std::vector<int>& LevelDataBuffer() { return CurrentLevel.levelDataBuffer; }
    const std::vector<int>& LevelDataBuffer() const { return CurrentLevel.levelDataBuffer; }
    // The level's teleporter links, the record's own list.
    std::optional<std::vector<Vector2f>>& TeleporterConnections() { return CurrentLevel.teleporterConnections; }
    int Length() const { return static_cast<int>(CurrentLevel.levelDataBuffer.size()); }
    float TileScale() const { return 1.f / static_cast<float>(LevelHeight); }
    float HalfTileScale() const { return (1.f / static_cast<float>(LevelHeight)) * 0.5f; }

    // ---- Grid and walkability ----------------------------------------------------------------------
    // -1 outside the buffer.
    int Item(int index) const;
    // The index must lie in the buffer (std::out_of_range otherwise).
    void SetItem(int index, int value);
    // Throws std::out_of_range "\nX: <x>\nY: <y>" beyond the right or top edge; negative coordinates
    // form an index unchanged (so (-1, 1) names the last cell of row 0).
    int GetTile(int x, int y) const;
    // The neighbour's value; -1 for none or off the buffer.
    int GetTile(int x, int y, Direction direction) const;
    bool IsPathable(int x, int y, Direction direction) const;
    bool CheckPathable(int x, int y) const;
    std::vector<Direction> CheckAllDirections(int x, int y) const;
    int NumPaths(int x, int y) const;

    // ---- Undo stacks -------------------------------------------------------------------------------
    void PushMoveStack(std::pair<int, int> coordinates);
    std::optional<std::pair<int, int>> PopMoveStack();
    void PushColorStack(TouchColor color_in);
    // purple when empty: the token's base colour.
    TouchColor PopColorStack();

    // ---- Teleporter links --------------------------------------------------------------------------
    // Links two teleporters both ways (the editor); always returns false.
    bool AddTeleporter(Vector2f connection);
    void CalculateFrequency();
    // How many link ends name index; -1 when none or never computed.
    int TeleporterConnectionFrequency(int index) const;

    // ---- Consumed triggers and reset ---------------------------------------------------------------
    void AddDeadTrigger(int index, engine::GameObject* trigger);
    void ResetLevel();

    // ---- Level change ------------------------------------------------------------------------------
    void ClearDataForNextLevel();
    // Takes a parsed level document as the current level: its links (or, without any, the ones held now), its
    // spawn (the last spawn cell; none keeps the previous one), sizes and board origin. Reading and parsing
    // the document is the loader's business (LevelManager::LoadJSON).
    void TakeLevel(Level level);

    // ---- Where play stands ------------------------------------------------------------------------
    // The token's cell and colour and what the board objects show, read through core's interfaces (the
    // token's PlayerComponent, each cell's BoardObject): the one value the hint, the no-win watch and the
    // replay's hint search from. Nothing while no token stands on a board.
    std::optional<PlayPosition> CurrentPosition() const;
    // The level as it was loaded: taken keys, opened doors and the opened touch door leave floor in the
    // buffer, and the board objects keep the kinds they were made for.
    Level LevelAsLoaded() const;

    // ---- Touch solution ----------------------------------------------------------------------------
    void AddTileToTouchSolution(BoardObject* touchTile_in);
    void AddTileToTouchDoubleSolution(BoardObject* touchTile_in);
    void RemoveTileFromTouchSolution(int x, int y);
    int TouchSolutionNTiles() const;
    int TouchSolutionNCorrect();
    bool CheckTouchSolution();
    void ResetTouchMechanics();

private:
    LevelData() = default;
    void ResetDeadTriggers();

    TileData tileData;
    std::map<int, int> teleporterConnectionFrequency;
};

}  // namespace quorvel
