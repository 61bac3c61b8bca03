// Hides a notice after its time.
#include "game/ui/NoticeTimer.h"

#include "engine/GameObject.h"

namespace quorvel {

void NoticeTimer::Start() { StartRoutine(Run()); }

engine::Routine NoticeTimer::Run() {
    co_await engine::WaitSeconds{Seconds};
    GetGameObject()->SetActive(false);
}

}  // namespace quorvel
