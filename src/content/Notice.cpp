// The notice: a dark band with one line of text, above every other canvas.
#include "content/Notice.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/fx/AmbientEffects.h"
#include "game/ui/NoticeTimer.h"
#include "game/ui/Widgets.h"

namespace quorvel::content {

void ShowNotice(const std::string& text, float seconds) {
    engine::Scene& scene = engine::ActiveScene();
    engine::GameObject* root = scene.CreateObject("Notice");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SortingOrder = 100;
    canvas->InSafeArea = true;
    engine::GameObject* band = scene.CreateObject("NoticeBand", root);
    auto* rect = band->AddComponent<engine::RectTransform>();
    rect->AnchorMin = {0.f, 1.f};
    rect->AnchorMax = {1.f, 1.f};
    rect->Pivot = {0.5f, 1.f};
    rect->SizeDelta = {0.f, 190.f};
    band->AddComponent<engine::Image>()->Color = {0.45f, 0.08f, 0.08f, 0.92f};
    engine::GameObject* line = scene.CreateObject("NoticeText", band);
    line->AddComponent<engine::RectTransform>()->Stretch();
    line->GetComponent<engine::RectTransform>()->SizeDelta = {-60.f, 0.f};  // clear of the screen's edges
    auto* label = line->AddComponent<engine::Text>();
    label->Value = text;
    label->FontSize = 34.f;
    root->AddComponent<NoticeTimer>()->Seconds = seconds;
}

void ShowFrameRate(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateObject("FrameRate");
    root->AddComponent<engine::Canvas>()->SortingOrder = 101;
    engine::Text* label = ui::Label(scene, root, "FrameRateText", "", {0.f, 0.f}, {8.f, 4.f}, {180.f, 40.f}, 28.f, false,
                                    {0.85f, 0.87f, 0.95f, 0.75f}, engine::TextAlign::MiddleLeft);
    label->GetGameObject()->AddComponent<FPSDisplay>()->text = label;
}

}  // namespace quorvel::content
