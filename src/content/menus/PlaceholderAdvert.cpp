// The local stand-in's test advert: a plain card over the current screen until it is closed.
#include "content/MenuScenes.h"
#include "content/Palette.h"
#include "game/ui/Widgets.h"

namespace quorvel::content {

using namespace ui;
using engine::TextAlign;

void ShowPlaceholderAdvert() {
    Scene& scene = engine::ActiveScene();
    GameObject* canvasObject = scene.CreateObject("AdvertCanvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SortingOrder = 50;
    canvas->FitWhole = true;
    canvas->InSafeArea = true;
    auto* shade = canvasObject->AddComponent<engine::Image>();
    shade->Color = {0.f, 0.f, 0.f, 0.8f};
    shade->RaycastTarget = true;
    canvasObject->AddComponent<engine::RectTransform>()->Stretch();
    GameObject* card = Panel(scene, canvasObject, "AdvertCard", {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 900.f},
                             Face(art::palette::gold, 0.6f), 48.f)
                           ->GetGameObject();
    card->GetComponent<engine::Image>()->RaycastTarget = true;
    Label(scene, card, "AdvertTitle", "Advert", {0.5f, 1.f}, {0.f, -60.f}, {760.f, 120.f}, 80.f, true);
    Label(scene, card, "AdvertBody", "A test advert: this card stands where an advert shows between levels.",
          {0.5f, 1.f}, {0.f, -220.f}, {740.f, 300.f}, 46.f, false, colors::text, TextAlign::UpperCenter);
    GameObject* close =
        TextButton(scene, card, "CloseAdvert", "Close", {0.5f, 0.f}, {0.f, 70.f}, {460.f, 140.f},
                   colors::muted, [canvasObject] { engine::ActiveScene().Destroy(canvasObject); });
    ButtonOf(close)->Label = "Close advert";
    MarkBack(close);
}

}  // namespace quorvel::content
