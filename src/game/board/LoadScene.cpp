// Board construction: one object per interactive cell, teleporter return links, the mesh, the entrance.
#include "game/board/LoadScene.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/board/BoardMesh.h"
#include "game/board/CameraResize.h"
#include "game/board/Push.h"
#include "game/board/SimpleTriggers.h"
#include "game/board/Teleporter.h"
#include "game/board/TouchTile.h"
#include "game/board/TouchTileDouble.h"
#include "game/core/BoardEvents.h"
#include "game/core/LevelCursor.h"
#include "game/core/LevelData.h"
#include "game/core/SceneNames.h"

namespace quorvel {

namespace {

// Turns the cell values held by LevelData into tile objects and a mesh, then swings the board
// upright and raises the board-ready event. Start loads a level if one is needed, then runs
// LoadTiles and BuildMesh; BuildMesh sets loadComplete, which lets Update step PresentLevel each
// frame until presentFinished. LevelData::Triggers maps a cell index to its object: SetupTrigger
// fills it, RemoveTrigger and RebuildLevel empty it. A cell's value must be in LevelData before
// its object is set up, since the kind is read from there.
const std::string kTemplateFolder = "Prefabs/tiles/";
// Rotations count as equal past this dot product, as the engine's own quaternion comparison does.
constexpr float kSameRotation = 0.999999f;
// At this rate a quarter turn takes 0.9 seconds.
constexpr float kSwingDegreesPerSecond = 100.f;

int Value(TileID id) { return static_cast<int>(id); }

// Turns from one rotation toward another by at most maxDegrees, landing exactly on it when closer.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    const float dot = std::fabs(glm::dot(from, to));
    // Rounding can push the dot product past 1, where acos has no result. A dot of 0.7071 gives 90
    // degrees; with maxDegrees 1.5 the slerp below then covers 1/60 of the way.
    const float angle = dot >= 1.f ? 0.f : glm::degrees(2.f * std::acos(dot));
    if (angle <= maxDegrees || angle == 0.f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

void LoadScene::Awake() {
    // The one place editor mode is decided; everything else asks the level cursor.
    editorMode = GetScene().Name() == SceneNames::Editor;
    LevelCursor::Current().Editor(editorMode);
}

void LoadScene::Start() {
    const LevelCursor& cursor = LevelCursor::Current();
    LevelData& level = LevelData::Instance();
    if (editorMode)
        cursor.Load("Default");
    else if (level.LevelDataBuffer().empty())
        cursor.Load("Introduction");
    LoadTiles();
    BuildMesh();
    if (!editorMode) cursor.PlayBoardUp();
}

void LoadScene::Update() {
    if (loadComplete && !presentFinished) PresentLevel();
}

void LoadScene::LoadTiles() {
    LevelData& level = LevelData::Instance();
    // Emptied first so that links of a former board do not mix with those of the new one.
    level.Teleporters.Clear();
    const int width = level.LevelWidth;
    if (width > 0) {
        const int count = level.Length();
        for (int index = 0; index < count; ++index) {
            const int v = level.Item(index);
            // Plain floor and walls need no object: the mesh draws them. With width 5, index 7
            // becomes column 2, row 1.
            if (v != Value(TileID::normal) && v != Value(TileID::wall))
                SetupTrigger(index, index % width, index / width, false);
        }
    }
    // Only now, when every teleporter exists: a link may point to a cell later in the order.
    ConnectTeleporters();
}

void LoadScene::SetupTrigger(int index, int curX, int curY, bool swapTrigger) {
    LevelData& level = LevelData::Instance();
    const int value = level.Item(index);
    if (value == Value(TileID::doNotDraw) && !editorMode) return;
    // Checked before the value is used to look up the tile's name.
    if (value < 0 || value >= TileCount) {
        engine::Log::Warning("LoadScene: cell " + std::to_string(index) + " holds " + std::to_string(value) +
                             ", which is no tile kind; it is left empty");
        return;
    }
    const std::string& name = tileData.Item(value).Name;

    auto& triggers = level.Triggers;
    engine::GameObject* object = nullptr;
    // A live object already at this cell is reused, which is how the editor re-dresses it;
    // otherwise the kind's template is instantiated.
    if (auto it = triggers.find(index); it != triggers.end()) object = it->second.Get();
    if (!object) {
        object = engine::Resources::Instantiate(kTemplateFolder + name);
        if (!object) return;  // Instantiate has logged the missing template
        triggers[index] = object;
    }

    // The board is 1 unit high, so a cell's side is 1 / height, and BoardSize holds the
    // bottom-left corner. With height 10, corner x -0.5 and column 3, the centre is -0.5 + 0.3 +
    // 0.05 = -0.15.
    const float t = 1.f / float(level.LevelHeight);
    const float cx = (level.BoardSize.x + float(curX) * t) + 0.5f * t;
    const float cy = level.BoardSize.y + (float(curY) * t + 0.5f * t);
    auto& transform = object->GetTransform();
    // The editor lays tiles out in the XY plane; play lays them in XZ, and the quarter turn about
    // X below turns each tile to match.
    transform.SetPosition(editorMode ? glm::vec3(cx, cy, -0.05f) : glm::vec3(cx, 0.f, cy));
    const float s = t * 0.390625f;
    transform.LocalScale = editorMode ? glm::vec3(s, s, t) : glm::vec3(s * 0.75f, s * 0.75f, t);
    if (board) object->SetParent(board, true);
    if (!editorMode) transform.RotateLocal({1.f, 0.f, 0.f}, 90.f);

    // The old trigger goes before AddTrigger puts the new kind's on, and the picture follows the
    // new kind.
    if (swapTrigger) {
        if (auto* old = object->GetComponent<Trigger>()) GetScene().Destroy(old);
        if (auto* renderer = object->GetComponent<engine::SpriteRenderer>())
            renderer->SpriteImage = engine::Resources::LoadSprite(kTemplateFolder + name);
    }

    AddTrigger(object, index, curX, curY, tileAtlas);
}

Trigger* LoadScene::AddTrigger(engine::GameObject* object, int index, int x, int y,
                               const std::shared_ptr<engine::SpriteAtlas>& atlas) {
    LevelData& level = LevelData::Instance();
    const int value = level.Item(index);
    const auto id = static_cast<TileID>(value);
    switch (id) {
    // The spawn needs no behaviour, only its index; with several such cells, the last one set up
    // counts. The goal and the touch door overwrite their entries likewise.
    case TileID::playerSpawn: level.PlayerSpawnIndex = index; return nullptr;
    case TileID::key: {
        auto* key = object->AddComponent<Key>();
        key->Setup(x, y, id);
        return key;
    }
    case TileID::keyDoor: {
        auto* door = object->AddComponent<KeyDoor>();
        door->Setup(x, y, id);
        return door;
    }
    case TileID::goal: {
        auto* goal = object->AddComponent<Goal>();
        goal->Setup(x, y, id);
        level.GoalIndex = index;
        return goal;
    }
    case TileID::teleporter: {
        auto* teleporter = object->AddComponent<Teleporter>();
        teleporter->Setup(x, y, index, id);
        return teleporter;
    }
    case TileID::touchDoor: {
        auto* door = object->AddComponent<TouchDoor>();
        door->Setup(x, y, id);
        level.TouchDoor = door;
        return door;
    }
    default: break;
    }
    if (IsPushTile(value)) {
        auto* push = object->AddComponent<Push>();
        push->Setup(x, y, PushDirectionOf(value), id, atlas);
        return push;
    }
    if (IsDropTile(value)) {
        auto* drop = object->AddComponent<TouchDrop>();
        drop->Setup(x, y, DropColorOf(value), id);
        return drop;
    }
    if (TouchHalvesOf(value) == 1) {
        auto* tile = object->AddComponent<TouchTile>();
        tile->Setup(x, y, SolutionColorOf(value, 0), id, atlas);
        return tile;
    }
    if (TouchHalvesOf(value) == 2) {
        auto* tile = object->AddComponent<TouchTileDouble>();
        tile->Setup(x, y, SolutionColorOf(value, 0), SolutionColorOf(value, 1), id, atlas);
        return tile;
    }
    return nullptr;  // touchReturn, doNotDraw (editor): a picture only
}

void LoadScene::ConnectTeleporters() {
    LevelData& level = LevelData::Instance();
    // The counts of incoming links must be fresh before the loop reads them.
    level.CalculateFrequency();
    for (const auto& [k, ref] : level.Teleporters) {
        auto* t = static_cast<Teleporter*>(ref.Get());
        // Destination 0 counts as no link. If 5 leads to 12, and 12 has one incoming link and no
        // destination, 12 gets destination 5; a teleporter with two incoming links gets no way
        // back.
        if (!t || level.TeleporterConnectionFrequency(k) != 1 || t->DestinationTeleporterIndex != 0) continue;
        // Every match overwrites the one before: the last in registration order wins.
        for (const auto& [k2, other] : level.Teleporters)
            if (auto* u = static_cast<Teleporter*>(other.Get()); u && u->DestinationTeleporterIndex == k)
                t->DestinationTeleporterIndex = k2;
    }
}

void LoadScene::RemoveTrigger(int levelIndex) {
    LevelData& level = LevelData::Instance();
    // Asked with count because operator[] would insert an empty entry for a missing cell.
    if (!level.Triggers.count(levelIndex)) {
        engine::Log::Warning("LoadScene: no board object to remove at cell " + std::to_string(levelIndex));
        return;
    }
    if (engine::GameObject* object = level.Triggers[levelIndex].Get()) GetScene().Destroy(object);
    level.Triggers.erase(levelIndex);
}

void LoadScene::RebuildLevel() {
    LevelData& level = LevelData::Instance();
    for (auto& [index, ref] : level.Triggers)
        if (engine::GameObject* object = ref.Get()) GetScene().Destroy(object);
    // Without this, SetupTrigger could find and reuse objects that are being destroyed.
    level.Triggers.clear();
    level.TouchSolution.clear();
    level.TouchDoubleSolution.clear();
    // The board's box first: the tiles are placed from its corner, which moves when the proportions change.
    ResizeBoard();
    LoadTiles();
    BuildMesh();
}

void LoadScene::BuildMesh() {
    LevelData& level = LevelData::Instance();
    const bool editor = LevelCursor::Current().Editor();
    const BoardCells cells{level.LevelDataBuffer(), level.LevelWidth, level.LevelHeight};
    auto mesh = editor ? GetMesh(cells) : GetFlatMesh(cells);

    auto& transform = GetTransform();
    if (editor) {
        transform.SetPosition({0.f, 0.f, -0.1f});
    } else {
        // One cell side higher than before; in play this runs once per board.
        const float t = level.LevelHeight > 0 ? 1.f / float(level.LevelHeight) : 0.f;
        const glm::vec3 p = transform.Position();
        transform.SetPosition({p.x, p.y + t, 0.f});
    }
    // The mirrored depth turns the mesh's negative depths positive: the floor lies just behind the tiles.
    transform.LocalScale = {1.f, 1.f, -1.f};

    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = GetGameObject()->AddComponent<engine::MeshRenderer>();
    renderer->SharedMaterial = engine::Resources::LoadMaterial("sprites/Materials/wall");
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = GetGameObject()->AddComponent<engine::MeshFilter>();
    filter->MeshData = std::move(mesh);

    if (!editor)
        if (auto* fit = FindObjectOfType<CameraResize>()) fit->ResizeCamera();
    loadComplete = true;
}

void LoadScene::PresentLevel() {
    if (editorMode) {
        // Set before the event so that handlers see the entrance as finished. RebuildLevel leaves
        // it set, so a rebuild does not raise the event again.
        presentFinished = true;
        if (LoadCompleteEvent.HasSubscribers()) LoadCompleteEvent.Invoke();
        return;
    }
    // The order is w, x, y, z: this is no rotation at all.
    const glm::quat upright(1.f, 0.f, 0.f, 0.f);
    if (board) {
        auto& transform = board->GetTransform();
        transform.SetRotation(
            RotateTowards(transform.Rotation(), upright, engine::Time::DeltaTime() * kSwingDegreesPerSecond));
    }
    // Without a board there is nothing to swing, and the entrance ends on the first call.
    const glm::quat now = board ? board->GetTransform().Rotation() : upright;
    // The threshold lets the swing end within about 0.16 degrees of upright.
    if (glm::dot(now, upright) <= kSameRotation) return;

    presentFinished = true;
    LevelData& level = LevelData::Instance();
    if (LoadCompleteEvent.HasSubscribers()) {
        // The token is active and the timer zero before any handler runs.
        if (playerReference) playerReference->SetActive(true);
        level.Timer = 0.f;
        LoadCompleteEvent.Invoke();
    }
    for (auto& [index, ref] : level.Triggers)
        if (engine::GameObject* object = ref.Get()) {
            // Clears whatever depth the swing left, putting the tiles exactly in the plane z = 0.
            const glm::vec3 p = object->GetTransform().Position();
            object->GetTransform().SetPosition({p.x, p.y, 0.f});
        }
}

void LoadScene::ResizeBoard() {
    if (!board) return;
    LevelData& level = LevelData::Instance();
    const float W = float(level.LevelWidth), H = float(level.LevelHeight);
    const float t = 1.f / H;
    auto& scale = board->GetTransform().LocalScale;
    // Either way the height comes to 1 and the width to W / H: a 15 x 10 board is 1.5 by 1, with
    // its corner at (-0.75, -0.5).
    scale = level.LevelWidth < level.LevelHeight ? glm::vec3(W * t, 1.f, scale.z) : glm::vec3(W * t, H * t, scale.z);
    level.BoardSize = -scale / 2.f;
}

}  // namespace quorvel
