// The face shop ("Faces"): the token with the face on show, the arrows through the faces, and the button that
// puts a face on or buys it.
#include <string>

#include "content/MenuScenes.h"
#include "content/Notice.h"
#include "content/Palette.h"
#include "content/menus/MenuScreen.h"
#include "engine/Resources.h"
#include "game/core/SceneNames.h"
#include "game/save/FaceCustomization.h"
#include "game/save/SaveManager.h"
#include "game/ui/MenuParts.h"
#include "game/ui/MenuWidgets.h"

namespace quorvel::content {

using namespace ui;
using engine::TextAlign;

namespace {

struct Stage {
    GameObject* stage = nullptr;
    engine::Image* token = nullptr;
    engine::Image* face = nullptr;
};

// The token as it stands on the board, the face on show over it.
Stage AddStage(Scene& scene, Screen& s) {
    GameObject* stage = Box(scene, s.safe, "Stage", {0.5f, 0.5f}, {0.f, 80.f}, {1000.f, 900.f});
    MakeResponsive(stage, {{0.5f, 0.5f}, {0.f, 80.f}, {1000.f, 900.f}},
                   {{0.5f, 0.5f}, {0.f, 20.f}, {1000.f, 820.f}});
    // The token as it stands on the board: the round purple body under the face.
    auto* token =
        Panel(scene, stage, "Token", {0.5f, 0.5f}, {0.f, 90.f}, {460.f, 460.f}, glm::vec4(1.f), 230.f);
    token->SpriteImage = engine::Resources::LoadSprite("player/playerPurple");
    if (!token->SpriteImage) token->Color = Rgba(art::palette::purple);
    token->RaycastTarget = true;
    auto* face = Picture(scene, stage, "Face", "", {0.5f, 0.5f}, {0.f, 90.f}, {400.f, 400.f});
    return {stage, token, face};
}

// The arrows, and a tap on the token, show the next or the previous face.
void AddFaceArrows(Scene& scene, const Stage& shown, const engine::Ref<FaceCustomization>& ref) {
    GameObject* stage = shown.stage;
    engine::Image* token = shown.token;
    // Tapping anywhere on the token shows the next face too.
    token->GetGameObject()->AddComponent<CustomButtonGenerous>()->wasClicked.Subscribe([ref] {
        if (ref) ref->ShiftRight();
    });
    IconButton(scene, stage, "PreviousFace", "arrowLeft", "Previous face", {0.f, 0.5f}, {10.f, 90.f},
               {150.f, 150.f}, colors::muted, [ref] {
                   if (ref) ref->ShiftLeft();
               });
    IconButton(scene, stage, "NextFace", "arrowRight", "Next face", {1.f, 0.5f}, {-10.f, 90.f},
               {150.f, 150.f}, colors::muted, [ref] {
                   if (ref) ref->ShiftRight();
               });
}

// The button under the token: "In use", "Use", or the face's price; too few coins are said, not bought.
GameObject* AddFaceButton(Scene& scene, const Stage& shown, FaceCustomization* shop) {
    GameObject* stage = shown.stage;
    const engine::Ref<FaceCustomization> ref(shop);
    GameObject* main = TextButton(
        scene, stage, "FaceButton", "In use", {0.5f, 0.f}, {0.f, 0.f}, {520.f, 150.f},
        Face(art::palette::green, 0.3f),
        [ref] {
            if (!ref) return;
            ref->UpdateButtonText();  // the panel shows today's balance
            ref->ButtonPress();
            // Too few coins: the panel stays shut, and the player is told why.
            if (ref->buttonState == ButtonState::Purchase && ref->purchasePanel &&
                !ref->purchasePanel->ActiveSelf())
                ShowNotice("Not enough coins: you need more than " +
                               std::to_string(ref->Price(ref->currentFace)) + ", you have " +
                               std::to_string(SaveManager::Instance().Coins()),
                           3.f);
        },
        60.f);
    shop->bottomText = main->FindChild("Caption")->GetComponent<engine::Text>();
    GameObject* price = Box(scene, main, "Price", {0.5f, 0.5f}, {0.f, 0.f}, {460.f, 130.f});
    Label(scene, price, "BuyWord", "Buy", {0.f, 0.5f}, {20.f, 0.f}, {150.f, 110.f}, 60.f, true, colors::text,
          TextAlign::MiddleLeft);
    Picture(scene, price, "Coin", "coin", {0.5f, 0.5f}, {40.f, 0.f}, {90.f, 90.f});
    shop->priceText = Label(scene, price, "PriceText", "", {1.f, 0.5f}, {-20.f, 0.f}, {150.f, 110.f}, 60.f,
                            true, Rgba(art::palette::gold), TextAlign::MiddleRight);
    price->SetActive(false);
    shop->priceParent = price;
    return main;
}

// Buying asks first, showing the balance after it.
void AddFacePurchasePanel(Scene& scene, Screen& s, FaceCustomization* shop) {
    const engine::Ref<FaceCustomization> ref(shop);
    const glm::vec2 cardSize{900.f, 720.f};
    Modal buy = MakeModal(scene, s.safe, "FacePurchasePanel", "Buy this face?",
                          "Your coins after buying it:", cardSize);
    shop->purchasePanel = buy.root;
    // One line for the longest balance: "9999 coins - 10 = 9989 left".
    shop->purchasePanelText = Label(scene, buy.card, "Sum", "", {0.5f, 0.5f}, {0.f, -10.f}, {820.f, 110.f},
                                    46.f, true, Rgba(art::palette::gold));
    GameObject* buyRoot = buy.root;
    ConfirmCancel(scene, buy, cardSize, [ref, buyRoot] {
        if (ref) ref->PurchaseFace();
        Show(buyRoot, false);
        RefreshCoins();
    });
}

}  // namespace

void BuildFaceShop(Scene& scene) {
    Screen s = BeginScreen(scene, "Faces", SceneNames::MainMenu, true);
    const Stage shown = AddStage(scene, s);
    GameObject* shopObject = scene.CreateObject("FaceShop");
    shopObject->SetActive(false);
    auto* shop = shopObject->AddComponent<FaceCustomization>();
    shop->faces = engine::Resources::LoadAtlas("faces");
    shop->faceObject = shown.face;
    AddFaceArrows(scene, shown, engine::Ref<FaceCustomization>(shop));
    PreferButton(s, AddFaceButton(scene, shown, shop));
    AddFacePurchasePanel(scene, s, shop);
    shopObject->SetActive(true);
}

}  // namespace quorvel::content
