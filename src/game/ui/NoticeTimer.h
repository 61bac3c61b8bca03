// Hides a notice after its time.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace quorvel {

// Hides its object after Seconds of game time.
class NoticeTimer : public engine::Component {
public:
    float Seconds = 8.f;
    void Start() override;

private:
    engine::Routine Run();
};

}  // namespace quorvel
