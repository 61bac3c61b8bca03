// The token: spawns on the board, takes keyboard and pointer moves, draws its options, keeps its colour,
// keys and counters on screen, slides on push tiles, and offers reset and undo.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/core/IPlayer.h"
#include "game/core/PlayerController.h"

namespace quorvel {

// Scene content fills the scene-set fields before the token's object becomes active (make the object
// inactive, add the component, fill, activate); anything still missing at creation is taken again on the
// first frame. Every scene-set field may stay empty (headless runs).
// Gives the rules and the board objects their sound, coins, clock and editor flag from the layers above, and
// lets flow hear the board's LevelSolved (idempotent; every token does it when it is made).
void InstallRuleHooks();

// The direction keys of this frame as the input has them: a letter and an arrow for each direction.
DirectionKeys ReadDirectionKeys();

class Player : public PlayerComponent {
public:
    Player();

    // ---- The state behind IPlayer ------------------------------------------------------------------
    // Off the board until spawned, so that no board object takes the token for standing on cell 0.
    int x = -1, y = -1;
    int numKeys = 0;
    TouchColor color = TouchColor::purple;
    quorvel::Direction direction = quorvel::Direction::none;
    std::vector<quorvel::Direction> canMove;
    engine::GameObject* leftIndicator = nullptr;
    engine::GameObject* rightIndicator = nullptr;
    engine::GameObject* upIndicator = nullptr;
    engine::GameObject* downIndicator = nullptr;
    glm::vec2 pushMoveOffset{0.f};
    float pushMoveSpeed = 0.12f;
    bool pushMoveLockMovement = false;

    // ---- Set by the scene --------------------------------------------------------------------------
    // Body pictures by colour.
    std::shared_ptr<engine::Sprite> playerPurple, playerGreen, playerBlue, playerPink;
    // Template path of one move indicator; a plain object stands in when it is empty or unknown.
    std::string optionIndicator;
    engine::Text* moveCounterText = nullptr;
    engine::Text* touchCounterText = nullptr;
    engine::Text* keyUIText = nullptr;
    // Shows the face picture.
    engine::SpriteRenderer* faceSprite = nullptr;
    std::shared_ptr<engine::SpriteAtlas> faceAtlas;
    engine::GameObject* cantMove1 = nullptr;  // the stuck notice
    // Set while a search has proven that no win is left from here (NoWinWatch): the notice shows then too.
    bool noWinLeft = false;
    engine::TrailRenderer* emission = nullptr;
    engine::Animator* animator = nullptr;
    // Raised after every undo so the coin display refreshes.
    engine::Event<> UpdateCoinsTextEvent;

    // ---- Own state ---------------------------------------------------------------------------------
    std::vector<quorvel::Direction> directions;
    std::map<quorvel::Direction, engine::GameObject*> indicators;
    std::vector<quorvel::Direction> options;
    bool playerSpawned = false;
    // The body's material (its main texture is the colour picture); taken from the children.
    std::shared_ptr<engine::Material> playerMaterial;
    // The body picture shown now.
    std::shared_ptr<engine::Sprite> bodySprite;
    PlayerController controller;

    // ---- Engine ------------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPointerOver() override;
    void OnDestroy() override;

    // ---- Operations --------------------------------------------------------------------------------
    void SpawnPlayer();
    void ResetButton();
    void UndoOneMove();
    void ResetPlayer() override;
    bool Spawned() const override { return playerSpawned; }
    void AddKey() override;
    void SubtractKey() override;
    void SetPosition(int x_in, int y_in) override;
    void StartPushMove(quorvel::Direction direction_in) override;
    void DisableIndicators() override;
    int DrawOptions() override;
    void UpdateTouchCounterText() override;
    bool CanEnter(int x_in, int y_in) override { return controller.CanEnter(x_in, y_in); }
    void LeaveBoard() override;
    bool CheckStuckRunning() const { return checkStuckRunning; }

    // ---- IPlayer -----------------------------------------------------------------------------------
    int X() const override { return x; }
    void SetX(int value) override { x = value; }
    int Y() const override { return y; }
    void SetY(int value) override { y = value; }
    int NumKeys() const override { return numKeys; }
    void SetNumKeys(int value) override { numKeys = value; }
    TouchColor Color() const override { return color; }
    void SetColor(TouchColor value) override { color = value; }
    quorvel::Direction Direction() const override { return direction; }
    void SetDirection(quorvel::Direction value) override { direction = value; }
    std::vector<quorvel::Direction>& CanMove() override { return canMove; }
    engine::GameObject* LeftIndicator() const override { return leftIndicator; }
    engine::GameObject* RightIndicator() const override { return rightIndicator; }
    engine::GameObject* UpIndicator() const override { return upIndicator; }
    engine::GameObject* DownIndicator() const override { return downIndicator; }
    glm::vec2 PushMoveOffset() const override { return pushMoveOffset; }
    void SetPushMoveOffset(glm::vec2 value) override { pushMoveOffset = value; }
    float PushMoveSpeed() const override { return pushMoveSpeed; }
    void SetPushMoveSpeed(float value) override { pushMoveSpeed = value; }
    bool PushMoveLockMovement() const override { return pushMoveLockMovement; }
    void SetPushMoveLockMovement(bool value) override { pushMoveLockMovement = value; }

private:
    engine::Routine CheckStuck();
    bool StuckNow();
    void TakeSceneParts();
    void ShowBody();
    void PlacePicture();
    engine::GameObject* MakeIndicator(quorvel::Direction d);

    bool checkStuckRunning = false;
    bool sceneLookedUp = false;
    int spawnHandle = 0;
};

}  // namespace quorvel
