// The coin balance label: the balance left-padded with '0' to four characters.
#pragma once

#include <string>

#include "engine/Component.h"

namespace quorvel::engine {
class Text;
}

namespace quorvel {

class DisplayCoins : public engine::Component {
public:
    engine::Text* text = nullptr;  // found on the same object when the scene leaves it empty

    void Awake() override;
    void UpdateDisplay();

    // 7 -> "0007", 12345 -> "12345".
    static std::string CoinText(int balance);
};

}  // namespace quorvel
