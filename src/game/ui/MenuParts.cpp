// The menu screens' small scene classes.
#include "game/ui/MenuParts.h"

#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/save/DisplayCoins.h"
#include "game/ui/Widgets.h"

namespace quorvel {

void RefreshCoins() {
    for (auto* coins : engine::ActiveScene().FindObjectsOfType<DisplayCoins>()) coins->UpdateDisplay();
}

void RefreshCoinsWhenShown::Update() {
    if (pending_) RefreshCoins();
    pending_ = false;
}

void PresentWords::Update() {
    if (!text) return;
    const std::string& want = gift && !gift->ActiveSelf() ? after : before.Now();
    if (text->Value != want) text->Value = want;
}

bool& NoteOffer::OfferedThisRun() {
    static bool offered = false;
    return offered;
}

void NoteOffer::Start() {
    if (panel && panel->ActiveSelf()) OfferedThisRun() = true;
}

void SwitchMirror::LateUpdate() {
    const bool off = X && X->ActiveSelf();
    ui::Show(check, !off && !unavailable);
    if (unavailable) ui::Show(X, false);
    if (state) state->Value = unavailable ? unavailable : off ? "Off" : "On";
}

void FullscreenSwitch::OnPointerDown() {
    engine::Platform::SetFullscreen(!engine::Platform::Fullscreen());
}
void FullscreenSwitch::Update() {
    ui::Show(X, !engine::Platform::Fullscreen());
}

void SignInState::Update() {
    auto* client = engine::Services::GameServices();
    const bool in = signedIn && *signedIn ? (*signedIn)() : client && client->IsAuthenticated();
    if (text) text->Value = !client ? "None on this device" : in ? "Signed in" : "Signed out";
}

}  // namespace quorvel
