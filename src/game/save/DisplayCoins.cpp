// Coin balance label.
#include "game/save/DisplayCoins.h"

#include "engine/GameObject.h"
#include "engine/UI.h"
#include "game/save/SaveManager.h"

namespace quorvel {

// Puts the saved coin balance into a text label, on Awake and at each UpdateDisplay, and does
// nothing without a label; 42 becomes "0042", while 10000 stays unpadded.
std::string DisplayCoins::CoinText(int balance) {
    std::string digits = std::to_string(balance);
    if (balance <= 9999 && digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return digits;
}

void DisplayCoins::Awake() {
    if (!text) text = GetComponent<engine::Text>();
    UpdateDisplay();
}

void DisplayCoins::UpdateDisplay() {
    if (text) text->Value = CoinText(SaveManager::Instance().Coins());
}

}  // namespace quorvel
