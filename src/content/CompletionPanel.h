// The level completion panel of the play scene: result texts, the present, the coin displays, the reward
// buttons and "Continue", bound to the scene's LevelCompleteHandler.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "game/flow/LevelCompleteHandler.h"

namespace quorvel::content {

// Builds the panel on its own canvas above the play screen and fills the handler's references to it. The
// panel stays hidden until ShowPanel.
void BuildCompletionPanel(engine::Scene& scene, LevelCompleteHandler* handler);

// The panel's opening animation: the frame after the panel shows it pays the milestone reward, and after
// a short beat it asks for the present (which only a first completion shows).
class CompletionPanelAnimation : public engine::Component {
public:
    static constexpr float PresentDelay = 0.6f;  // seconds of game time
    engine::Ref<LevelCompleteHandler> handler;
    void OnEnable() override;

private:
    engine::Routine Play();
};

// The coin animation: starts the coin sounds when it is shown.
class CoinAnimation : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace quorvel::content
