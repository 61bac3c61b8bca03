// Start-up: the encrypting store is handed its cipher by the app before any scene exists; here the save
// store is reached once (so it is open before play) and the advertising service is initialised.
#include "game/flow/Initialization.h"

#include "engine/Log.h"
#include "engine/Services.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"

namespace quorvel {

namespace {
bool ran = false;
}

bool Initialization::Ran() { return ran; }

void Initialization::Awake() {
    ran = true;
    if (!EncryptedPrefs::IsReady()) engine::Log::Warning("The save store has no cipher yet; progress is not kept");
    (void)SaveManager::Instance().Coins();
    if (auto* adverts = engine::Services::Adverts()) adverts->Initialize(advertGameId);
}

}  // namespace quorvel
