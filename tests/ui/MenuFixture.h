// The real menu scenes over a real store in a temporary folder, pressed through the pointer as a player would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/MenuScenes.h"
#include "content/MoveReplay.h"
#include "engine/Engine.h"
#include "engine/Harness.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "game/core/LevelNameData.h"
#include "game/core/SceneNames.h"
#include "game/flow/LevelManager.h"
#include "game/save/EncryptedPrefs.h"
#include "game/ui/FocusNavigation.h"
#include "game/ui/UIManager.h"
#include "save/SaveFixture.h"

namespace quorvel::test {

class MenuScene : public SaveFixture {
protected:
    static void SetUpTestSuite() {
        engine::Resources::SetAssetsRoot(QUORVEL_ASSETS_DIR);
        content::RegisterContent();
    }
    void SetUp() override {
        SaveFixture::SetUp();
        content::RegisterMenuScenes();  // a new run: the menus forget what they offered
        engine::Screen::Set(540, 1170);
    }

    void Open(const std::string& scene) {
        harness.LoadScene(scene);
        harness.Frames(2);
    }
    void OpenLevelChoice(LevelPack pack) {
        LevelManager::Instance().Pack = pack;
        Open(SceneNames::MobileLevelSelect);
    }
    // Starts a level as the level choice does, and runs the frame in which the play scene comes.
    void StartLevel(int index, LevelPack pack = LevelPack::Easy) {
        LevelManager::Instance().Pack = pack;
        LevelManager::Instance().ChangeLevel(index);
        harness.Frame();
    }
    // Until the board is built and the token stands still on it.
    bool WaitForBoard() { return harness.RunUntil([] { return content::BoardReady() && content::TokenIdle(); }, 1200); }
    // The shown button of that name a press can reach, or null.
    engine::Button* Find(const std::string& name) {
        for (engine::Button* b : FocusNavigation::Reachable())
            if (b->AccessibleName() == name) return b;
        return nullptr;
    }
    // A press in the middle of the named button, as a finger would; false when no such button is reachable.
    bool Press(const std::string& name) {
        engine::Button* b = Find(name);
        if (!b) return false;
        glm::vec4 r;
        b->ScreenRect(r);
        harness.Click({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
        harness.Frame();
        return true;
    }
    void Tap(engine::Key key) {
        harness.TapKey(key);
        harness.Frame();
    }
    engine::GameObject* Named(const std::string& name, bool shownOnly = true) {
        for (engine::GameObject* o : engine::ActiveScene().Objects())
            if (o->Name == name && (!shownOnly || o->ActiveInHierarchy())) return o;
        return nullptr;
    }
    std::string Scene() { return engine::SceneManager::ActiveSceneName(); }
    // A balance with the first-run gift already paid, so that opening a screen adds nothing.
    void SetCoins(int coins) {
        EncryptedPrefs::SetInt("FirstPlay", 1);
        EncryptedPrefs::SetInt("Coins", coins);
    }
    void Buy(LevelPack pack, int index) { save.PurchaseLevel(index, pack); }

    engine::Harness harness;
};

}  // namespace quorvel::test
