// The editor's way out: its Back button and Escape (a phone's back button arrives as Escape) lead to the main
// menu, asking first when the board differs from what was last saved or loaded.
#pragma once

#include "engine/UI.h"

namespace quorvel {

class EditorPaintTiles;

class EditorExit : public engine::Component {
public:
    // Set by the scene: the question asked before unsaved work is dropped, and the file panels (Escape closes
    // an open one before it leaves).
    engine::GameObject* confirmPanel = nullptr;
    engine::GameObject* savePanel = nullptr;
    engine::GameObject* loadPanel = nullptr;
    EditorPaintTiles* painter = nullptr;

    void Awake() override;
    // Escape, one step at a time: the open link, the open panel or question, then the editor itself.
    void Update() override;

    // The Back button: leaves, or asks first when there is unsaved work.
    void Leave();
    // Leaves without asking (the question's Leave).
    void LeaveNow();
    // The board differs from the last one saved, loaded or opened.
    static bool Unsaved();
    // What counts as saved now: after a save or a load, and when the editor opens.
    static void MarkSaved();
};

}  // namespace quorvel
