// The face shop: browse the token's faces, buy one with coins, equip an owned one.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/Component.h"

namespace quorvel::engine {
class Image;
class Text;
class SpriteAtlas;
}  // namespace quorvel::engine

namespace quorvel {

enum class ButtonState : int { Purchase = 0, InUse = 1, Equip = 2 };

class FaceCustomization : public engine::Component {
public:
    std::shared_ptr<engine::SpriteAtlas> faces;  // sprites "face0", "face1", ...; their count is the face count
    int currentFace = 0;
    engine::Image* faceObject = nullptr;
    engine::GameObject* priceParent = nullptr;
    engine::Text* priceText = nullptr;
    engine::Text* bottomText = nullptr;  // "In use" or "Equip"
    engine::GameObject* purchasePanel = nullptr;
    engine::Text* purchasePanelText = nullptr;
    // Face 0 is the default face, always owned; its entry is never a sale.
    std::array<int, 12> prices{-1, 10, 10, 70, 70, 30, 50, 30, 50, 30, 30, 50};
    ButtonState buttonState = ButtonState::InUse;

    void Start() override;

    void ShiftLeft();
    void ShiftRight();
    void ButtonPress();
    void PurchaseFace();
    void UpdateButtonText();

    // Mathematical modulo: always 0 .. m - 1 for m > 0.
    static int mod(int x, int m);

    int FaceCount() const;
    // The price of a face, or -1 for one that is not for sale (face 0, or beyond the table).
    int Price(int face) const;
    static bool Owned(int face);

private:
    void ShowFace();
};

}  // namespace quorvel
