// The per-level state: grid queries, undo stacks, teleporter links, consumed triggers, level loading and
// the touch puzzle.
#include "game/core/LevelData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/audio/AudioManager.h"
#include "game/board/SimpleTriggers.h"
#include "game/board/Teleporter.h"
#include "game/board/TouchTile.h"
#include "game/board/TouchTileDouble.h"
#include "game/core/PlainName.h"
#include "game/core/SceneNames.h"
#include "game/player/Player.h"

namespace quorvel {

// ---- TeleporterMap -------------------------------------------------------------------------------------

bool TeleporterMap::Contains(int index) const {
    return std::any_of(entries_.begin(), entries_.end(), [index](const Entry& e) { return e.first == index; });
}

void TeleporterMap::Add(int index, Teleporter* teleporter) {
    if (!Contains(index)) entries_.emplace_back(index, engine::Ref<Teleporter>(teleporter));
}

Teleporter* TeleporterMap::Get(int index) const {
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

void LevelData::ResetInstance() { Holder().reset(new LevelData()); }

// ---- Grid and walkability ------------------------------------------------------------------------------

int LevelData::Item(int index) const {
    if (index < 0 || index >= Length()) return -1;
    return CurrentLevel.levelDataBuffer[static_cast<size_t>(index)];
}

void LevelData::SetItem(int index, int value) {
    if (index < 0 || index >= Length())
        throw std::out_of_range("cell " + std::to_string(index) + " is outside the level's " +
                                std::to_string(Length()) + " cells");
    CurrentLevel.levelDataBuffer[static_cast<size_t>(index)] = value;
}

int LevelData::GetTile(int x, int y) const {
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
    if (nx < 0 || nx > LevelWidth - 1 || ny < 0 || ny > LevelHeight - 1) return false;
    const int value = Item(nx + ny * LevelWidth);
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
    for (Direction d : {Direction::up, Direction::left, Direction::down, Direction::right})
        if (IsPathable(x, y, d)) found.push_back(d);
    return found;
}

int LevelData::NumPaths(int x, int y) const { return static_cast<int>(CheckAllDirections(x, y).size()); }

// ---- Undo stacks ---------------------------------------------------------------------------------------

void LevelData::PushMoveStack(std::pair<int, int> coordinates) {
    if (!PlayerMoveStack) PlayerMoveStack.emplace();
    PlayerMoveStack->push_back(coordinates);
}

std::optional<std::pair<int, int>> LevelData::PopMoveStack() {
    if (!PlayerMoveStack || PlayerMoveStack->empty()) return std::nullopt;
    const auto top = PlayerMoveStack->back();
    PlayerMoveStack->pop_back();
    return top;
}

void LevelData::PushColorStack(TouchColor color_in) {
    if (!PlayerColorStack) PlayerColorStack.emplace();
    PlayerColorStack->push_back(color_in);
}

TouchColor LevelData::PopColorStack() {
    if (!PlayerColorStack || PlayerColorStack->empty()) return TouchColor::purple;
    const TouchColor top = PlayerColorStack->back();
    PlayerColorStack->pop_back();
    return top;
}

// ---- Teleporter links ----------------------------------------------------------------------------------

namespace {
Teleporter* TeleporterAt(const LevelData& data, int index) {
    if (!data.Triggers) return nullptr;
    auto it = data.Triggers->find(index);
    if (it == data.Triggers->end() || !it->second) return nullptr;
    return it->second->GetComponent<Teleporter>();
}
}  // namespace

bool LevelData::AddTeleporter(Vector2f connection) {
    auto& links = TeleporterConnections();
    if (!links) links.emplace();
    if (connection.x != connection.y && std::find(links->begin(), links->end(), connection) == links->end())
        links->push_back(connection);
    const int a = LinkIndex(connection.x);
    const int b = LinkIndex(connection.y);
    if (Teleporter* t = TeleporterAt(*this, a)) t->DestinationTeleporterIndex = b;
    if (Teleporter* t = TeleporterAt(*this, b)) t->DestinationTeleporterIndex = a;
    CalculateFrequency();
    return false;
}

void LevelData::CalculateFrequency() {
    std::map<int, int> counts;
    if (const auto& links = CurrentLevel.teleporterConnections)
        for (const Vector2f& link : *links) {
            ++counts[LinkIndex(link.x)];
            ++counts[LinkIndex(link.y)];
        }
    teleporterConnectionFrequency = std::move(counts);
}

int LevelData::TeleporterConnectionFrequency(int index) const {
    if (!teleporterConnectionFrequency) return -1;
    auto it = teleporterConnectionFrequency->find(index);
    return it == teleporterConnectionFrequency->end() ? -1 : it->second;
}

// ---- Consumed triggers and reset -----------------------------------------------------------------------

void LevelData::AddDeadTrigger(int index, engine::GameObject* trigger) {
    if (!DeadTriggersNew) DeadTriggersNew.emplace();
    const bool known = std::any_of(DeadTriggersNew->begin(), DeadTriggersNew->end(),
                                   [index](const auto& pair) { return pair.Index() == index; });
    if (!known) DeadTriggersNew->emplace_back(index, engine::Ref<engine::GameObject>(trigger));
    if (trigger) trigger->SetActive(false);
    SetItem(index, static_cast<int>(TileID::normal));
}

void LevelData::ResetDeadTriggers() {
    if (!DeadTriggersNew) return;
    for (const auto& pair : *DeadTriggersNew) {
        engine::GameObject* object = pair.Object().Get();
        if (!object) continue;  // its board is gone
        object->SetActive(true);
        if (auto* trigger = object->GetComponent<Trigger>()) SetItem(pair.Index(), static_cast<int>(trigger->TileID));
    }
}

void LevelData::ResetLevel() {
    ResetTouchMechanics();
    if (auto* player = engine::Component::FindObjectOfType<Player>()) player->ResetPlayer();
    ResetDeadTriggers();
}

// ---- Level change --------------------------------------------------------------------------------------

void LevelData::ClearDataForNextLevel() {
    GoalIndex = 0;
    PlayerMoves = 0;
    if (Triggers) Triggers->clear();
    if (TouchSolution) TouchSolution->clear();
    if (TouchDoubleSolution) TouchDoubleSolution->clear();
    if (DeadTriggersNew) DeadTriggersNew->clear();
    if (auto& links = TeleporterConnections()) links->clear();
    if (teleporterConnectionFrequency) teleporterConnectionFrequency->clear();
    if (PlayerMoveStack) PlayerMoveStack->clear();
    if (PlayerColorStack) PlayerColorStack->clear();
    TouchDoor = nullptr;
}

bool LevelData::LoadJSON(const std::string& fileName, bool weekly) {
    if (weekly) {
        // A key names one file inside the levels folder; anything that could reach elsewhere is refused.
        if (!IsPlainFileName(fileName)) {
            engine::Log::Error("Weekly level '" + fileName + "' is not a plain file name; not reading it");
            engine::SceneManager::LoadScene(SceneNames::MobilePackSelect);
            return false;
        }
        const std::filesystem::path path =
            std::filesystem::path(engine::Platform::PersistentDataPath()) / "levels" / fileName;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            engine::Log::Error("Fatal error");
            engine::SceneManager::LoadScene(SceneNames::MobilePackSelect);
            return false;
        }
        std::string why;
        const auto text = ReadLevelFile(path.string(), &why);
        if (!text) {
            engine::Log::Error("Level '" + fileName + "' cannot be loaded: " + why);
            return false;
        }
        return LoadFromText(fileName, *text);
    }
    const auto text = engine::Resources::LoadText("levels/" + fileName);
    if (!text) {
        engine::Log::Error("Level '" + fileName + "' cannot be loaded: there is no level resource \"levels/" +
                           fileName + "\"");
        return false;
    }
    return LoadFromText(fileName, *text);
}

bool LevelData::LoadFromText(const std::string& fileName, const std::string& text, std::string* error) {
    std::string why;
    std::optional<Level> level = ParseLevel(text, &why);
    if (!level) {
        const std::string message = "Level '" + fileName + "' cannot be loaded: " + why;
        if (error)
            *error = message;
        else
            engine::Log::Error(message);
        return false;
    }
    // A document without links keeps the current list (a level change has emptied it beforehand).
    if (!level->teleporterConnections) level->teleporterConnections = std::move(CurrentLevel.teleporterConnections);
    CurrentLevel = std::move(*level);
    const auto& cells = CurrentLevel.levelDataBuffer;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == static_cast<int>(TileID::playerSpawn)) PlayerSpawnIndex = static_cast<int>(i);
    LevelWidth = CurrentLevel.levelWidth;
    LevelHeight = CurrentLevel.levelHeight;
    const float w = static_cast<float>(LevelWidth);
    const float h = static_cast<float>(LevelHeight);
    BoardSize = glm::vec3(((1.f / h) * w) * -0.5f, ((1.f / h) * h) * -0.5f, 0.f);
    return true;
}

// ---- Touch solution ------------------------------------------------------------------------------------

void LevelData::AddTileToTouchSolution(TouchTile* touchTile_in) {
    if (!TouchSolution) TouchSolution.emplace();
    TouchSolution->emplace_back(touchTile_in);
}

void LevelData::AddTileToTouchDoubleSolution(TouchTileDouble* touchTile_in) {
    if (!TouchDoubleSolution) TouchDoubleSolution.emplace();
    TouchDoubleSolution->emplace_back(touchTile_in);
}

void LevelData::RemoveTileFromTouchSolution(int x, int y) {
    if (!TouchSolution) return;
    auto it = std::find_if(TouchSolution->begin(), TouchSolution->end(), [x, y](const engine::Ref<TouchTile>& t) {
        return t && t->X == x && t->Y == y;
    });
    if (it != TouchSolution->end()) TouchSolution->erase(it);
}

int LevelData::TouchSolutionNTiles() const {
    return static_cast<int>((TouchSolution ? TouchSolution->size() : 0) +
                            (TouchDoubleSolution ? TouchDoubleSolution->size() : 0));
}

int LevelData::TouchSolutionNCorrect() {
    if (!TouchSolution) TouchSolution.emplace();
    if (!TouchDoubleSolution) TouchDoubleSolution.emplace();
    int n = 0;
    for (const auto& t : *TouchSolution)
        if (t && t->CheckCorrect()) ++n;
    for (const auto& t : *TouchDoubleSolution)
        if (t && t->CheckCorrect()) ++n;
    return n;
}

bool LevelData::CheckTouchSolution() {
    if (!TouchSolution) TouchSolution.emplace();
    if (!TouchDoubleSolution) TouchDoubleSolution.emplace();
    bool all = true;
    for (const auto& t : *TouchSolution) all = (t && t->CheckCorrect()) && all;
    for (const auto& t : *TouchDoubleSolution) all = (t && t->CheckCorrect()) && all;
    if (all)
        if (auto* door = TouchDoor.Get()) door->DestroyDoor();
    if (all && GoalIndex == 0)
        if (auto* audio = AudioManager::Instance()) audio->Play(audio->levelComplete);
    TouchPuzzleComplete = all;
    return all;
}

void LevelData::ResetTouchMechanics() {
    if (TouchSolution)
        for (const auto& t : *TouchSolution)
            if (t) t->ChangeColor(TouchColor::off);
    if (TouchDoubleSolution)
        for (const auto& t : *TouchDoubleSolution)
            if (t) t->Reset();
    if (auto* door = TouchDoor.Get()) door->ReEnableDoor();
    if (auto* player = engine::Component::FindObjectOfType<Player>()) player->color = TouchColor::purple;
}

}  // namespace quorvel
