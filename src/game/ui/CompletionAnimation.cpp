// The completion panel's motion.
#include "game/ui/CompletionAnimation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/board/TouchTile.h"
#include "game/board/TouchTileDouble.h"
#include "game/core/LevelData.h"
#include "game/editor/EditorTools.h"
#include "game/player/Player.h"
#include "game/save/Coin.h"
#include "game/save/DisplayCoins.h"
#include "game/save/SaveManager.h"

namespace quorvel {

using engine::GameObject;

void CompletionPanelAnimation::OnEnable() {
    if (card) card->SetActive(false);
    StopAllRoutines();
    StartRoutine(Play());
}

void CompletionPanelAnimation::OnDisable() {
    if (LevelCompleteHandler* h = handler.Get(); h && h->board)
        if (auto* party = h->board->GetComponent<Celebration>()) GetScene().Destroy(party);
}

engine::Routine CompletionPanelAnimation::Play() {
    // ShowPanel hides the board after it shows the panel: the celebration starts on the next frame.
    co_await engine::NextFrame{};
    LevelCompleteHandler* h = handler.Get();
    if (!h) co_return;
    // The board comes back for a moment under a clear shade that still holds presses off it.
    if (card) card->SetActive(false);
    if (milestoneNote) milestoneNote->SetActive(false);
    const float shadeAlpha = shade ? shade->Color.a : 0.f;
    if (shade) shade->Color.a = 0.f;
    if (h->board) {
        h->board->SetActive(true);
        if (!h->board->GetComponent<Celebration>()) {
            auto* party = h->board->AddComponent<Celebration>();
            if (auto* player = GetScene().FindObjectOfType<Player>(true)) {
                player->DisableIndicators();
                const LevelData& data = LevelData::Instance();
                party->tokenAt = {
                    data.BoardSize.x + float(player->x) * data.TileScale() + data.HalfTileScale(),
                    data.BoardSize.y + float(player->y) * data.TileScale() + data.HalfTileScale(), -0.01f};
                party->tokenSize = data.TileScale() * 0.8f;
                party->body = player->bodySprite;
                if (player->faceSprite) party->face = player->faceSprite->SpriteImage;
            }
        }
    }
    co_await engine::WaitSeconds{CelebrationTime};

    h = handler.Get();
    if (!h) co_return;
    if (h->board) {
        if (auto* party = h->board->GetComponent<Celebration>()) GetScene().Destroy(party);
        h->board->SetActive(false);
    }
    if (shade) shade->Color.a = shadeAlpha;
    if (card) card->SetActive(true);
    h->RewardPlayerAds(h->levelIndex);
    // Every payment of this completion is in now: the card shows the balance as it stands.
    if (h->coinsText) h->coinsText->Value = DisplayCoins::CoinText(SaveManager::Instance().Coins());
    if (milestoneNote && !h->outside)
        milestoneNote->SetActive(LevelCompleteHandler::IsMilestone(h->pack, h->levelIndex, h->FirstComplete));
    // What this completion earned (nothing when it could not be stored, or for a level outside the packs).
    if (earned) {
        const bool paid = !h->outside && !h->StoreFailed;
        earned->GetGameObject()->SetActive(paid);
        const int coins = LevelCompleteHandler::CompletionCoins(h->pack, h->FirstComplete);
        earned->Value = "+" + std::to_string(coins) + (coins == 1 ? " coin" : " coins");
    }
    if (packButtons) packButtons->SetActive(!h->outside);
    if (leaveButton) {
        if (leaveCaption) leaveCaption->Value = EditorSession::Current().testPlaying ? "Editor" : "Main menu";
        leaveButton->SetActive(h->outside);
    }
    co_await engine::WaitSeconds{PresentDelay};
    if (auto* caller = GetComponent<LevelCompleteAnimationEventCaller>()) caller->ShowPresent();
}

void Celebration::Start() {
    if (body) {
        GameObject* made = GetScene().CreateObject("CelebrationToken", GetGameObject());
        token = engine::Ref<GameObject>(made);
        made->GetTransform().LocalPosition = tokenAt;
        auto* picture = made->AddComponent<engine::SpriteRenderer>();
        picture->SpriteImage = body;
        picture->SortingOrder = 5;
        if (face) {
            GameObject* faceObject = GetScene().CreateObject("CelebrationFace", made);
            faceObject->GetTransform().LocalPosition = {0.f, 0.f, -0.001f};
            auto* facePicture = faceObject->AddComponent<engine::SpriteRenderer>();
            facePicture->SpriteImage = face;
            facePicture->SortingOrder = 6;
            const glm::vec2 size = face->WorldSize(), bodySize = body->WorldSize();
            if (size.x > 0.f) faceObject->GetTransform().LocalScale = glm::vec3(bodySize.x / size.x);
        }
    }
    for (const auto& [index, object] : LevelData::Instance().Triggers) {
        GameObject* o = object.Get();
        if (!o || !o->ActiveSelf()) continue;
        const auto* single = o->GetComponent<TouchTile>();
        const auto* twin = o->GetComponent<TouchTileDouble>();
        if ((single && single->Lit) || (twin && (twin->LeftLit || twin->RightLit)))
            tiles.emplace_back(engine::Ref<GameObject>(o), o->GetTransform().LocalScale);
    }
}

void Celebration::Update() {
    age += engine::Time::DeltaTime();
    if (GameObject* t = token.Get(); t && body) {
        // A hop and a swell, twice a second, settling as the panel nears.
        const float hop = std::abs(std::sin(age * 6.f)) * std::max(0.f, 1.f - age / 1.4f);
        const glm::vec2 size = body->WorldSize();
        const float scale = size.x > 0.f ? tokenSize / size.x * (1.f + 0.25f * hop) : 1.f;
        t->GetTransform().LocalScale = glm::vec3(scale, scale, 1.f);
        t->GetTransform().LocalPosition = tokenAt + glm::vec3(0.f, tokenSize * 0.35f * hop, 0.f);
    }
    const float pulse = 1.f + 0.12f * std::sin(age * 9.f);
    for (auto& [tile, scale] : tiles)
        if (GameObject* o = tile.Get()) o->GetTransform().LocalScale = scale * glm::vec3(pulse, pulse, 1.f);
}

void Celebration::OnDestroy() {
    for (auto& [tile, scale] : tiles)
        if (GameObject* o = tile.Get()) o->GetTransform().LocalScale = scale;
    if (GameObject* t = token.Get()) GetScene().Destroy(t);
}

void CoinAnimation::OnEnable() {
    if (auto* coin = GetComponent<Coin>()) coin->StartPlayingSounds();
}

}  // namespace quorvel
