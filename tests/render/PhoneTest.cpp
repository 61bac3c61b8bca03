// The phone's ways in, through the real window layer on a real GL (or, with QUORVEL_TEST_GLES=1, GLES)
// context: a level played with a finger alone, and the app sent to the background and back mid-level.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "content/MoveReplay.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "game/core/LevelData.h"
#include "game/flow/BackgroundPause.h"
#include "game/flow/GameManager.h"
#include "game/flow/PauseGame.h"
#include "game/player/Player.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "game/save/SaveTransfer.h"
#include "platform/store/SqliteStore.h"
#include "render/RenderFixture.h"
#include "store/TempFolder.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIntroduction = "RUULUURUULL";

// Remembers whether the sound is held.
class PausingAudio : public engine::HeadlessAudioDevice {
public:
    void PauseAll(bool paused) override {
        held = paused;
        HeadlessAudioDevice::PauseAll(paused);
    }
    bool held = false;
};

class PhoneWindow : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        platform::WindowSettings settings{"quorvel test", 540, 1170, false, false};
        const char* gles = std::getenv("QUORVEL_TEST_GLES");
        settings.gles = gles && *gles == '1';
        std::string error;
        if (!window.Open(settings, &error)) GTEST_SKIP() << "no display: " << error;
        ASSERT_TRUE(renderer.Init(&error, window.IsGles())) << error;
        harness->GetEngine().SetRenderer(&renderer);
        windowId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        // Other windows on the same virtual display (tests run side by side) take the focus when they open;
        // a focus loss lets go of every press, which would drop a tap made in that poll. A phone's window
        // keeps its focus, so these tests keep it too. Nor has a phone a mouse: the pointer of the shared
        // display, moved by other tests, would otherwise take the place of a finger that is held down.
        SDL_SetEventFilter(
            [](void*, SDL_Event* e) {
                switch (e->type) {
                    case SDL_WINDOWEVENT:
                        return e->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                       e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED
                                   ? 0
                                   : 1;
                    case SDL_MOUSEMOTION:
                    case SDL_MOUSEBUTTONDOWN:
                    case SDL_MOUSEBUTTONUP:
                    case SDL_MOUSEWHEEL: return 0;
                    default: return 1;
                }
            },
            nullptr);
        engine::Audio::SetDevice(&audio);
        window.PollEvents();
        engine::Input::Reset();
    }
    void TearDown() override {
        SDL_SetEventFilter(nullptr, nullptr);
        engine::Audio::SetDevice(nullptr);
        harness->GetEngine().SetRenderer(nullptr);
        PlayFixture::TearDown();
        renderer.Shutdown();
        window.Close();
    }

    // One frame as the game's loop runs it: the window's events, the reaction to going away, the engine.
    // (Focus is left out: a virtual display may move it on its own, and a phone has none.)
    void Frame() {
        const platform::WindowEvents events = window.PollEvents();
        background.Follow(events.background, events.foreground, events.hidden);
        harness->Frame();
        window.Present();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Send(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        Push(e);
    }
    void Finger(Uint32 type, glm::vec2 pixel) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 3;
        e.tfinger.x = pixel.x / float(window.PixelWidth());
        e.tfinger.y = 1.f - pixel.y / float(window.PixelHeight());
        e.tfinger.pressure = 1.f;
        e.tfinger.windowID = windowId;
        Push(e);
    }
    void Key(SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        Push(e);
    }

    // Where a finger goes to move the token one cell that way: the token's place on screen shifted by one
    // cell in the token's own frame (it stands in front of the board, and the view has perspective), which
    // is how the token reads the pointer.
    glm::vec2 BesideToken(const Player& token, int dx, int dy) {
        engine::Camera* camera = engine::Camera::Main();
        engine::Transform* frame = token.GetTransform().Parent();
        EXPECT_TRUE(camera && frame);
        if (!camera || !frame) return {};
        const float t = LevelData::Instance().TileScale();
        const glm::vec3 here = token.GetTransform().LocalPosition;
        const glm::vec3 there = here + glm::vec3(float(dx) * t, float(dy) * t, 0.f);
        const glm::vec3 screen = camera->WorldToScreenPoint(frame->TransformPoint(there));
        return {screen.x, screen.y};
    }

    // One move by finger: pressed on the neighbouring cell that way, held until the token sets off, lifted,
    // then frames until the token rests. False when the token never moved.
    bool TouchMove(char move) {
        content::MoveReplay replay(*harness);
        Player* token = replay.GetPlayer();
        if (!token) return false;
        const int dx = move == 'R' ? 1 : move == 'L' ? -1 : 0, dy = move == 'U' ? 1 : move == 'D' ? -1 : 0;
        const glm::vec2 at = BesideToken(*token, dx, dy);
        const int before = LevelData::Instance().PlayerMoves;
        Finger(SDL_FINGERDOWN, at);
        bool moved = false;
        for (int i = 0; i < 120 && !moved; ++i) {
            Frame();
            moved = LevelData::Instance().PlayerMoves > before;
        }
        Finger(SDL_FINGERUP, at);
        for (int i = 0, idle = 0; i < 600 && idle < content::MoveReplay::kSettleFrames; ++i) {
            Frame();
            idle = content::TokenIdle() ? idle + 1 : 0;
        }
        return moved;
    }
    // The level through the window's frames until the token stands still on screen (the camera has
    // settled and the spawn animation ended), as a player's first touch comes after a look at the board.
    bool OpenLevel(const std::string& key) {
        if (!OpenShipped(key)) return false;
        Player* token = content::MoveReplay(*harness).GetPlayer();
        if (!token) return false;
        glm::vec3 last(-1.f);
        for (int i = 0, still = 0; i < 600 && still < 10; ++i) {
            Frame();
            const glm::vec3 now = engine::Camera::Main()->WorldToScreenPoint(token->GetTransform().Position());
            still = glm::length(now - last) < 0.01f ? still + 1 : 0;
            last = now;
        }
        return true;
    }
    void TouchMoves(const std::string& moves) {
        for (char m : moves) ASSERT_TRUE(TouchMove(m)) << "move " << m << " of " << moves << " was not taken";
    }
    engine::GameObject* PausePanel() {
        auto* pause = engine::ActiveScene().FindObjectOfType<PauseGame>();
        return pause ? pause->pausePanel : nullptr;
    }

    platform::SdlWindow window;
    platform::GlRenderer renderer;
    PausingAudio audio;
    BackgroundPause background;
    Uint32 windowId = 0;
};

class TouchPlayTest : public PhoneWindow {};

TEST_F(TouchPlayTest, IntroductionIsSolvedWithAFingerAlone) {
    ASSERT_TRUE(OpenLevel("Introduction"));
    TouchMoves(kIntroduction);
    EXPECT_TRUE(content::LevelCompleted());
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 11);
}

// A finger down and up within one poll is still a press for a frame: a quick tap beside the token moves it,
// once (the first move also refits the camera, so the board shifts under the lifted finger).
TEST_F(TouchPlayTest, AQuickTapMovesOnce) {
    ASSERT_TRUE(OpenLevel("Introduction"));
    Player* token = content::MoveReplay(*harness).GetPlayer();
    ASSERT_NE(token, nullptr);
    const glm::vec2 right = BesideToken(*token, 1, 0);
    Finger(SDL_FINGERDOWN, right);
    Finger(SDL_FINGERUP, right);
    Frames(30);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 1);
}

// The back button through the real window: the system is told to leave it to the game, and in play it
// pauses and resumes as Escape does.
TEST_F(TouchPlayTest, BackButtonPausesAndResumes) {
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON), "1");
    ASSERT_TRUE(OpenLevel("Introduction"));
    ASSERT_NE(PausePanel(), nullptr);
    for (bool paused : {true, false}) {
        Key(SDLK_AC_BACK, true);
        Frame();
        Key(SDLK_AC_BACK, false);
        Frame();
        EXPECT_EQ(PausePanel()->ActiveSelf(), paused);
    }
}

class BackgroundTest : public PhoneWindow {
protected:
    void SetUp() override {
        PhoneWindow::SetUp();
        if (IsSkipped()) return;
        sqlite = std::make_unique<platform::SqliteStore>(folder.Path());
        ASSERT_TRUE(sqlite->IsOpen());
        engine::Prefs::SetStore(sqlite.get());
    }
    // What a copy of store.db alone holds, deciphered: what survives if the app is ended in the background.
    nlohmann::ordered_json CopyOfTheFileAlone() {
        TempFolder copy;
        fs::copy_file(folder.File("store.db"), copy.File("store.db"));
        platform::SqliteStore read(copy.Path(), platform::SqliteStore::ReadOnly{});
        EXPECT_TRUE(read.IsOpen());
        return DumpStore(read, cipher);
    }
    TempFolder folder;
    std::unique_ptr<platform::SqliteStore> sqlite;
};

TEST_F(BackgroundTest, RoundTripPausesSilencesFlushesAndLosesNothing) {
    ASSERT_TRUE(OpenLevel("Introduction"));
    EncryptedPrefs::SetInt("Coins", 12);  // something the game stored before leaving
    TouchMoves("RUUL");
    const float clock = LevelData::Instance().Timer;
    ASSERT_FALSE(audio.held);

    // Home button: the system says the app will go, then that it went.
    Send(SDL_APP_WILLENTERBACKGROUND);
    Send(SDL_APP_DIDENTERBACKGROUND);
    Frames(90);
    EXPECT_TRUE(GameManager::Instance()->Paused) << "play goes on in the background";
    ASSERT_NE(PausePanel(), nullptr);
    EXPECT_TRUE(PausePanel()->ActiveSelf()) << "the player comes back to the pause menu";
    EXPECT_TRUE(audio.held) << "the music plays on in the background";
    EXPECT_FLOAT_EQ(LevelData::Instance().Timer, clock) << "the clock ran while away";
    EXPECT_EQ(CopyOfTheFileAlone().value("Coins", ""), "12") << "store.db alone lacks what was stored";

    // Back: still paused and silent until the player resumes; then play and sound go on from where they were.
    Send(SDL_APP_WILLENTERFOREGROUND);
    Send(SDL_APP_DIDENTERFOREGROUND);
    Frames(10);
    EXPECT_TRUE(GameManager::Instance()->Paused);
    EXPECT_TRUE(audio.held);
    Key(SDLK_ESCAPE, true);
    Frame();
    Key(SDLK_ESCAPE, false);
    Frames(3);
    EXPECT_FALSE(GameManager::Instance()->Paused);
    EXPECT_FALSE(audio.held) << "the sound stays off after resuming";
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 4);

    TouchMoves(std::string(kIntroduction).substr(4));
    EXPECT_TRUE(content::LevelCompleted());
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 11) << "moves before the trip were lost";

    // Away again on the completion panel: there is no play to pause, but the result is in the file itself.
    Send(SDL_APP_DIDENTERBACKGROUND);
    Frames(5);
    EXPECT_TRUE(audio.held);
    const auto saved = CopyOfTheFileAlone();
    ASSERT_TRUE(saved.contains("Introduction")) << saved.dump();
    EXPECT_NE(saved["Introduction"].get<std::string>().find("\"movesTaken\":11"), std::string::npos) << saved.dump();
    std::error_code ec;
    EXPECT_EQ(fs::file_size(folder.File("store.db-wal"), ec), 0u) << "the log was not written into store.db";
}

// SDL may block the loop as soon as it has queued the going away, before the game polls: the store is
// written through from the event watch itself, whichever thread SDL queues the event on (a phone's UI thread
// does, while the game's thread may be using the store).
TEST_F(BackgroundTest, TheStoreIsWrittenThroughAsTheGoingAwayIsQueued) {
    std::vector<bool> calls;
    const std::string data = folder.Path();
    window.SetGoingAwayWatch([&](bool onGameThread) {
        calls.push_back(onGameThread);
        if (onGameThread)
            engine::Prefs::Store().Flush();
        else
            platform::SqliteStore::FlushFolder(data);
    });
    EncryptedPrefs::SetInt("Coins", 21);
    Send(SDL_APP_WILLENTERBACKGROUND);  // not polled yet
    EXPECT_EQ(CopyOfTheFileAlone().value("Coins", ""), "21");

    EncryptedPrefs::SetInt("Coins", 34);
    std::thread ui([this] { Send(SDL_APP_WILLENTERBACKGROUND); });
    ui.join();
    EXPECT_EQ(CopyOfTheFileAlone().value("Coins", ""), "34");
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    window.SetGoingAwayWatch(nullptr);
    Frames(2);
}

}  // namespace
}  // namespace quorvel::test
