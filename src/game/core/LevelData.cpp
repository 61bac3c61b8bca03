// The per-level state: grid queries, undo stacks, teleporter links, consumed triggers, the level taken and
// the touch puzzle.
#include "game/core/LevelData.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/Log.h"
#include "game/core/BoardObject.h"
#include "game/core/IPlayer.h"
#include "game/core/RuleHooks.h"

namespace quorvel {

// ---- TeleporterMap -------------------------------------------------------------------------------------

bool TeleporterMap::Contains(int index) const {
    return std::any_of(entries_.begin(), entries_.end(), [index](const Entry& e) { return e.first == index; });
}

void TeleporterMap::Add(int index, BoardObject* teleporter) {
    // An entry whose object is gone still holds its index, so Add does not replace it; Get then
    // returns null for that cell.
    if (!Contains(index)) entries_.emplace_back(index, engine::Ref<BoardObject>(teleporter));
}

BoardObject* TeleporterMap::Get(int index) const {
    for (const auto& e : entries_)
        if (e.first == index) return e.second.Get();
    return nullptr;
}

// ---- Instance ------------------------------------------------------------------------------------------

namespace {
std::unique_ptr<LevelData>& Holder() {
    static std::unique_ptr<LevelData> holder;
    return holder;
}

bool InTable(int value) { return value >= 0 && value < TileCount; }
}  // namespace

LevelData& LevelData::Instance() {
    auto& holder = Holder();
    if (!holder) holder.reset(new LevelData());
    return *holder;
}

// Destroys the old state, so a reference taken from Instance earlier dangles and must be fetched
// again.
void LevelData::ResetInstance() { Holder().reset(new LevelData()); }

// ---- Grid and walkability ------------------------------------------------------------------------------

int LevelData::Item(int index) const {
    if (index < 0 || index >= Length()) return -1;
    return CurrentLevel.levelDataBuffer[static_cast<size_t>(index)];
}

void LevelData::SetItem(int index, int value) {
    // Unlike Item, which answers -1, a write off the grid throws, so callers such as
    // AddDeadTrigger must pass a real cell.
    if (index < 0 || index >= Length())
        throw std::out_of_range("cell " + std::to_string(index) + " is outside the level's " +
                                std::to_string(Length()) + " cells");
    CurrentLevel.levelDataBuffer[static_cast<size_t>(index)] = value;
}

int LevelData::GetTile(int x, int y) const {
    // Only the upper edges are tested. On a board 5 wide, (-1, 0) gives index -1 and Item answers
    // -1.
    if (x < LevelWidth && y < LevelHeight) return Item(x + y * LevelWidth);
    throw std::out_of_range("\nX: " + std::to_string(x) + "\nY: " + std::to_string(y));
}

int LevelData::GetTile(int x, int y, Direction direction) const {
    if (direction == Direction::none) return -1;
    const int nx = x + Dir::X(direction);
    const int ny = y + Dir::Y(direction);
    // Callers test IsPathable first; reading through Item keeps a stray query harmless.
    return Item(nx + ny * LevelWidth);
}

bool LevelData::IsPathable(int x, int y, Direction direction) const {
    const int nx = x + Dir::X(direction);
    const int ny = y + Dir::Y(direction);
    // Tests the coordinates, not the index: on a board 5 wide, x = 5 in row 0 would give index 5,
    // the first cell of row 1.
    if (nx < 0 || nx > LevelWidth - 1 || ny < 0 || ny > LevelHeight - 1) return false;
    const int value = Item(nx + ny * LevelWidth);
    // Item gives -1 when the sizes reach beyond the buffer; InTable also keeps numbers outside the
    // tile table away from tileData.
    if (value == -1 || !InTable(value)) return false;
    return tileData.Item(value).Pathable;
}

bool LevelData::CheckPathable(int x, int y) const {
    if (x < 0 || y < 0) return false;
    if (x > LevelWidth - 1 || y > LevelHeight - 1) return false;
    const int value = Item(x + y * LevelWidth);
    return InTable(value) && tileData.Item(value).Pathable;
}

std::vector<Direction> LevelData::CheckAllDirections(int x, int y) const {
    std::vector<Direction> found;
    // The result keeps this order, so with up and right open it is {up, right}; a caller that
    // picks by position depends on it.
    for (Direction d : {Direction::up, Direction::left, Direction::down, Direction::right})
        if (IsPathable(x, y, d)) found.push_back(d);
    return found;
}

int LevelData::NumPaths(int x, int y) const { return static_cast<int>(CheckAllDirections(x, y).size()); }

// ---- Undo stacks ---------------------------------------------------------------------------------------

void LevelData::PushMoveStack(std::pair<int, int> coordinates) { PlayerMoveStack.push_back(coordinates); }

std::optional<std::pair<int, int>> LevelData::PopMoveStack() {
    if (PlayerMoveStack.empty()) return std::nullopt;
    const auto top = PlayerMoveStack.back();
    PlayerMoveStack.pop_back();
    return top;
}

void LevelData::PushColorStack(TouchColor color_in) { PlayerColorStack.push_back(color_in); }

TouchColor LevelData::PopColorStack() {
    if (PlayerColorStack.empty()) return TouchColor::purple;
    const TouchColor top = PlayerColorStack.back();
    PlayerColorStack.pop_back();
    return top;
}

// ---- Teleporter links ----------------------------------------------------------------------------------

namespace {
BoardObject* ObjectAt(const LevelData& data, int index) {
    auto it = data.Triggers.find(index);
    if (it == data.Triggers.end() || !it->second) return nullptr;
    return it->second->GetComponent<BoardObject>();
}

// The token of the active board, when it is shown.
IPlayer* Token() { return engine::Component::FindObjectOfType<PlayerComponent>(); }

// The board object of each cell that has one, with its cell index (which lies in the buffer).
template <class Visit>
void EachBoardObject(const LevelData& data, Visit visit) {
    for (const auto& [index, ref] : data.Triggers) {
        engine::GameObject* o = ref.Get();
        const BoardObject* object = o ? o->GetComponent<BoardObject>() : nullptr;
        if (object && index >= 0 && index < data.Length()) visit(index, *o, *object);
    }
}
}  // namespace

std::optional<PlayPosition> LevelData::CurrentPosition() const {
    // Also a hidden token: the position stays readable while the level's end is on show.
    const PlayerComponent* token = engine::Component::FindObjectOfType<PlayerComponent>(true);
    if (!token || !token->Spawned() || LevelWidth <= 0) return std::nullopt;
    PlayPosition p;
    p.cell = token->X() + token->Y() * LevelWidth;
    p.color = token->Color();
    // Taken keys and opened doors are deactivated, not destroyed (a reset revives them).
    EachBoardObject(*this, [&](int index, const engine::GameObject& o, const BoardObject& object) {
        const bool gone = !o.ActiveSelf();
        if (object.TileID == TileID::key && gone) p.keysTaken.push_back(index);
        if (object.TileID == TileID::keyDoor && gone) p.doorsOpened.push_back(index);
        if (object.TouchHalves() == 1 && object.TouchHalfLit(0)) p.litSingles.push_back(index);
        if (object.TouchHalves() == 2) {
            if (object.TouchHalfLit(0)) p.litLeft.push_back(index);
            if (object.TouchHalfLit(1)) p.litRight.push_back(index);
        }
    });
    if (const BoardObject* door = TouchDoor.Get()) p.touchDoorOpen = !door->GetGameObject()->ActiveSelf();
    return p;
}

Level LevelData::LevelAsLoaded() const {
    Level level = CurrentLevel;
    EachBoardObject(*this, [&](int index, const engine::GameObject&, const BoardObject& object) {
        level.levelDataBuffer[static_cast<std::size_t>(index)] = static_cast<int>(object.TileID);
    });
    return level;
}

bool LevelData::AddTeleporter(Vector2f connection) {
    auto& links = TeleporterConnections();
    if (!links) links.emplace();
    // A link from a cell to itself and an exact repeat are not stored. The comparison is ordered,
    // so (3, 7) and (7, 3) count as two links.
    if (connection.x != connection.y && std::find(links->begin(), links->end(), connection) == links->end())
        links->push_back(connection);
    const int a = LinkIndex(connection.x);
    const int b = LinkIndex(connection.y);
    if (BoardObject* t = ObjectAt(*this, a)) t->LinkTo(b);
    if (BoardObject* t = ObjectAt(*this, b)) t->LinkTo(a);
    CalculateFrequency();
    return false;
}

void LevelData::CalculateFrequency() {
    // Counts from scratch, so removed links leave nothing behind. Links (3, 7) and (3, 9) give
    // cell 3 a count of 2 and cells 7 and 9 one each; ends that LinkIndex refuses are counted
    // under -1.
    std::map<int, int> counts;
    if (const auto& links = CurrentLevel.teleporterConnections)
        for (const Vector2f& link : *links) {
            ++counts[LinkIndex(link.x)];
            ++counts[LinkIndex(link.y)];
        }
    teleporterConnectionFrequency = std::move(counts);
}

int LevelData::TeleporterConnectionFrequency(int index) const {
    auto it = teleporterConnectionFrequency.find(index);
    return it == teleporterConnectionFrequency.end() ? -1 : it->second;
}

// ---- Consumed triggers and reset -----------------------------------------------------------------------

void LevelData::AddDeadTrigger(int index, engine::GameObject* trigger) {
    // One entry per cell: ResetDeadTriggers leaves the list as it is, so a trigger used again
    // after a reset is already known and keeps its first entry.
    const bool known = std::any_of(DeadTriggersNew.begin(), DeadTriggersNew.end(),
                                   [index](const auto& pair) { return pair.Index() == index; });
    if (!known) DeadTriggersNew.emplace_back(index, engine::Ref<engine::GameObject>(trigger));
    if (trigger) trigger->SetActive(false);
    // The grid forgets the old tile here; ResetDeadTriggers gets it back from the object's TileID.
    // index must lie on the board, since SetItem throws otherwise.
    SetItem(index, static_cast<int>(TileID::normal));
}

void LevelData::ResetDeadTriggers() {
    for (const auto& pair : DeadTriggersNew) {
        engine::GameObject* object = pair.Object().Get();
        if (!object) continue;  // its board is gone
        object->SetActive(true);
        if (auto* trigger = object->GetComponent<BoardObject>()) SetItem(pair.Index(), static_cast<int>(trigger->TileID));
    }
}

void LevelData::ResetLevel() {
    ResetTouchMechanics();
    if (IPlayer* player = Token()) player->ResetPlayer();
    ResetDeadTriggers();
}

// ---- Level change --------------------------------------------------------------------------------------

void LevelData::ClearDataForNextLevel() {
    GoalIndex = 0;
    PlayerMoves = 0;
    Triggers.clear();
    TouchSolution.clear();
    TouchDoubleSolution.clear();
    // Left in place, entries whose objects still live would let a later ResetLevel write old tile
    // values into the new grid.
    DeadTriggersNew.clear();
    // Empties the list but keeps the optional set, so TakeLevel then gives a document without
    // links an empty list, not the last level's.
    if (auto& links = TeleporterConnections()) links->clear();
    teleporterConnectionFrequency.clear();
    PlayerMoveStack.clear();
    PlayerColorStack.clear();
    TouchDoor = nullptr;
}

void LevelData::TakeLevel(Level level) {
    // A document without links keeps the current list (a level change has emptied it beforehand).
    if (!level.teleporterConnections) level.teleporterConnections = std::move(CurrentLevel.teleporterConnections);
    // The held links had to be moved out before this assignment replaces them. From here on level
    // is moved-from, so the rest reads CurrentLevel. Link ends are not recounted here;
    // CalculateFrequency does that.
    CurrentLevel = std::move(level);
    const auto& cells = CurrentLevel.levelDataBuffer;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == static_cast<int>(TileID::playerSpawn)) PlayerSpawnIndex = static_cast<int>(i);
    LevelWidth = CurrentLevel.levelWidth;
    LevelHeight = CurrentLevel.levelHeight;
    const float w = static_cast<float>(LevelWidth);
    const float h = static_cast<float>(LevelHeight);
    // The board is one unit high and width / height wide, centred on the origin. A level of 8 x 4
    // cells gives the corner (-1, -0.5).
    BoardSize = glm::vec3(((1.f / h) * w) * -0.5f, ((1.f / h) * h) * -0.5f, 0.f);
}

// ---- Touch solution ------------------------------------------------------------------------------------

void LevelData::AddTileToTouchSolution(BoardObject* touchTile_in) { TouchSolution.emplace_back(touchTile_in); }

void LevelData::AddTileToTouchDoubleSolution(BoardObject* touchTile_in) {
    TouchDoubleSolution.emplace_back(touchTile_in);
}

void LevelData::RemoveTileFromTouchSolution(int x, int y) {
    // Searches the single tiles only and erases the first match; gone objects are passed over, and
    // without a match nothing changes.
    auto it = std::find_if(TouchSolution.begin(), TouchSolution.end(), [x, y](const engine::Ref<BoardObject>& t) {
        return t && t->X == x && t->Y == y;
    });
    if (it != TouchSolution.end()) TouchSolution.erase(it);
}

int LevelData::TouchSolutionNTiles() const {
    // Counts entries, gone objects included, while TouchSolutionNCorrect skips those, so the two
    // cannot be equal once a tile is gone.
    return static_cast<int>(TouchSolution.size() + TouchDoubleSolution.size());
}

int LevelData::TouchSolutionNCorrect() {
    int n = 0;
    for (const auto* list : {&TouchSolution, &TouchDoubleSolution})
        for (const auto& t : *list)
            if (t && t->TouchCorrect()) ++n;
    return n;
}

bool LevelData::CheckTouchSolution() {
    bool all = true;
    // TouchCorrect stands before all in the expression, so it runs for each live tile even after
    // one has failed; a gone tile fails the puzzle. With both lists empty, all stays true.
    for (const auto* list : {&TouchSolution, &TouchDoubleSolution})
        for (const auto& t : *list) all = (t && t->TouchCorrect()) && all;
    if (all)
        if (auto* door = TouchDoor.Get()) door->OpenTouchDoor();
    if (all && GoalIndex == 0) RuleHooks::Current().Sound(RuleSound::levelComplete);
    // Stored on every call, so the flag falls back to false when a tile turns wrong. The door is
    // not closed here; ResetTouchMechanics does that.
    TouchPuzzleComplete = all;
    return all;
}

void LevelData::ResetTouchMechanics() {
    for (const auto* list : {&TouchSolution, &TouchDoubleSolution})
        for (const auto& t : *list)
            if (t) t->ResetTouch();
    if (auto* door = TouchDoor.Get()) door->CloseTouchDoor();
    if (IPlayer* player = Token()) player->SetColor(TouchColor::purple);
}

}  // namespace quorvel
