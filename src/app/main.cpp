// The whole program: read the command line, open the platform, start the game, run the loop, close.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>
// After a standard header, which says whether the C library is glibc.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/BakedArt.h"
#include "app/CommandLine.h"
#include "app/FrameRecord.h"
#include "app/HeadlessReplay.h"
#include "app/SaveCommands.h"
#include "app/ScriptRunner.h"
#include "app/Startup.h"
#include "app/WeeklyCommands.h"
#include "app/WindowIcon.h"
#include "app/WindowMemory.h"
#include "content/MoveReplay.h"
#include "content/Notice.h"
#include "content/Sounds.h"
#include "content/TileAtlas.h"
#include "engine/Engine.h"
#include "engine/FramePacer.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Time.h"
#include "game/core/SceneNames.h"
#include "game/flow/BackgroundPause.h"
#include "game/flow/SceneDoor.h"
#include "game/fx/CursorReplacer.h"
#include "game/save/StoreNotice.h"
#include "game/weekly/WeeklyLevelMetadataReader.h"
#if defined(__ANDROID__)
#include "platform/http/AndroidHttpClient.h"
#else
#include "platform/http/CurlHttpClient.h"
#endif
#include "platform/BuildSettings.h"
#include "platform/Paths.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlLog.h"
#include "platform/store/SqliteStore.h"

using namespace quorvel;

namespace {

int Fail(const std::string& message, int code) {
    engine::Log::Error(message);
    return code;
}

double MsSince(double seconds) { return (platform::SdlApp::Seconds() - seconds) * 1000.0; }

void TuneHeap() {
#if defined(__GLIBC__)
    // A fixed threshold: big buffers (the music's mix, the pictures' pages) are mappings of their own that go back
    // to the system when freed, instead of raising glibc's moving threshold and staying in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // glibc gives every thread that allocates an arena of its own (the picture and music workers, the mixer's
    // thread, the GL driver's); each keeps its freed pages. Two are plenty for a game with one busy thread.
    mallopt(M_ARENA_MAX, 2);
#endif
}

// The save tools, the weekly tools and the headless replay are programs of their own; otherwise the options
// of a game run. An exit status when the program is done already (a sub-program ran, --help, a bad option).
std::optional<int> ReadCommandLine(std::vector<std::string> args, app::Options& options) {
    // One log for the game and its sub-programs: warnings and errors, and with --verbose the rest.
    platform::InstallSdlLog();
    if (std::erase(args, std::string("--verbose")) > 0) engine::Log::SetVerbose(true);
    // The pictures are the PNGs the build drew; a run without a window needs only their names and sizes.
    const bool headless = std::find(args.begin(), args.end(), "--headless") != args.end();
    app::UseBakedPictures(!headless);
    if (!args.empty() && args.front() == "save") return RunSaveCommand(args);
    if (!args.empty() && args.front() == "weekly") return app::RunWeeklyCommand(args);
    if (headless) return app::RunHeadlessReplay(args);

    std::string error;
    switch (app::ParseCommandLine(args, options, error)) {
        case app::ParseResult::Help: std::fputs(app::UsageText(), stdout); return 0;
        case app::ParseResult::Version: std::printf("quorvel %s\n", QUORVEL_VERSION); return 0;
        case app::ParseResult::Error: return Fail(error, 2);
        case app::ParseResult::Run: break;
    }
    // A phone plays on its mobile screens from the start; --phone shows the same on a desktop.
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    options.phone = true;
#endif
    if (options.phone) engine::Platform::SetMobile(true);
    return std::nullopt;
}

// One run of the game, in the order it happens. Each step gives 0 to go on, else the exit status.
class Game {
public:
    explicit Game(const app::Options& options) : options_(options) {}

    int Prepare();
    int OpenPlatform();
    int Start();
    int RunLoop();
    int Close();

private:
    void ShowFrameRate();
    void WatchGoingAway();
    void SayStartNotices();
    int FollowWindow(const platform::WindowEvents& events, int frame, BackgroundPause& background);
    void StepGame(int frame, float delta, StoreWriteNotice& writeNotice);
    int ShowFrame(int frame, double stepMs, bool& drawn);
    void Rest(bool drawn, double frameStart, engine::FramePacer& pacer, const BackgroundPause& background);

    const app::Options& options_;
    std::string error_;
    // A replay of given moves is a demonstration: without --data-dir it keeps nothing (no store, no window).
    const bool replayOnly_ = !options_.moves.empty() && options_.dataDir.empty();
    // A screenshot or scripted run steps a fixed 1/60 s so that the picture does not depend on the machine's speed.
    const bool scripted_ = !options_.script.empty();
    const bool fixedFrames_ = options_.frames > 0 || scripted_;
    app::ScriptRunner runner_;
    app::FrameRecord frameRecord_;
    platform::SdlApp platform_;
    app::Startup startup_;
    // Made once the store is open: making it starts a fresh run.
    std::optional<engine::Engine> engine_;
    // The web client opens libcurl on its first download. A phone has no libcurl: there the platform's own
    // client runs the downloads, through the app's Java helper.
#if defined(__ANDROID__)
    std::optional<platform::AndroidHttpClient> http_;
#else
    std::optional<platform::CurlHttpClient> http_;
#endif
    int frameRateShown_ = 0;
};

// The session's files, and the pictures and sounds made on workers while the window and its GL context open.
int Game::Prepare() {
    if (scripted_ && !runner_.Load(options_.script, &error_))
        return Fail(error_, error_.rfind("script line", 0) == 0 ? app::ScriptRunner::kFailed : 2);
    if (!options_.frameStats.empty() && !frameRecord_.Open(options_.frameStats, &error_)) return Fail(error_, 2);
    // The pictures are read through the shipped files, so those are set up first (Startup::Begin reports a
    // missing assets folder).
    {
        std::string root;
        app::PrepareShippedFiles({}, &root, nullptr);
    }
    content::DrawPicturesAhead(128, true);
    content::MakeSoundEffectsAhead();
    return 0;
}

// The window with its GL context, the renderer, the sound.
int Game::OpenPlatform() {
    // Without a size or --fullscreen on the command line the window is the last run's, else one that fits.
    const std::string windowDir = replayOnly_             ? std::string()
                                  : options_.dataDir.empty() ? platform::DefaultDataDir()
                                                             : options_.dataDir;
    platform::WindowSettings settings;
    settings.width = options_.width;
    settings.height = options_.height;
    settings.fullscreen = options_.fullscreen;
    settings.gles = options_.gles;
    settings.dpi = float(options_.dpi);
    settings.gamepads = true;
    settings.landscape = options_.editor;  // its palette and panels sit beside the board
    settings.appId = platform::build::ApplicationId();
    if (options_.width <= 0 && !options_.fullscreen && !options_.phone && !replayOnly_)
        settings.remembered = app::LoadWindowPlacement(windowDir);
    settings.showLater = true;  // shown once the shaders are compiled
    if (!platform_.OpenWindow(settings, &error_))
        return Fail(error_ + "; to play without a window, run: quorvel --headless --help", 2);
    platform::SdlWindow& window = platform_.Window();
    app::SetWindowIcon(window);
    engine::Platform::SetFullscreenSwitch([&window] { return window.Fullscreen(); },
                                          [&window](bool on) {
                                              window.SetFullscreen(on);
                                              app::FollowResize();
                                          });
    // A simulated notch and gesture bar: the bands stay as the window changes size.
    if (options_.safeArea)
        engine::Screen::SetSafeInsets(options_.safeTop, options_.safeRight, options_.safeBottom, options_.safeLeft);
    if (!platform_.StartDrawing(options_.contextLossFrame > 0, &error_)) return Fail("cannot draw: " + error_, 1);
    CursorReplacer::SystemPointer() = &platform::SdlApp::ShowSystemPointer;
    platform_.OpenSound();
    return 0;
}

// The store, content, scenes, and the first screen.
int Game::Start() {
    app::StartupOptions startOptions;
    startOptions.dataDir = options_.dataDir;
    startOptions.testAdverts = options_.testAdverts;
    startOptions.feed = options_.feed;
    startOptions.inMemory = replayOnly_;
    if (!startup_.Begin(startOptions, &error_)) return Fail(error_, startup_.AnotherCopy() ? 2 : 1);
    engine_.emplace();
    engine_->SetRenderer(&platform_.Renderer());
    app::ConfigureGame(startup_, options_.levelsDir, options_.debugReadouts);
    if (options_.editor)
        SceneDoor::GoNow(SceneNames::Editor);
    else if (options_.levelKey.empty() && options_.levelFile.empty())
        app::OpenMainMenu();
    else if (!app::OpenFirstLevel(options_.levelKey, options_.levelFile, &error_))
        return Fail(error_, 1);
    // Nothing of the network is loaded before the first frame: the weekly reader joins the first scene once
    // that frame is shown.
    http_.emplace();
    engine::Http::SetClient(&*http_);
    if (options_.showFps) ShowFrameRate();
    if (scripted_)
        runner_.screenshot = [this](const std::string& file, std::string* why) {
            return platform_.Renderer().SaveScreenshot(file, why);
        };
    WatchGoingAway();
    return 0;
}

// The frame-rate readout, on every screen.
void Game::ShowFrameRate() {
    content::ShowFrameRate(engine::ActiveScene());
    frameRateShown_ = engine::SceneManager::ActiveSceneChanged().Subscribe(
        [](const std::string&) { content::ShowFrameRate(engine::ActiveScene()); });
}

// SDL may block the loop as soon as the app goes away: the store is written through as SDL queues that, on
// the game's thread through its own connection, from a phone's UI thread through one of its own.
void Game::WatchGoingAway() {
    platform_.Window().SetGoingAwayWatch([dataDir = startup_.DataDir()](bool onGameThread) {
        if (onGameThread)
            engine::Prefs::Store().Flush();
        else if (!dataDir.empty())
            platform::SqliteStore::FlushFolder(dataDir);
    });
}

// Said once, on the first screen the player sees.
void Game::SayStartNotices() {
    std::string notice = platform::TakeDataDirMoveNotice();
    if (!startup_.StoreNotice().empty()) notice += (notice.empty() ? "" : "\n") + startup_.StoreNotice();
    if (!notice.empty()) content::ShowNotice(notice);
}

// Events, one engine frame with the real frame time, present; then rest as long as nothing needs drawing.
int Game::RunLoop() {
    // Going away pauses play, holds the sound until the player resumes, and writes the store through.
    BackgroundPause background;
    content::MoveScript script(options_.moves);
    // Where the driver ignores the swap interval (or has none) the loop would spin at hundreds of frames a
    // second: the pacer sleeps instead, and idles while the game waits in the background.
    engine::FramePacer pacer(options_.maxFps, platform_.RefreshRate(), platform_.PresentWaitsForDisplay());
    double last = platform::SdlApp::Seconds();
    // A write that fails later (the disk filled up while playing) is told once, in the same band.
    StoreWriteNotice writeNotice(startup_.DataDir());
    for (int frame = 0; scripted_ || !fixedFrames_ || frame < options_.frames; ++frame) {
        const double frameStart = platform::SdlApp::Seconds();
        const platform::WindowEvents events = platform_.Window().PollEvents();
        if (events.quit || engine::Platform::QuitRequested()) break;
        if (const int status = FollowWindow(events, frame, background)) return status;

        const double now = platform::SdlApp::Seconds();
        const float delta = fixedFrames_ ? 1.f / 60.f : float(now - last);
        last = now;
        script.BeforeFrame();
#if defined(__GLIBC__)
        // Start-up is over (pictures drawn and uploaded): hand its freed pages back.
        if (frame == 1) malloc_trim(0);
#endif
        const double stepStart = platform::SdlApp::Seconds();
        if (scripted_ && !runner_.BeforeFrame()) break;
        StepGame(frame, delta, writeNotice);
        const double stepMs = MsSince(stepStart);

        bool drawn = false;
        if (const int status = ShowFrame(frame, stepMs, drawn)) return status;
        if (frame == 0) {
            PlaceWeeklyReader(engine::ActiveScene());  // its downloads go on while the player plays
            last = platform::SdlApp::Seconds();  // the board's entrance starts from the first picture
        }
        // Scripted and screenshot runs step fixed frames as fast as they can.
        if (!fixedFrames_) Rest(drawn, frameStart, pacer, background);
    }
    return 0;
}

// What the window went through since the last frame: a new size, a lost context, the app going away.
int Game::FollowWindow(const platform::WindowEvents& events, int frame, BackgroundPause& background) {
    if (events.resized) app::FollowResize();
    if (events.contextLost || frame + 1 == options_.contextLossFrame) {
        if (!platform_.RecoverContext(&error_)) return Fail("cannot draw after losing the GL context: " + error_, 1);
        engine::Log::Info("The GL context was lost; drawing in a new one");
    }
    if (events.resized || events.exposed) platform_.Renderer().Redraw();
    // A scripted run has no player to come back, so losing focus never pauses it.
    background.Follow(events.background || (events.lostFocus && !fixedFrames_), events.foreground, events.hidden);
    return 0;
}

// One engine frame (which draws), and what is told to the player on it.
void Game::StepGame(int frame, float delta, StoreWriteNotice& writeNotice) {
    engine_->Step(std::min(delta, 0.25f));
    if (frame == 0) SayStartNotices();
    if (const std::string notice = writeNotice.Take(); !notice.empty()) {
        engine::Log::Error(notice);
        content::ShowNotice(notice);
    }
    if (scripted_) runner_.AfterFrame();
}

// The frame drawn goes on screen (and into the screenshot and the frame record).
int Game::ShowFrame(int frame, double stepMs, bool& drawn) {
    platform::GlRenderer& renderer = platform_.Renderer();
    if (fixedFrames_ && frame + 1 == options_.frames && !options_.screenshot.empty() &&
        !renderer.SaveScreenshot(options_.screenshot, &error_))
        return Fail("cannot write the screenshot: " + error_, 1);
    // A frame that changed nothing on screen is not presented: the picture shown is still right. One the
    // renderer showed by its changed rectangles is on screen already.
    drawn = !renderer.LastFrame().unchanged;
    const double presentStart = platform::SdlApp::Seconds();
    if (drawn && !renderer.LastFrame().shown) platform_.Window().Present();
    const double drawMs = renderer.LastFrame().drawMs;
    frameRecord_.Add(frame, std::max(0.0, stepMs - drawMs), drawMs, MsSince(presentStart), drawn);
    return 0;
}

// Between a player's frames: sleep until there is something to draw, or as the pacer says.
void Game::Rest(bool drawn, double frameStart, engine::FramePacer& pacer, const BackgroundPause& background) {
    if (!drawn) {
        // Nothing moves but the ambient effects: sleep until their next step or the player's next event.
        platform_.Window().WaitForEvent(int(std::ceil(engine::Time::AmbientDueIn() * 1000.f)));
    } else {
        const double sleep = pacer.SleepAfter(MsSince(frameStart) / 1000.0, background.SoundHeld());
        if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
}

// What the run leaves behind, then the game and the platform close in reverse.
int Game::Close() {
    // A player's own session keeps its window for the next; runs that step fixed frames are tests and shows.
    if (!fixedFrames_) app::SaveWindowPlacement(startup_.DataDir(), platform_.Window().Placement());
    engine::Platform::SetFullscreenSwitch(nullptr, nullptr);
    int status = 0;
    // A record that did not reach the disk (a full one) is a failed run, not an empty file and success.
    if (!frameRecord_.Close(&error_)) status = Fail(error_, 1);
    if (scripted_ && runner_.Status() != 0) status = Fail(runner_.Message(), runner_.Status());

    if (frameRateShown_) engine::SceneManager::ActiveSceneChanged().Unsubscribe(frameRateShown_);
    engine_->SetRenderer(nullptr);
    engine::SceneManager::Reset();
    engine::Http::SetClient(nullptr);
    startup_.End();
    CursorReplacer::SystemPointer() = nullptr;
    return platform_.End(status);
}

}  // namespace

int main(int argc, char** argv) {
    TuneHeap();
    app::Options options;
    if (const std::optional<int> done = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc), options)) return *done;
    Game game(options);
    if (const int status = game.Prepare()) return status;
    if (const int status = game.OpenPlatform()) return status;
    if (const int status = game.Start()) return status;
    if (const int status = game.RunLoop()) return status;
    return game.Close();
}
