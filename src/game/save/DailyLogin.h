// The menu's daily check: offers the present on the first run and then once every 24 hours.
#pragma once

#include "engine/Component.h"

namespace quorvel {

class DailyLogin : public engine::Component {
public:
    engine::GameObject* present = nullptr;
    engine::GameObject* bonusPanel = nullptr;

    void Start() override { DayCheck(); }
    // True when the present was offered (and shown).
    bool DayCheck();
};

}  // namespace quorvel
