// The whole program: read the command line, start the platform, register the game, run the loop, shut down.
#include <SDL2/SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
#include "content/Notice.h"
#include "content/MoveReplay.h"
#include "content/Sounds.h"
#include "content/TileAtlas.h"
#include "engine/Engine.h"
#include "engine/FramePacer.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Time.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorWidgets.h"
#include "game/core/SceneNames.h"
#include "game/play/PlayHint.h"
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
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/SdlLog.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/store/SqliteStore.h"

using namespace quorvel;

namespace {

double Ms(Uint64 ticks) { return double(ticks) * 1000.0 / double(SDL_GetPerformanceFrequency()); }

int Fail(const std::string& message, int code) {
    engine::Log::Error(message);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A fixed threshold: big buffers (the music's mix, the pictures' pages) are mappings of their own that go back
    // to the system when freed, instead of raising glibc's moving threshold and staying in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // glibc gives every thread that allocates an arena of its own (the picture and music workers, the mixer's
    // thread, the GL driver's); each keeps its freed pages. Two are plenty for a game with one busy thread.
    mallopt(M_ARENA_MAX, 2);
#endif
    // 1. The command line. The save tools and the headless replay are programs of their own.
    std::vector<std::string> args(argv + 1, argv + argc);
    // One log for the game and its sub-programs: warnings and errors, and with --verbose the rest.
    platform::InstallSdlLog();
    if (std::erase(args, std::string("--verbose")) > 0) engine::Log::SetVerbose(true);
    // The pictures are the PNGs the build drew; a run without a window needs only their names and sizes.
    const bool headless = std::find(args.begin(), args.end(), "--headless") != args.end();
    app::UseBakedPictures(!headless);
    if (!args.empty() && args.front() == "save") return RunSaveCommand(args);
    if (!args.empty() && args.front() == "weekly") return app::RunWeeklyCommand(args);
    if (headless) return app::RunHeadlessReplay(args);

    app::Options options;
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

    app::ScriptRunner runner;
    if (!options.script.empty() && !runner.Load(options.script, &error))
        return Fail(error, error.rfind("script line", 0) == 0 ? app::ScriptRunner::kFailed : 2);
    app::FrameRecord frameRecord;
    if (!options.frameStats.empty() && !frameRecord.Open(options.frameStats, &error)) return Fail(error, 2);
    // The pictures are loaded and the sound effects made on workers while the window and its GL context open;
    // the pictures are read through the shipped files, so those are set up first (Startup::Begin reports a
    // missing assets folder).
    {
        std::string root;
        app::PrepareShippedFiles({}, &root, nullptr);
    }
    content::DrawPicturesAhead(128, true);
    content::MakeSoundEffectsAhead();

    // 2. The platform: window with its GL context, renderer, sound.
    // Without a size or --fullscreen on the command line the window is the last run's, else one that fits.
    // A replay of given moves is a demonstration: without --data-dir it keeps nothing (no store, no window).
    const bool replayOnly = !options.moves.empty() && options.dataDir.empty();
    const std::string windowDir = replayOnly            ? std::string()
                                  : options.dataDir.empty() ? platform::DefaultDataDir()
                                                            : options.dataDir;
    platform::WindowSettings windowSettings;
    windowSettings.width = options.width;
    windowSettings.height = options.height;
    windowSettings.fullscreen = options.fullscreen;
    windowSettings.gles = options.gles;
    windowSettings.dpi = float(options.dpi);
    windowSettings.gamepads = true;
    windowSettings.landscape = options.editor;  // its palette and panels sit beside the board
    windowSettings.appId = platform::build::ApplicationId();
    if (options.width <= 0 && !options.fullscreen && !options.phone && !replayOnly)
        windowSettings.remembered = app::LoadWindowPlacement(windowDir);
    windowSettings.showLater = true;  // shown once the shaders are compiled
    platform::SdlWindow window;
    if (!window.Open(windowSettings, &error))
        return Fail(error + "; to play without a window, run: quorvel --headless --help", 2);
    app::SetWindowIcon(window);
    engine::Platform::SetFullscreenSwitch([&window] { return window.Fullscreen(); },
                                          [&window](bool on) {
                                              window.SetFullscreen(on);
                                              app::FollowResize();
                                          });
    // A simulated notch and gesture bar: the bands stay as the window changes size.
    if (options.safeArea)
        engine::Screen::SetSafeInsets(options.safeTop, options.safeRight, options.safeBottom, options.safeLeft);
    platform::GlRenderer renderer;
    if (!renderer.Init(&error, window.IsGles())) return Fail("cannot draw: " + error, 1);
    window.Show();
    // A picture the GPU holds need not be kept twice, unless the context can be lost: a phone's can, and then
    // every texture is uploaded again from what it keeps.
#if defined(__ANDROID__)
    const bool contextMayBeLost = true;
#else
    const bool contextMayBeLost = options.contextLossFrame > 0;
#endif
    renderer.SetFreePixelsAfterUpload(!contextMayBeLost);
    renderer.SetRectangleShow(window.RectangleShow());
    engine::Platform::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    CursorReplacer::SystemPointer() = [](bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); };
    platform::MixerAudio mixer;
    if (mixer.Open(&error))
        engine::Audio::SetDevice(&mixer);
    else
        engine::Log::Info("No sound device: " + error);  // Settings says so

    // 3. The game: store, content, scenes, and the first level.
    app::Startup startup;
    app::StartupOptions startOptions;
    startOptions.dataDir = options.dataDir;
    startOptions.testAdverts = options.testAdverts;
    startOptions.feed = options.feed;
    startOptions.inMemory = replayOnly;
    if (!startup.Begin(startOptions, &error)) return Fail(error, startup.AnotherCopy() ? 2 : 1);
    engine::Engine engine;
    engine.SetRenderer(&renderer);
    {
        // A build run from its source tree saves the editor's levels among the game's own.
        EditorFolders& folders = EditorFolders::Current();
        std::error_code ec;
        folders.development = std::filesystem::equivalent(startup.AssetsRoot(), QUORVEL_ASSETS_DIR, ec);
        folders.levels = !options.levelsDir.empty() ? options.levelsDir
                         : folders.development     ? startup.AssetsRoot() + "/levels"
                                                   : startup.DataDir() + "/levels";
        folders.shownAs = folders.development && options.levelsDir.empty() ? "assets/levels" : folders.levels;
        if (!options.levelsDir.empty()) folders.development = false;
    }
    PlayHint::Price() = platform::build::HintPrice();
    EditorDebugReadouts() = options.debugReadouts;
    if (options.editor)
        SceneDoor::GoNow(SceneNames::Editor);
    else if (options.levelKey.empty() && options.levelFile.empty())
        app::OpenMainMenu();
    else if (!app::OpenFirstLevel(options.levelKey, options.levelFile, &error))
        return Fail(error, 1);
    // The web client opens libcurl on its first download: the weekly reader joins the first scene once its
    // first frame is shown, so nothing of the network is loaded before that frame. A phone has no libcurl:
    // there the platform's own client runs the downloads, through the app's Java helper.
#if defined(__ANDROID__)
    platform::AndroidHttpClient http;
#else
    platform::CurlHttpClient http;
#endif
    engine::Http::SetClient(&http);

    // The frame-rate readout, when asked for, on every screen.
    int frameRateShown = 0;
    if (options.showFps) {
        content::ShowFrameRate(engine::ActiveScene());
        frameRateShown = engine::SceneManager::ActiveSceneChanged().Subscribe(
            [](const std::string&) { content::ShowFrameRate(engine::ActiveScene()); });
    }

    // 4. The loop: events, one engine frame with the real frame time, present.
    // A screenshot run steps a fixed 1/60 s so that the picture does not depend on the machine's speed.
    const bool scripted = !options.script.empty();
    const bool fixedFrames = options.frames > 0 || scripted;
    if (scripted)
        runner.screenshot = [&renderer](const std::string& file, std::string* why) {
            return renderer.SaveScreenshot(file, why);
        };
    // Going away pauses play, holds the sound until the player resumes, and writes the store through.
    BackgroundPause background;
    // SDL may block the loop as soon as the app goes away: the store is written through as SDL queues that,
    // on the game's thread through its own connection, from a phone's UI thread through one of its own.
    const std::string dataDir = startup.DataDir();
    window.SetGoingAwayWatch([dataDir](bool onGameThread) {
        if (onGameThread)
            engine::Prefs::Store().Flush();
        else if (!dataDir.empty())
            platform::SqliteStore::FlushFolder(dataDir);
    });
    content::MoveScript script(options.moves);
    // Where the driver ignores the swap interval (or has none) the loop would spin at hundreds of frames a
    // second: the pacer sleeps instead, and idles while the game waits in the background.
    SDL_DisplayMode mode{};
    const int display = SDL_GL_GetCurrentWindow() ? SDL_GetWindowDisplayIndex(SDL_GL_GetCurrentWindow()) : 0;
    const int refresh = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0;
    engine::FramePacer pacer(options.maxFps, refresh, SDL_GL_GetSwapInterval() != 0);
    Uint64 last = SDL_GetPerformanceCounter();
    // A write that fails later (the disk filled up while playing) is told once, in the same band.
    StoreWriteNotice writeNotice(startup.DataDir());
    for (int frame = 0; scripted || !fixedFrames || frame < options.frames; ++frame) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        const platform::WindowEvents events = window.PollEvents();
        if (events.quit || engine::Platform::QuitRequested()) break;
        if (events.resized) app::FollowResize();
        if (events.contextLost || frame + 1 == options.contextLossFrame) {
            // Everything on the GPU went with the old context: a new one, and the renderer rebuilds as it draws.
            renderer.ForgetLostContext();
            if (!window.RecreateContext(&error) || !renderer.Init(&error, window.IsGles()))
                return Fail("cannot draw after losing the GL context: " + error, 1);
            renderer.SetRectangleShow(window.RectangleShow());
            engine::Log::Info("The GL context was lost; drawing in a new one");
        }
        if (events.resized || events.exposed) renderer.Redraw();
        // A scripted run has no player to come back, so losing focus never pauses it.
        background.Follow(events.background || (events.lostFocus && !fixedFrames), events.foreground, events.hidden);

        const Uint64 now = SDL_GetPerformanceCounter();
        float delta = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
        last = now;
        if (fixedFrames) delta = 1.f / 60.f;
        script.BeforeFrame();
#if defined(__GLIBC__)
        // Start-up is over (pictures drawn and uploaded): hand its freed pages back.
        if (frame == 1) malloc_trim(0);
#endif
        const Uint64 stepStart = SDL_GetPerformanceCounter();
        if (scripted && !runner.BeforeFrame()) break;
        engine.Step(std::min(delta, 0.25f));
        // Said once, on the first screen the player sees.
        if (frame == 0) {
            std::string notice = platform::TakeDataDirMoveNotice();
            if (!startup.StoreNotice().empty()) notice += (notice.empty() ? "" : "\n") + startup.StoreNotice();
            if (!notice.empty()) content::ShowNotice(notice);
        }
        if (const std::string notice = writeNotice.Take(); !notice.empty()) {
            engine::Log::Error(notice);
            content::ShowNotice(notice);
        }
        if (scripted) runner.AfterFrame();
        const double stepMs = Ms(SDL_GetPerformanceCounter() - stepStart);

        if (fixedFrames && frame + 1 == options.frames && !options.screenshot.empty() &&
            !renderer.SaveScreenshot(options.screenshot, &error))
            return Fail("cannot write the screenshot: " + error, 1);
        // A frame that changed nothing on screen is not presented: the picture shown is still right. One the
        // renderer showed by its changed rectangles is on screen already.
        const bool drawn = !renderer.LastFrame().unchanged;
        const Uint64 presentStart = SDL_GetPerformanceCounter();
        if (drawn && !renderer.LastFrame().shown) window.Present();
        const double drawMs = renderer.LastFrame().drawMs;
        frameRecord.Add(frame, std::max(0.0, stepMs - drawMs), drawMs, Ms(SDL_GetPerformanceCounter() - presentStart),
                        drawn);
        if (frame == 0) {
            PlaceWeeklyReader(engine::ActiveScene());  // its downloads go on while the player plays
            last = SDL_GetPerformanceCounter();  // the board's entrance starts from the first picture
        }
        // Scripted and screenshot runs step fixed frames as fast as they can.
        if (!fixedFrames && !drawn) {
            // Nothing moves but the ambient effects: sleep until their next step or the player's next event.
            window.WaitForEvent(int(std::ceil(engine::Time::AmbientDueIn() * 1000.f)));
        } else if (!fixedFrames) {
            const double busy = Ms(SDL_GetPerformanceCounter() - frameStart) / 1000.0;
            const double sleep = pacer.SleepAfter(busy, background.SoundHeld());
            if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
        }
    }
    // A player's own session keeps its window for the next; runs that step fixed frames are tests and shows.
    if (!fixedFrames) app::SaveWindowPlacement(startup.DataDir(), window.Placement());
    engine::Platform::SetFullscreenSwitch(nullptr, nullptr);

    int status = 0;
    // A record that did not reach the disk (a full one) is a failed run, not an empty file and success.
    if (!frameRecord.Close(&error)) status = Fail(error, 1);
    if (scripted && runner.Status() != 0) status = Fail(runner.Message(), runner.Status());

    // 5. Shut down in reverse.
    if (frameRateShown) engine::SceneManager::ActiveSceneChanged().Unsubscribe(frameRateShown);
    engine.SetRenderer(nullptr);
    engine::SceneManager::Reset();
    engine::Http::SetClient(nullptr);
    startup.End();
#if !defined(__SANITIZE_ADDRESS__)
    // The store is written and closed: what is left (the sound device, the GL context, the window, the heap) is
    // the system's to take back, at once. Closing them in order waits some 50 ms for the audio thread and the
    // driver after the player has left. The sanitizer build closes them in order, so that its checks see it.
    mixer.SetPaused(true);  // silence, not half a block, as the process goes
    std::fflush(nullptr);
    std::_Exit(status);
#endif
    engine::Audio::SetDevice(nullptr);
    mixer.Close();
    CursorReplacer::SystemPointer() = nullptr;
    renderer.Shutdown();
    window.Close();
    return status;
}
