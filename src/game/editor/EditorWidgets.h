// The editor's small scene classes: the palette and its entries, the button that removes every link, and
// the pointer position readout.
#pragma once

#include <string>

#include "engine/UI.h"

namespace quorvel {

class EditorPaintTiles;

// Builds one palette entry per tile kind but floor, four to a row, each with its picture and name; the entry
// of the selected tile wears a frame.
class AllTileDisplay : public engine::Component {
public:
    engine::GameObject* tileContainer = nullptr;
    // On the first frame, once the scene has set the container.
    void Start() override;
    void Update() override;
    // The entry framed now (its tile kind's name), empty when the selected tile has no entry.
    std::string Marked() const;
    // Canvas position of the a-th entry: four columns 200 apart from x = -375, rows 50 apart down from 975.
    static glm::vec2 EntryPosition(int a);

private:
    EditorPaintTiles* painter_ = nullptr;
    int marked_ = -2;
};

// The name a palette entry shows for a tile kind: "touchDoubleGreenPurple" reads "Double green/purple",
// "playerSpawn" "Player spawn". Words are split by spaces so that a long one wraps onto a second line.
std::string PaletteCaption(const std::string& tileName);

// One palette entry; its object's name is the tile kind it selects.
class SelectTile : public engine::Component {
public:
    EditorPaintTiles* mousePositionDisplay = nullptr;
    void Awake() override;
    void OnPointerClick() override;
};

class DeleteTeleporterConnections : public engine::Component {
public:
    // The lines stay until the next UpdateLines; the teleporters keep their targets.
    void DeleteConnections();
};

// Whether the editor shows its debug readouts (the cell and the world point under the pointer); off unless
// the command line asks for them.
bool& EditorDebugReadouts();

// Shows the world point under the pointer in the camera's focal plane, e.g. (1.5, -0.3, 0.0).
class DebugMousePos : public engine::Component {
public:
    engine::Text* text = nullptr;
    void Awake() override;
    void Update() override;
};

}  // namespace quorvel
