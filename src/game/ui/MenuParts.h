// Small scene classes of the menu screens: the daily present's words and coins, the settings rows' switch
// states, and the game services' sign-in line.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "game/ui/InputWording.h"

namespace quorvel::engine {
class Text;
}

namespace quorvel {

// Every coin count of the active scene shows the balance as it stands.
void RefreshCoins();

// The coin counters follow the balance once the present's coins show (the present pays right after).
class RefreshCoinsWhenShown : public engine::Component {
public:
    void OnEnable() override { pending_ = true; }
    void Update() override;

private:
    bool pending_ = false;
};

// The daily present's words: how to open it with the input in use, then, once it is open, that the coins are
// in.
class PresentWords : public engine::Component {
public:
    engine::GameObject* gift = nullptr;
    engine::Text* text = nullptr;
    InputWords before{"A present for today: tap it for 10 coins.",
                      "A present for today: click it or press Return for 10 coins.",
                      "A present for today: press A for 10 coins."};
    void Update() override;

private:
    std::string after = "Another present waits tomorrow.";
};

// Runs after the daily check: remembers that the present was offered, so that a present closed once in this
// run is not offered again on every return to the menu.
class NoteOffer : public engine::Component {
public:
    engine::GameObject* panel = nullptr;
    void Start() override;
    static bool& OfferedThisRun();
};

// Shows "On" with a check, or the cross and "Off", following the cross that the switch flips.
class SwitchMirror : public engine::Component {
public:
    engine::GameObject* X = nullptr;
    engine::GameObject* check = nullptr;
    engine::Text* state = nullptr;
    const char* unavailable = nullptr;  // said instead of On/Off when the switch cannot do anything here
    void LateUpdate() override;
};

// The desktop window's full-screen switch (F11 and Alt+Enter do the same).
class FullscreenSwitch : public engine::Component {
public:
    engine::GameObject* X = nullptr;
    void OnPointerDown() override;
    void Update() override;
};

// Whether the player is signed in to the game services, in words. signedIn, when it is set and holds a
// function, answers in place of the services client (the local stand-in's view).
class SignInState : public engine::Component {
public:
    engine::Text* text = nullptr;
    const std::function<bool()>* signedIn = nullptr;
    void Update() override;
};

}  // namespace quorvel
