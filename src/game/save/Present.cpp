// The present: spins, and pays the daily gift or reveals the completion coins when pressed.
#include "game/save/Present.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/core/RuleHooks.h"
#include "game/core/SceneNames.h"
#include "game/save/DisplayCoins.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/PlayDate.h"
#include "game/save/SaveManager.h"

namespace quorvel {

namespace {
void PlayPresentSound() { RuleHooks::Current().Sound(RuleSound::present); }
}  // namespace

// Turned at the ambient steps only, so that a menu where nothing else moves is not redrawn every frame.
void Present::Update() { GetTransform().RotateLocal({0.f, 1.f, 0.f}, speed * engine::Time::AmbientDeltaTime()); }

void Present::OnPointerDown() {
    if (engine::SceneManager::ActiveSceneName() == SceneNames::GameMobile) {
        // The completion coins were paid when the panel opened; this only shows them.
        PlayPresentSound();
        if (showCoins) showCoins();
        if (coinsText) coinsText->Value = DisplayCoins::CoinText(SaveManager::Instance().Coins());
    } else {
        TakePresentNoAnimation();
        PlayPresentSound();
        if (coins) coins->SetActive(true);
        if (notification) notification->SetActive(true);
    }
    GetGameObject()->SetActive(false);
}

void Present::TakePresentNoAnimation() {
    // The date and the coins are stored together: a present is never marked taken without being paid.
    SaveBatch batch;
    EncryptedPrefs::SetString("PlayDate", PlayDate::Format(PlayDate::Now()));
    SaveManager::Instance().CoinTransact(DailyCoins);
    batch.Commit();
}

}  // namespace quorvel
