// The editor scene run headless in a fresh store and level folder, with pointer strokes over its cells.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorPaintTiles.h"
#include "game/editor/EditorTools.h"

namespace quorvel::test {

class EditorScene : public BoardScene {
protected:
    void SetUp() override {
        BoardScene::SetUp();
        engine::Resources::SetAssetsRoot(QUORVEL_ASSETS_DIR);
        engine::Screen::Set(1600, 900);
        levels = folder.File("levels");
        std::filesystem::create_directories(levels);
        EditorFolders::Current() = {true, levels, "assets/levels"};
        EditorSession::Current() = {};
        harness.LoadScene(SceneNames::Editor);
        harness.Frames(3);
        painter = engine::ActiveScene().FindObjectOfType<EditorPaintTiles>(true);
        ASSERT_NE(painter, nullptr);
    }

    int W() { return Level().LevelWidth; }
    int CellValue(int x, int y) { return Level().Item(x + y * W()); }
    glm::vec2 Screen(int x, int y) {
        const glm::vec3 s = engine::Camera::Main()->WorldToScreenPoint(painter->CellCentre(x + y * W(), 0.f));
        return {s.x, s.y};
    }
    // A stroke with one button over the cells, frame by frame.
    void Stroke(int button, const std::vector<Cell>& cells) {
        // The list must hold at least one cell. The pointer is in place before the button goes
        // down, so the press lands on the first cell.
        engine::Input::SetMousePosition(Screen(cells.front().x, cells.front().y));
        engine::Input::SetMouseButton(button, true);
        harness.Frame();
        for (size_t i = 1; i < cells.size(); ++i) {
            engine::Input::SetMousePosition(Screen(cells[i].x, cells[i].y));
            harness.Frame();
        }
        // The release gets its own frame, so the next stroke starts with a new press.
        engine::Input::SetMouseButton(button, false);
        harness.Frame();
    }
    void Click(int x, int y, int button = 0) { Stroke(button, {{x, y}}); }
    void Select(int tile) { painter->SetSelectedTile(tile); }
    size_t Links() { return Level().TeleporterConnections() ? Level().TeleporterConnections()->size() : 0; }
    size_t LiveLines() {
        size_t n = 0;
        // An entry can remain after its line object is gone, so the list's size would count too
        // many.
        for (auto& l : painter->lines) n += l.Get() != nullptr;
        return n;
    }
    template <class T>
    T* Find() { return engine::ActiveScene().FindObjectOfType<T>(true); }
    std::string levels;
    EditorPaintTiles* painter = nullptr;
};

}  // namespace quorvel::test
