// The board loader: turns the level held by LevelData into trigger objects, the board mesh, the entrance
// swing and the board-ready event, in play and in the editor.
#pragma once

#include <memory>

#include "engine/Render.h"
#include "leveldoc/Tiles.h"

namespace quorvel {
class Trigger;
}

namespace quorvel {

class LoadScene : public engine::Component {
public:
    // This board scene is the level editor; decided at creation and handed to the level cursor.
    bool editorMode = false;
    // The board mesh has been built.
    bool loadComplete = false;
    // The entrance swing is over and the board-ready event has been raised.
    bool presentFinished = false;
    TileData tileData;
    // Set by the scene: the parent of every trigger object, the token's object and the tile atlas.
    engine::GameObject* board = nullptr;
    engine::GameObject* playerReference = nullptr;
    std::shared_ptr<engine::SpriteAtlas> tileAtlas;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Creates the trigger objects of the whole level and links the teleporters.
    void LoadTiles();
    // Creates or re-dresses the object of one cell (the editor's painter calls it with swapTrigger).
    void SetupTrigger(int index, int curX, int curY, bool swapTrigger);
    // The trigger of the cell's kind on its object, registered in LevelData as play needs it (spawn, goal,
    // touch door); null for kinds without one. Board construction and the test boards share it.
    static Trigger* AddTrigger(engine::GameObject* object, int index, int x, int y,
                               const std::shared_ptr<engine::SpriteAtlas>& atlas);
    // Gives each teleporter that is the target of exactly one link a way back along it.
    static void ConnectTeleporters();
    // Destroys the object of one cell and forgets it; a cell without an object is logged and ignored.
    void RemoveTrigger(int levelIndex);
    // Rebuilds the whole board from LevelData (the editor, after loading a file or resizing).
    void RebuildLevel();
    // Builds the floor (play) or wall (editor) mesh onto this object and, in play, fits the camera.
    void BuildMesh();
    // One step of the entrance swing; raises the board-ready event when the board is upright.
    void PresentLevel();
    // Fits the editor board to the level's proportions.
    void ResizeBoard();
};

}  // namespace quorvel
