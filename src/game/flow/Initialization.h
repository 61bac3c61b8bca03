// Start-up object of the first scene: opens the save store early and starts the advertising service.
#pragma once

#include <string>

#include "engine/Component.h"

namespace quorvel {

class Initialization : public engine::Component {
public:
    // The advertising identifier (a build setting the app passes in; seven decimal digits).
    std::string advertGameId;
    void Awake() override;
    // Some Initialization ran in this run (a run that opens a level directly has no menu to hold one).
    static bool Ran();
};

}  // namespace quorvel
