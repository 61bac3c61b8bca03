// The level editor's two arrangements and the camera that frames its board.
#include "game/ui/EditorLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Platform.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/core/LevelData.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorWidgets.h"

namespace quorvel {

namespace {

// Landscape: the canvas's height and the least width it keeps.
constexpr float kCanvasHeight = 1080.f, kNarrowest = 1440.f;
// The panel's share of the landscape canvas, in units: the board is framed in what lies right of it.
constexpr float kPanelUnits = 768.f;
// Portrait: the canvas's width, the least height it keeps (taller windows get more board), the header's
// height and the top of the panel, in units from the bottom.
constexpr float kTallWidth = 1080.f, kTallLeast = 2020.f, kHeader = 140.f, kTallPanelTop = 1270.f;

bool Portrait(float aspect) {
    return aspect < 1.f;
}

// Where the board stands on screen, as fractions of its width and height: its middle and the room it may
// take.
struct BoardSpan {
    glm::vec2 centre, size;
};
BoardSpan SpanOfBoard(float aspect) {
    const glm::vec2 canvas = EditorLayout::CanvasSize(aspect);
    if (Portrait(aspect)) {
        const float top = canvas.y - kHeader, bottom = kTallPanelTop;
        return {{0.5f, (top + bottom) * 0.5f / canvas.y}, {0.94f, (top - bottom) / canvas.y}};
    }
    const float panel = kPanelUnits / canvas.x;
    return {{(1.f + panel) * 0.5f, 0.5f}, {1.f - panel - 0.1f, 0.92f}};
}

}  // namespace

float EditorLayout::ScreenAspect() {
    return float(engine::Screen::Width()) / float(std::max(1, engine::Screen::Height()));
}

glm::vec2 EditorLayout::CanvasSize(float aspect) {
    if (Portrait(aspect)) {
        const float height = std::max(kTallLeast, kTallWidth / aspect);
        return {height * aspect, height};
    }
    return {std::max(kNarrowest, kCanvasHeight * aspect), kCanvasHeight};
}

void EditorCameraFit::LateUpdate() {
    if (!camera) return;
    const LevelData& d = LevelData::Instance();
    const float aspect = camera->Aspect() > 0.f ? camera->Aspect() : 1.6f;
    const float ratio = d.LevelHeight > 0 ? float(d.LevelWidth) / float(d.LevelHeight) : 1.f;
    const float tanHalf = std::tan(glm::radians(camera->FieldOfView * 0.5f));
    const BoardSpan span = SpanOfBoard(aspect);
    // Wall tops stand a little in front of the board and look about a tenth larger than it.
    const float seen = 1.12f;
    const float distance =
        std::max(seen / (span.size.y * 2.f * tanHalf), seen * ratio / (span.size.x * 2.f * tanHalf * aspect));
    const float halfHeight = distance * tanHalf, halfWidth = halfHeight * aspect;
    GetTransform().LocalPosition = {-(span.centre.x - 0.5f) * 2.f * halfWidth,
                                    -(span.centre.y - 0.5f) * 2.f * halfHeight, -distance};
}

void EditorLayout::Apply() {
    if (!canvas) return;
    const float aspect = ScreenAspect();
    const bool tall = Portrait(aspect);
    const glm::vec2 size = CanvasSize(aspect);
    const std::size_t entries = palette ? palette->Children().size() : 0;
    if (size == applied_ && entries == entries_) return;
    applied_ = size;
    entries_ = entries;
    canvas->ReferenceResolution = size;
    for (const Part& p : parts) Put(p.rect, tall ? p.tall : p.wide);
    PlacePalette(tall);
    // The dialogs' units: 1040 across the screen's width in portrait; in landscape a 1.7 times finer grid
    // than the panel's, centred over the board.
    const glm::vec2 dialog = tall ? glm::vec2(1040.f, 1040.f / aspect) : size * 1.7f;
    for (engine::Canvas* c : dialogs) {
        c->ReferenceResolution = dialog;
        for (engine::GameObject* card : c->GetGameObject()->Children()) {
            auto* rt = card->GetComponent<engine::RectTransform>();
            if (!rt || rt->AnchorMin != rt->AnchorMax) continue;  // a shade over the whole screen
            rt->AnchorMin = rt->AnchorMax = {tall ? 0.5f : 0.f, 0.5f};
            rt->Pivot = {0.5f, 0.5f};
            const float half = rt->SizeDelta.x * 0.5f;
            rt->AnchoredPosition.x =
                tall ? 0.f : std::min(SpanOfBoard(aspect).centre.x * dialog.x, dialog.x - half - 20.f);
        }
    }
    FitLoadList(dialog.y);
}

void EditorLayout::Put(engine::RectTransform* rt, const Spot& s) {
    if (!rt) return;
    rt->AnchorMin = rt->AnchorMax = s.anchor;
    rt->Pivot = {0.5f, 0.5f};
    rt->AnchoredPosition = s.position;
    rt->SizeDelta = s.size;
    if (s.font > 0.f)
        if (auto* t = rt->GetGameObject()->GetComponent<engine::Text>()) t->FontSize = s.font;
    // A button's caption and a field's text follow its size.
    if (s.font > 0.f)
        for (engine::GameObject* child : rt->GetGameObject()->Children())
            if (auto* t = child->GetComponent<engine::Text>();
                t && (child->Name == "Caption" || child->Name == "Text"))
                t->FontSize = s.font;
}

void EditorLayout::PlacePalette(bool tall) {
    if (!palette) return;
    int a = 0;
    for (engine::GameObject* entry : palette->Children()) {
        auto* rt = entry->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        if (tall) {
            rt->AnchoredPosition = {-534.f + float(a % 9) * 119.f, -58.f - float(a / 9) * 116.f};
            rt->SizeDelta = {113.f, 108.f};
        } else {
            rt->AnchoredPosition = AllTileDisplay::EntryPosition(a);
            rt->SizeDelta = {194.f, 46.f};
        }
        for (engine::GameObject* part : entry->Children()) {
            auto* pr = part->GetComponent<engine::RectTransform>();
            if (part->Name == "Picture" && pr) {
                pr->AnchorMin = pr->AnchorMax = pr->Pivot = {tall ? 0.5f : 0.f, 0.5f};
                pr->AnchoredPosition = {tall ? 0.f : 3.f, 0.f};
                pr->SizeDelta = tall ? glm::vec2(88.f) : glm::vec2(40.f);
            }
            if (part->Name == "Name") part->SetActive(!tall);  // the selected tile's label names it
        }
        ++a;
    }
}

void EditorLayout::FitLoadList(float dialogHeight) {
    if (!loadCard || !loadList || !files) return;
    const float height = std::min(1760.f, dialogHeight - 80.f), top = 140.f, bottom = 200.f;
    loadCard->SizeDelta.y = height;
    const float list = height - top - bottom;
    loadList->SizeDelta = {960.f, list};
    loadList->AnchoredPosition = {0.f, (bottom - top) * 0.5f};
    files->visibleRows = std::max(1, int(list / files->rowHeight));
    files->firstRowY = list * 0.5f - files->rowHeight * 0.5f;
    if (loadTitle) loadTitle->AnchoredPosition.y = height * 0.5f - 70.f;
    if (loadFooter) loadFooter->AnchoredPosition.y = -height * 0.5f + 75.f;
    if (loadMessage) loadMessage->AnchoredPosition.y = -height * 0.5f + 165.f;
}

}  // namespace quorvel
