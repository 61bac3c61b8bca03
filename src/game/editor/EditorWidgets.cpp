// Palette entries are UI buttons with the tile kind's own picture, so the author sees what they paint.
#include "game/editor/EditorWidgets.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/core/LevelData.h"
#include "leveldoc/Tiles.h"
#include "game/editor/EditorPaintTiles.h"

namespace quorvel {

// Splits the name at its capitals, lowers every letter, then joins the words again.
// "touchDoubleRedBlue" becomes touch, double, red, blue; the first two select the double form, and
// the rest give "Double red/blue".
std::string PaletteCaption(const std::string& tileName) {
    std::vector<std::string> words;
    for (char c : tileName) {
        // The empty test opens the first word even when the name starts with a lower-case letter;
        // without it back() would be called on an empty vector. The casts matter because isupper
        // and tolower are undefined for negative char values.
        if (words.empty() || std::isupper(static_cast<unsigned char>(c))) words.emplace_back();
        words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string caption;
    if (words.size() > 2 && words[0] == "touch" && words[1] == "double") {
        // The colours of a double tile, left half first, as its picture shows them.
        caption = "Double ";
        for (std::size_t i = 2; i < words.size(); ++i) caption += (i > 2 ? "/" : "") + words[i];
    } else if (words.size() == 2 && words[0] == "touch" && words[1] == "double") {
        caption = "Double touch";
    } else {
        for (const std::string& w : words) caption += (caption.empty() ? "" : " ") + w;
    }
    // An empty name reaches this point as an empty caption and is returned unchanged.
    if (!caption.empty()) caption[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(caption[0])));
    return caption;
}

// The remainder picks the column and the integer division the row. Entry 5 is in column 1 of row
// 1, at x = 200 - 375 = -175 and y = 975 - 50 = 925.
glm::vec2 AllTileDisplay::EntryPosition(int a) {
    return {float(a % 4) * 200.f - 375.f, 975.f - float(a / 4) * 50.f};
}

void AllTileDisplay::Start() {
    engine::Scene& scene = GetScene();
    int a = 0;
    for (int id = 0; id < TileCount; ++id) {
        if (id == static_cast<int>(TileID::normal)) continue;
        const std::string name = TileName(id);
        engine::GameObject* entry = scene.CreateObject(name, tileContainer);
        auto* rect = entry->AddComponent<engine::RectTransform>();
        rect->AnchorMin = rect->AnchorMax = {0.5f, 0.5f};
        rect->Pivot = {0.f, 0.5f};
        rect->AnchoredPosition = EntryPosition(a);
        rect->SizeDelta = {194.f, 46.f};
        // The whole entry takes the click: a faint plate behind the picture and the name.
        auto* plate = entry->AddComponent<engine::Image>();
        plate->Color = {1.f, 1.f, 1.f, 0.08f};
        plate->CornerRadius = 6.f;
        plate->RaycastTarget = true;
        entry->AddComponent<SelectTile>();
        // A button too, by the kind's name: it lightens under the pointer, and keyboard focus reaches it.
        entry->AddComponent<engine::Button>()->Label = name;

        engine::GameObject* picture = scene.CreateObject("Picture", entry);
        auto* pr = picture->AddComponent<engine::RectTransform>();
        pr->AnchorMin = pr->AnchorMax = pr->Pivot = {0.f, 0.5f};
        pr->AnchoredPosition = {3.f, 0.f};
        pr->SizeDelta = {40.f, 40.f};
        picture->AddComponent<engine::Image>()->SpriteImage = engine::Resources::LoadSprite("Prefabs/tiles/" + name);

        engine::GameObject* label = scene.CreateObject("Name", entry);
        auto* lr = label->AddComponent<engine::RectTransform>();
        lr->AnchorMin = lr->AnchorMax = lr->Pivot = {0.f, 0.5f};
        lr->AnchoredPosition = {48.f, 0.f};
        lr->SizeDelta = {140.f, 40.f};  // a little short of the plate's edge
        auto* text = label->AddComponent<engine::Text>();
        // One size for every entry; the longest captions take a second line.
        text->Value = PaletteCaption(name);
        text->FontSize = 17.f;
        text->Alignment = engine::TextAlign::MiddleLeft;

        // The selection frame: four gold bars along the plate's edges, whatever size the layout gives it.
        engine::GameObject* frame = scene.CreateObject("SelectedFrame", entry);
        frame->AddComponent<engine::RectTransform>()->Stretch();
        const glm::vec4 edges[4] = {{0, 0, 1, 0}, {0, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 1, 1}};
        for (const glm::vec4& e : edges) {
            engine::GameObject* bar = scene.CreateObject("Bar", frame);
            auto* br = bar->AddComponent<engine::RectTransform>();
            br->AnchorMin = {e.x, e.y};
            br->AnchorMax = {e.z, e.w};
            br->Pivot = {e.x, e.y};
            br->SizeDelta = e.x == e.z ? glm::vec2(4.f, 0.f) : glm::vec2(0.f, 4.f);
            bar->AddComponent<engine::Image>()->Color = {1.f, 0.82f, 0.32f, 1.f};
        }
        frame->SetActive(false);
        ++a;
    }
    painter_ = scene.FindObjectOfType<EditorPaintTiles>(true);
    Update();
}

void AllTileDisplay::Update() {
    if (!tileContainer || !painter_ || painter_->selectedTile == marked_) return;
    marked_ = painter_->selectedTile;
    const std::string name = marked_ >= 0 && marked_ < TileCount ? TileName(marked_) : "";
    for (engine::GameObject* entry : tileContainer->Children())
        for (engine::GameObject* part : entry->Children())
            if (part->Name == "SelectedFrame") part->SetActive(entry->Name == name);
}

std::string AllTileDisplay::Marked() const {
    if (!tileContainer) return {};
    for (engine::GameObject* entry : tileContainer->Children())
        for (engine::GameObject* part : entry->Children())
            if (part->Name == "SelectedFrame" && part->ActiveSelf()) return entry->Name;
    return {};
}

void SelectTile::Awake() { mousePositionDisplay = GetScene().FindObjectOfType<EditorPaintTiles>(true); }

// Turns the object's name back into a tile id by trying each kind in turn. A name that matches
// none leaves the selection as it is.
void SelectTile::OnPointerClick() {
    // Looks again in case the painter did not exist yet when Awake ran.
    if (!mousePositionDisplay) mousePositionDisplay = GetScene().FindObjectOfType<EditorPaintTiles>(true);
    for (int id = 0; id < TileCount; ++id)
        if (TileName(id) == GetGameObject()->Name) {
            if (mousePositionDisplay) mousePositionDisplay->SetSelectedTile(id);
            return;
        }
}

void DeleteTeleporterConnections::DeleteConnections() {
    auto* painter = GetScene().FindObjectOfType<EditorPaintTiles>(true);
    // Recorded before the links are cleared, so that the undo state still contains them.
    if (painter) painter->RecordUndo();
    if (auto& links = LevelData::Instance().TeleporterConnections()) links->clear();
}

bool& EditorDebugReadouts() {
    static bool shown = false;
    return shown;
}

void DebugMousePos::Awake() {
    if (!text) text = GetComponent<engine::Text>();
}

void DebugMousePos::Update() {
    if (!text) return;
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    const glm::vec2 m = engine::Input::MousePosition();
    // The depth is the camera's distance to the plane z = 0: a camera at z = -10 looking along +z
    // passes 10.
    const glm::vec3 p = cam->ScreenToWorldPoint({m.x, m.y, -cam->GetTransform().Position().z});
    char buf[96];
    // snprintf cuts the text to the buffer, so very large coordinates are shortened and cannot
    // overrun it.
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", double(p.x), double(p.y), double(p.z));
    text->Value = buf;
}

}  // namespace quorvel
