// Wait conditions of routines, read back by the scene's routine step.
#include "engine/Routine.h"

#include "engine/Time.h"

namespace quorvel::engine {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Seconds;
    p.wakeTime = Time::GameTime() + static_cast<double>(seconds);
    p.frame = Time::FrameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Frame;
    p.frame = Time::FrameCount();
}

}  // namespace quorvel::engine
