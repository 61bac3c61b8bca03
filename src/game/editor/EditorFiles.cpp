// Saves go to a temporary file that is renamed over the target, so a failed save never leaves half a level.
#include "game/editor/EditorFiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/board/LoadScene.h"
#include "leveldoc/Level.h"
#include "game/core/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/editor/EditorExit.h"
#include "game/editor/EditorPaintTiles.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {
TextField* focusedField = nullptr;
std::int64_t escapeFrame = -1;

// A new file of a random name made exclusively beside the target, renamed over it: the old file stays whole
// until the rename, and a link planted at any name is never written through.
bool WriteWhole(const fs::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    return engine::WriteFileAtomically(path.string(), text, &error);
}

// "touch2" before "touch10", "alpha" beside "Alpha"; names equal but for case keep one order.
bool NaturalLess(const std::string& a, const std::string& b) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && digit(a[ie])) ++ie;
            while (je < b.size() && digit(b[je])) ++je;
            // Leading zeros do not count; then the longer number is the larger.
            std::size_t is = i, js = j;
            while (is + 1 < ie && a[is] == '0') ++is;
            while (js + 1 < je && b[js] == '0') ++js;
            if (ie - is != je - js) return ie - is < je - js;
            if (const int c = a.compare(is, ie - is, b, js, je - js); c != 0) return c < 0;
            i = ie, j = je;
            continue;
        }
        if (lower(a[i]) != lower(b[j])) return lower(a[i]) < lower(b[j]);
        ++i, ++j;
    }
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    return a < b;
}

// Checks the form only; the caller tests the range. A missing object or text, "-5", "8 " and
// "12345" all give false and leave value untouched.
bool ParseSide(const engine::GameObject* field, int& value) {
    const auto* text = field ? field->GetComponent<engine::Text>() : nullptr;
    if (!text) return false;
    const std::string& s = text->Value;
    if (s.empty() || s.size() > 4 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Only one to four digits get this far, so stoi can neither throw nor overflow; "0064" gives
    // 64.
    value = std::stoi(s);
    return true;
}
}  // namespace

// Made on the first call and shared from then on. Until levels is filled in it is empty, and
// SaveLevelJSON refuses to save.
EditorFolders& EditorFolders::Current() {
    static EditorFolders folders;
    return folders;
}

// ---- TextField -----------------------------------------------------------------------------------------

void TextField::Awake() {
    if (!text) text = GetComponent<engine::Text>();
    if (!plate) plate = GetComponent<engine::Image>();
    MakeCaret();
}

void TextField::MakeCaret() {
    // A twin of the label, laid out as it is, so the caret stands right after the last letter.
    if (text && !caret && text->GetGameObject() != GetGameObject()) {
        engine::GameObject* twin = GetScene().CreateObject("Caret", GetGameObject());
        twin->AddComponent<engine::RectTransform>()->Stretch();
        caret = twin->AddComponent<engine::Text>();
        caret->FontSize = text->FontSize;
        caret->Alignment = text->Alignment;
        caret->Color = text->Color;
        twin->SetActive(false);
    }
}

void TextField::Focus(bool on) {
    MakeCaret();
    focused = on;
    blink_ = 0.f;
    if (text) text->SetEnabled(!on || !caret);
    if (caret) caret->GetGameObject()->SetActive(on);
    if (plate) plate->Color = on ? glm::vec4(0.16f, 0.20f, 0.34f, 1.f) : glm::vec4(0.05f, 0.06f, 0.10f, 1.f);
    if (on) {
        if (focusedField && focusedField != this) focusedField->Focus(false);
        focusedField = this;
    } else if (focusedField == this) {
        focusedField = nullptr;
    }
}

bool TextField::AnyFocused() { return focusedField && focusedField->focused; }

bool TextField::EscapeTakenThisFrame() { return escapeFrame == engine::Time::FrameCount(); }

void TextField::OnPointerClick() { Focus(true); }

// Without this the shared pointer would outlive the field, and AnyFocused would read a destroyed
// object.
void TextField::OnDestroy() {
    if (focusedField == this) focusedField = nullptr;
}

void TextField::LateUpdate() {
    if (!focused || !text || !caret) return;
    caret->FontSize = text->FontSize;
    // Half a second on, half off; a space is about as wide as the bar, so the text does not shift.
    blink_ += engine::Time::UnscaledDeltaTime();
    caret->Value = text->Value + (std::fmod(blink_, 1.f) < 0.5f ? "|" : " ");
}

void TextField::Update() {
    using engine::Input;
    if (!focused || !text) return;
    if (Input::GetKeyDown(engine::Key::Return) || Input::GetKeyDown(engine::Key::Escape)) {
        if (Input::GetKeyDown(engine::Key::Escape)) escapeFrame = engine::Time::FrameCount();
        Focus(false);
        return;
    }
    // A press anywhere else ends the entry (this field's own click comes after, and focuses it again).
    if (Input::GetMouseButtonDown(0)) Focus(false);
    if (Input::GetKeyDown(engine::Key::Backspace) && !text->Value.empty()) {
        // Whole UTF-8 characters: drop continuation bytes with their lead.
        std::size_t n = text->Value.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(text->Value[n]) & 0xC0) == 0x80) --n;
        text->Value.erase(n);
    }
    for (char c : Input::TextTyped())
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f && text->Value.size() < maxBytes) text->Value += c;
}

// ---- Names ---------------------------------------------------------------------------------------------

bool PlainLevelName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    if (name.find_first_not_of(' ') == std::string::npos) return false;
    // With neither dots nor slashes allowed, a name cannot lead out of the level folder when it is
    // joined to the path.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
               c == '-';
    });
}

std::vector<std::string> ListLevelNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Level files only: the folder may hold others (the weekly downloads, which have no extension).
        const std::string file = it->path().filename().string();
        if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".txt") != 0) continue;
        std::string name = file.substr(0, file.size() - 4);
        std::replace(name.begin(), name.end(), '\\', '/');
        names.push_back(name);
    }
    // Directory order differs between systems; a sorted list is the same for every author.
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

// ---- SaveLevel -----------------------------------------------------------------------------------------

void SaveLevel::SaveLevelJSON() {
    auto show = [this](const std::string& m) {
        if (outputText) outputText->Value = m;
    };
    const std::string name = levelName ? levelName->Value : "";
    if (!PlainLevelName(name)) {
        show("\nA level name may hold only letters, digits, spaces, _ and -, at most 64 of them");
        return;
    }
    LevelData& d = LevelData::Instance();
    Level record = EditorPaintTiles::CurrentState();
    record.name = name;
    const EditorFolders& folders = EditorFolders::Current();
    if (folders.levels.empty()) {
        show("\nThere is no folder to save levels in");
        return;
    }

    std::string message;
    const auto listed = ListLevelNames(folders.levels);
    // Checked in an installed build too: a silent replace would lose the author's earlier level.
    if (std::find(listed.begin(), listed.end(), name) != listed.end()) {
        if (!overwriteFiles) {
            show("\nA file with this name already exists, aborting");
            return;
        }
        message += "\nReplacing existing file with this name";
    }
    const fs::path path = fs::path(folders.levels) / (name + ".txt");
    std::string error;
    if (!WriteWhole(path, WriteLevel(record), error)) {
        engine::Log::Error("Saving the level failed: " + error);
        show(message + "\nThe level was not saved: " + error);
        return;
    }
    d.CurrentLevel.name = name;
    EditorExit::MarkSaved();
    if (folders.development)
        message += "\nSuccessfully wrote file to " + folders.shownAs + "/" + name;
    else
        message += "\nSuccessfully wrote file to " + path.string();
    show(message);
}

// ---- DisplayFiles / LoadLevelEditor ---------------------------------------------------------------------

void DisplayFiles::LoadAndDisplayFiles() {
    const EditorFolders& folders = EditorFolders::Current();
    names_ = ListLevelNames(folders.levels);
    first_ = 0;
    shownFirst_ = -1;
    // An empty list says where it looked rather than showing a blank panel.
    if (message)
        message->Value = names_.empty() ? "No levels yet in " + (folders.development ? folders.shownAs : folders.levels)
                                        : std::string();
    ShowRows();
}

void DisplayFiles::Scroll(int rows) {
    const int view = visibleRows > 0 ? visibleRows : int(names_.size());
    first_ = std::clamp(first_ + rows, 0, std::max(0, int(names_.size()) - view));
    ShowRows();
}

void DisplayFiles::Update() {
    using engine::Input;
    if (!scrollViewContent) return;
    // The view's height can change with the window's shape.
    if (visibleRows != shownRows_) Scroll(0);
    if (const float wheel = Input::MouseScrollDelta(); wheel != 0.f) Scroll(wheel > 0.f ? -3 : 3);
    if (!TextField::AnyFocused()) {
        if (Input::GetKeyDown(engine::Key::Down)) Scroll(1);
        if (Input::GetKeyDown(engine::Key::Up)) Scroll(-1);
    }
    // A finger (or the mouse) dragged over the list moves it a row for every row's height travelled.
    auto* rect = scrollViewContent->GetComponent<engine::RectTransform>();
    const glm::vec2 at = Input::MousePosition();
    if (Input::GetMouseButtonDown(0) && rect) {
        const glm::vec4 r = rect->ScreenRect();
        dragging_ = at.x >= r.x && at.x <= r.x + r.z && at.y >= r.y && at.y <= r.y + r.w;
        dragFrom_ = at.y;
    }
    if (!Input::GetMouseButton(0)) dragging_ = false;
    if (dragging_ && rect && rect->GetCanvas()) {
        const float step = rowHeight * rect->GetCanvas()->ScaleFactor();
        const int rows = step > 0.f ? int((at.y - dragFrom_) / step) : 0;
        if (rows != 0) {
            dragFrom_ += float(rows) * step;
            Scroll(rows);  // upward drag shows rows further down
        }
    }
}

void DisplayFiles::ShowRows() {
    if (!scrollViewContent) return;
    const int count = int(names_.size());
    const int view = visibleRows > 0 ? std::min(visibleRows, count) : count;
    first_ = std::clamp(first_, 0, std::max(0, count - view));
    const bool all = view >= count;
    if (rangeText) {
        rangeText->Value = count == 0 ? "" : std::to_string(first_ + 1) + "-" + std::to_string(first_ + view) + " of " + std::to_string(count);
        rangeText->GetGameObject()->SetActive(!all);
    }
    for (engine::GameObject* control : scrollControls)
        if (control) control->SetActive(!all);
    if (first_ == shownFirst_ && visibleRows == shownRows_) return;
    shownFirst_ = first_;
    shownRows_ = visibleRows;
    for (engine::GameObject* child : scrollViewContent->Children()) GetScene().Destroy(child);
    for (int row = 0; row < view; ++row) {
        const std::string& name = names_[size_t(first_ + row)];
        engine::GameObject* entry = buttonTemplate ? buttonTemplate(GetScene(), scrollViewContent)
                                                   : GetScene().CreateObject("LevelButton", scrollViewContent);
        entry->Name = "LevelButton";
        auto* rect = entry->GetComponent<engine::RectTransform>();
        if (!rect) rect = entry->AddComponent<engine::RectTransform>();
        rect->AnchoredPosition = {0.f, firstRowY - rowHeight * float(row)};
        auto& t = entry->GetTransform();
        t.LocalScale = {1.f, 0.7f, 1.f};
        t.LocalPosition.z = -0.005f;
        auto* loader = entry->GetComponent<LoadLevelEditor>();
        if (!loader) loader = entry->AddComponent<LoadLevelEditor>();
        if (!loader->label) loader->label = entry->GetComponentInChildren<engine::Text>();
        if (!loader->label) loader->label = entry->AddComponent<engine::Text>();
        loader->label->Value = name;
        loader->panel = GetGameObject();
        loader->message = message;
        // Named by its level, so that keyboard focus and scripts can press it.
        auto* button = entry->GetComponent<engine::Button>();
        if (!button) button = entry->AddComponent<engine::Button>();
        button->Label = name;
    }
}

void LoadLevelEditor::Awake() {
    loadSceneEditMode = GetScene().FindObjectOfType<LoadScene>(true);
    mousePositionDisplay = GetScene().FindObjectOfType<EditorPaintTiles>(true);
}

void LoadLevelEditor::LoadLevelInEditor() {
    if (!label) return;
    const std::string name = label->Value;
    // An entry made while its panel is hidden has not woken yet.
    if (!mousePositionDisplay || !loadSceneEditMode) Awake();
    EditorPaintTiles* painter = mousePositionDisplay;
    std::string text, error;
    const fs::path path = fs::path(EditorFolders::Current().levels) / (name + ".txt");
    auto refuse = [&](const std::string& why) {
        engine::Log::Error("The level '" + name + "' cannot be loaded: " + why);
        if (message) message->Value = "Cannot load " + name + ": " + why;
    };
    if (!PlainLevelName(name)) {
        refuse("the file " + path.string() + " cannot be read");
        return;
    }
    // Bounded before anything is read: a huge file or a FIFO put in the folder is refused, not read whole.
    const auto read = ReadLevelFile(path.string(), &error);
    if (!read) {
        refuse(error);
        return;
    }
    text = *read;
    const Level before = EditorPaintTiles::CurrentState();
    // A bad file leaves the board being edited as it was.
    if (!LevelManager::LoadFromText(name, text, &error)) {
        refuse(error);
        return;
    }
    if (painter) {
        painter->history.Record(before);
        painter->CancelLink();
        // Every line goes; UpdateLines makes one per link of the loaded level.
        for (auto& line : painter->lines)
            if (auto* o = line.Get()) GetScene().Destroy(o);
        painter->lines.clear();
        painter->RefitBoard();
        painter->UpdateLines();
    } else if (loadSceneEditMode) {
        loadSceneEditMode->RebuildLevel();
    }
    EditorExit::MarkSaved();
    if (panel) panel->SetActive(false);
}

// ---- LevelEditor ---------------------------------------------------------------------------------------

void LevelEditor::Start() {
    if (!loadSceneEditMode && loadSceneEditModeOBJ) loadSceneEditMode = loadSceneEditModeOBJ->GetComponent<LoadScene>();
    ShowSize();
}

void LevelEditor::Update() {
    const LevelData& d = LevelData::Instance();
    // Waits while any field has the focus, otherwise a half-typed number would be overwritten.
    // After a successful resize this also brings the fields up to date.
    if ((d.LevelWidth != shownWidth || d.LevelHeight != shownHeight) && !TextField::AnyFocused()) ShowSize();
}

void LevelEditor::ShowSize() {
    const LevelData& d = LevelData::Instance();
    shownWidth = d.LevelWidth;
    shownHeight = d.LevelHeight;
    if (auto* t = widthTextObject ? widthTextObject->GetComponent<engine::Text>() : nullptr) t->Value = std::to_string(d.LevelWidth);
    if (auto* t = heightTextObject ? heightTextObject->GetComponent<engine::Text>() : nullptr) t->Value = std::to_string(d.LevelHeight);
}

// Replaces the grid with plain floor of the typed size; no tiles are carried over. Nothing changes
// until both sides have passed the checks, and with a painter present the old grid can be brought
// back by undo.
void LevelEditor::ChangeLevelDimensions() {
    int w = 0, h = 0;
    if (!ParseSide(widthTextObject, w) || !ParseSide(heightTextObject, h) || w < kMinSide || h < kMinSide ||
        w > kMaxSide || h > kMaxSide) {
        if (message)
            message->Value = "Width and height must be whole numbers from " + std::to_string(kMinSide) + " to " +
                             std::to_string(kMaxSide);
        return;
    }
    if (message) message->Value.clear();
    auto* painter = GetScene().FindObjectOfType<EditorPaintTiles>(true);
    Level level = EditorPaintTiles::CurrentState();
    // Comes before Restore, as it records whatever LevelData holds at the moment of the call.
    if (painter) painter->RecordUndo();
    level.levelWidth = w;
    level.levelHeight = h;
    level.levelDataBuffer.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), static_cast<int>(TileID::normal));
    // The links stay: they still name cells of the old grid until the author redraws or removes them.
    if (painter) {
        painter->Restore(level);
        return;
    }
    LevelData& d = LevelData::Instance();
    // Without a painter the same values are written by hand. The size is held twice, in
    // CurrentLevel and in LevelData itself, and both must agree before the rebuild.
    d.CurrentLevel.levelDataBuffer = level.levelDataBuffer;
    d.CurrentLevel.levelWidth = d.LevelWidth = w;
    d.CurrentLevel.levelHeight = d.LevelHeight = h;
    if (loadSceneEditMode) loadSceneEditMode->RebuildLevel();
}

}  // namespace quorvel
