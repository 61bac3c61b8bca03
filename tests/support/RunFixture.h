// The base of the tests that touch the run: each test begins and ends a run through engine::ResetRun, the
// same reset a new Engine and the game's start-up use, so no singleton is put back by hand.
#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/StoreCipher.h"
#include "engine/Time.h"
#include "game/flow/RunState.h"
#include "game/save/EncryptedPrefs.h"

namespace quorvel::test {

class RunFixture : public ::testing::Test {
protected:
    // A fixture sets its data folder, store and cipher first: the reset reads the feed in the data folder
    // and unloads the store's maps.
    void SetUp() override {
        InstallRunReset();
        engine::ResetRun();
        engine::Input::Reset();
        engine::Log::Clear();
    }
    void TearDown() override {
        engine::SceneManager::Reset();
        engine::Input::Reset();
        engine::Time::Reset();
        engine::ResetRun();
        engine::Prefs::SetStore(nullptr);
    }
    // SetUp over this store and cipher, which the run uses until the end of the test.
    void BeginRun(engine::IKeyValueStore& store, engine::IStoreCipher& cipher) {
        engine::Prefs::SetStore(&store);
        EncryptedPrefs::Init(&cipher);
        RunFixture::SetUp();
    }
    // Between the cases of one test's table: the scene goes and the run starts again, as between two tests,
    // over the same store and data folder.
    void NextCase() {
        engine::SceneManager::Reset();
        engine::Input::Reset();
        engine::ResetRun();
        engine::Log::Clear();
    }
};

}  // namespace quorvel::test
