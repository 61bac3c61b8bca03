// Leaving the editor drops its session (board, undo history), so the next opening starts on the default level.
#include "game/editor/EditorExit.h"

#include "engine/Input.h"
#include "engine/Scene.h"
#include "game/core/SceneNames.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorPaintTiles.h"
#include "game/editor/EditorTools.h"
#include "game/flow/SceneDoor.h"

namespace quorvel {

namespace {
bool Shown(const engine::GameObject* o) { return o && o->ActiveInHierarchy(); }

// The parts of a level that a save writes; the name is the file's, not part of the work.
bool SameWork(const Level& a, const Level& b) {
    auto links = [](const Level& l) { return l.teleporterConnections ? *l.teleporterConnections : std::vector<Vector2f>{}; };
    return a.levelWidth == b.levelWidth && a.levelHeight == b.levelHeight && a.levelDataBuffer == b.levelDataBuffer &&
           links(a) == links(b);
}
}  // namespace

void EditorExit::Awake() {
    if (!painter) painter = GetScene().FindObjectOfType<EditorPaintTiles>(true);
}

bool EditorExit::Unsaved() {
    const EditorSession& session = EditorSession::Current();
    return session.saved && !SameWork(*session.saved, EditorPaintTiles::CurrentState());
}

void EditorExit::MarkSaved() { EditorSession::Current().saved = EditorPaintTiles::CurrentState(); }

void EditorExit::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    // Escape in a field ends the typing there.
    if (TextField::AnyFocused() || TextField::EscapeTakenThisFrame()) return;
    if (painter && painter->addingConnection) {
        painter->CancelLink();
        return;
    }
    for (engine::GameObject* panel : {confirmPanel, savePanel, loadPanel})
        if (Shown(panel)) {
            panel->SetActive(false);
            return;
        }
    Leave();
}

void EditorExit::Leave() {
    if (Unsaved() && confirmPanel) {
        if (Shown(savePanel)) savePanel->SetActive(false);
        if (Shown(loadPanel)) loadPanel->SetActive(false);
        confirmPanel->SetActive(true);
        return;
    }
    LeaveNow();
}

void EditorExit::LeaveNow() {
    EditorSession::Current() = {};
    SceneDoor::Go(SceneNames::MainMenu);
}

}  // namespace quorvel
