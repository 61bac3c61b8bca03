// The editor's files and grid size: typed fields, the save panel, the list of saved levels, loading one
// back, and a new empty grid of a typed size.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/UI.h"

namespace quorvel {

class EditorPaintTiles;
class LoadScene;

// Where the editor keeps its levels: in a build run from its source tree, the game's own level folder
// (so the game can load them as resources); in an installed build, the levels folder of the data folder.
struct EditorFolders {
    bool development = false;
    std::string levels;  // the folder itself
    std::string shownAs; // how messages name it ("assets/levels" in the source tree)
    static EditorFolders& Current();
};

// A one-line text entry: a click focuses it, typed text appends, Backspace deletes, Return or a click
// elsewhere ends the entry. While it takes typing, a caret blinks after the text.
class TextField : public engine::Component {
public:
    engine::Text* text = nullptr;    // set by the scene (else the object's own)
    engine::Image* plate = nullptr;  // its own background, lighter while it takes typing
    engine::Text* caret = nullptr;   // the text with the caret after it, shown in its place while focused
    std::size_t maxBytes = 64;
    bool focused = false;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnPointerClick() override;
    void OnDestroy() override;
    void Focus(bool on);
    static bool AnyFocused();
    // Escape ended an entry in this frame (so that nothing else answers the same key).
    static bool EscapeTakenThisFrame();

private:
    void MakeCaret();
    float blink_ = 0.f;
};

// A plain level name: letters, digits, space, '_' and '-', 1 to 64 bytes, not only dots or spaces.
bool PlainLevelName(const std::string& name);

class SaveLevel : public engine::Component {
public:
    engine::Text* levelName = nullptr;
    engine::Text* outputText = nullptr;
    bool overwriteFiles = false;

    void SaveLevelJSON();
    void ToggleOverwrite() { overwriteFiles = !overwriteFiles; }
};

// The names listed as DisplayFiles lists them: files directly in the folder, without those ending in
// 'a' (the .meta files kept beside each level), with the last four characters (".txt") dropped; in the
// order a reader expects: letters without regard to case, numbers by value ("touch2" before "touch10").
std::vector<std::string> ListLevelNames(const std::string& folder);

class DisplayFiles : public engine::Component {
public:
    engine::GameObject* scrollViewContent = nullptr;
    engine::Text* message = nullptr;  // the panel's line for load failures (handed to each entry)
    // Builds one list entry (a button with a text label); a plain button stands in when unset.
    std::function<engine::GameObject*(engine::Scene&, engine::GameObject* parent)> buttonTemplate;
    // The list's shape: one column of entries `rowHeight` units apart down from `firstRowY`, of which
    // `visibleRows` show at a time (none: all of them); the wheel, a drag over the list, the arrow keys and
    // the scroll buttons move it. `rangeText` says which rows show; it and `scrollControls` are hidden when
    // every row shows.
    float rowHeight = 20.f, firstRowY = 140.f;
    int visibleRows = 0;
    engine::Text* rangeText = nullptr;
    std::vector<engine::GameObject*> scrollControls;

    void LoadAndDisplayFiles();
    void Update() override;
    // Moves the list by rows (positive: further down the list), within its ends.
    void Scroll(int rows);
    int First() const { return first_; }
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<std::string> names_;
    int first_ = 0, shownRows_ = -1, shownFirst_ = -1;
    bool dragging_ = false;
    float dragFrom_ = 0.f;
    void ShowRows();
};

class LoadLevelEditor : public engine::Component {
public:
    LoadScene* loadSceneEditMode = nullptr;
    EditorPaintTiles* mousePositionDisplay = nullptr;
    engine::Text* label = nullptr;  // its own label: the level's name
    engine::GameObject* panel = nullptr;  // the load panel, closed once the level is loaded
    engine::Text* message = nullptr;      // why a level could not be loaded

    void Awake() override;
    void OnPointerClick() override { LoadLevelInEditor(); }
    void LoadLevelInEditor();
};

class LevelEditor : public engine::Component {
public:
    engine::GameObject* widthTextObject = nullptr;
    engine::GameObject* heightTextObject = nullptr;
    engine::GameObject* board = nullptr;
    engine::GameObject* loadSceneEditModeOBJ = nullptr;
    LoadScene* loadSceneEditMode = nullptr;
    engine::Text* message = nullptr;  // why a size is refused

    static constexpr int kMinSide = 2, kMaxSide = 64;

    void Start() override;
    // The fields follow the level's size when a load, an undo or a redo changes it.
    void Update() override;
    void ChangeLevelDimensions();

private:
    void ShowSize();
    int shownWidth = -1, shownHeight = -1;
};

}  // namespace quorvel
