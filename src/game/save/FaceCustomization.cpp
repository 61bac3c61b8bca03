// Face shop rules: strict balance test, a bought face is equipped at once, ownership kept in the store.
#include "game/save/FaceCustomization.h"

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"

namespace quorvel {

namespace {
// Lets the player page through the faces, buy one with coins and equip it. ShiftLeft and
// ShiftRight move currentFace, which is only the face on view; the equipped one is the stored
// "Face". Each shift redraws the picture and runs UpdateButtonText, which sets buttonState from
// the stored data. ButtonPress acts on that state, and PurchaseFace makes the sale.
std::string OwnedKey(int face) { return "face" + std::to_string(face); }
void Show(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}
}  // namespace

// The % operator keeps the sign of x, so a negative remainder is lifted by m: mod(-1, 5) gives 4,
// which wraps from the first face to the last.
int FaceCustomization::mod(int x, int m) {
    const int r = x % m;
    return r < 0 ? r + m : r;
}

namespace {
// A step from any stored face, even a tampered one at the end of the integer range, without overflow.
int Step(int face, int by, int count) {
    return static_cast<int>(((static_cast<long long>(face) + by) % count + count) % count);
}
}  // namespace

// The atlas decides; the price table counts only when the atlas is missing or empty.
int FaceCustomization::FaceCount() const {
    const int count = faces ? static_cast<int>(faces->All().size()) : 0;
    return count > 0 ? count : static_cast<int>(prices.size());
}

// Returns -1 for a face that is not for sale, face 0 included, so prices[0] is never read.
int FaceCustomization::Price(int face) const {
    if (face <= 0 || face >= static_cast<int>(prices.size())) return -1;
    return prices[static_cast<std::size_t>(face)];
}

bool FaceCustomization::Owned(int face) { return face == 0 || EncryptedPrefs::GetInt(OwnedKey(face)) == 1; }

void FaceCustomization::Start() {
    currentFace = EncryptedPrefs::GetInt("Face");
    ShowFace();
}

void FaceCustomization::ShowFace() {
    if (faceObject && faces) faceObject->SpriteImage = faces->GetSprite("face" + std::to_string(currentFace));
}

void FaceCustomization::ShiftLeft() {
    currentFace = Step(currentFace, -1, FaceCount());
    ShowFace();
    UpdateButtonText();
}

void FaceCustomization::ShiftRight() {
    currentFace = Step(currentFace, 1, FaceCount());
    ShowFace();
    UpdateButtonText();
}

void FaceCustomization::UpdateButtonText() {
    const int balance = SaveManager::Instance().Coins();
    const int price = Price(currentFace);
    // The sum the purchase makes, in words: "16 coins - 10 = 6 left".
    if (purchasePanelText)
        purchasePanelText->Value = std::to_string(balance) + " coins - " + std::to_string(price) + " = " +
                                   std::to_string(balance - price) + " left";
    if (!Owned(currentFace)) {
        Show(bottomText ? bottomText->GetGameObject() : nullptr, false);
        Show(priceParent, true);
        if (priceText) priceText->Value = std::to_string(price);
        buttonState = ButtonState::Purchase;
        return;
    }
    Show(priceParent, false);
    Show(bottomText ? bottomText->GetGameObject() : nullptr, true);
    const bool inUse = EncryptedPrefs::GetInt("Face") == currentFace;
    if (bottomText) bottomText->Value = inUse ? "In use" : "Equip";
    buttonState = inUse ? ButtonState::InUse : ButtonState::Equip;
}

void FaceCustomization::ButtonPress() {
    switch (buttonState) {
        case ButtonState::Equip: {
            SaveBatch batch;
            EncryptedPrefs::SetInt(OwnedKey(currentFace), 1);
            EncryptedPrefs::SetInt("Face", currentFace);
            batch.Commit();
            ShiftLeft();
            ShiftRight();
            break;
        }
        case ButtonState::Purchase:
            // Strictly more than the price, as the confirmation demands.
            if (Price(currentFace) >= 0 && SaveManager::Instance().Coins() > Price(currentFace)) Show(purchasePanel, true);
            break;
        case ButtonState::InUse: break;
    }
}

void FaceCustomization::PurchaseFace() {
    const int price = Price(currentFace);
    if (price < 0 || Owned(currentFace)) return;  // nothing to sell: face 0, a face beyond the table, or owned
    if (price >= SaveManager::Instance().Coins()) return;
    {
        // The coins, the face and wearing it are stored together, or none of them.
        SaveBatch batch;
        SaveManager::Instance().CoinTransact(-price);
        EncryptedPrefs::SetInt(OwnedKey(currentFace), 1);
        EncryptedPrefs::SetInt("Face", currentFace);
        batch.Commit();
    }
    ShiftLeft();
    ShiftRight();
}

}  // namespace quorvel
