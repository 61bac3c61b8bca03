// The script commands: press, key, moves, wait, shot, expect-scene, expect-level.
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "content/MoveReplay.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/audio/AudioManager.h"
#include "leveldoc/Level.h"
#include "game/flow/LevelManager.h"
#include "game/play/PlayHint.h"
#include "game/ui/FocusNavigation.h"

namespace quorvel::app {

namespace {

using engine::Key;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Text of nothing but blanks comes back empty, which Parse uses to skip a line. Stripping \r lets
// files with Windows line ends parse alike, since Load opens them in binary mode.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// SDL's key names for the keys the game reads (case-insensitive, as SDL_GetKeyFromName takes them).
std::optional<Key> KeyNamed(const std::string& name) {
    static const std::pair<const char*, Key> table[] = {
        {"return", Key::Return}, {"enter", Key::Return},  {"escape", Key::Escape}, {"space", Key::Space},
        {"left", Key::Left},     {"right", Key::Right},   {"up", Key::Up},         {"down", Key::Down},
        {"backspace", Key::Backspace}, {"tab", Key::Tab}, {"delete", Key::Delete}, {"w", Key::W},
        {"a", Key::A},           {"s", Key::S},           {"d", Key::D},           {"e", Key::E},
        {"r", Key::R},           {"z", Key::Z},           {"x", Key::X},           {"f1", Key::F1},
        {"f2", Key::F2},         {"f3", Key::F3},         {"f12", Key::F12},       {"h", Key::H},
        // A phone's back button (SDLK_AC_BACK), which the window reads as Escape.
        {"ac back", Key::Escape},
    };
    const std::string n = Lower(name);
    for (const auto& [k, key] : table)
        if (n == k) return key;
    return std::nullopt;
}

bool InPlay() { return AudioManager::IsPlayScene(engine::SceneManager::ActiveSceneName()); }

// A hint is answered before the next command. Its search has a time limit of its own, in real time, which
// a headless run's game time would outrun.
bool HintThinking() {
    for (const PlayHint* hint : engine::ActiveScene().FindObjectsOfType<PlayHint>())
        if (hint->Searching()) return true;
    return false;
}

// The game can take a command: no scene change pending and, in play, the board up and the token still.
bool GameReady() {
    if (engine::SceneManager::LoadPending()) return false;
    if (!InPlay()) return true;
    return content::BoardReady() && content::TokenIdle() && !HintThinking();
}

// Compares without case among the buttons the focus navigation can reach; when two share a name,
// the first one listed wins. Null means no such button at this moment, which the press command
// treats as a reason to look again next frame.
engine::Button* ButtonNamed(const std::string& name) {
    const std::string want = Lower(name);
    for (engine::Button* b : FocusNavigation::Reachable())
        if (Lower(b->AccessibleName()) == want) return b;
    return nullptr;
}

// The rectangle is x, y, width, height: {100, 40, 200, 60} gives the point (200, 70).
glm::vec2 CentreOf(engine::Button* b) {
    glm::vec4 r{0.f};
    b->ScreenRect(r);
    return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
}

}  // namespace

bool ScriptRunner::Load(const std::string& path, std::string* error) {
    // Bounded and regular files only: a FIFO or /dev/zero given as the script is refused at once.
    std::string why;
    const auto text = ReadRegularFile(path, 1u << 20, &why);
    if (!text) {
        *error = "the script " + why;
        return false;
    }
    return Parse(*text, error);
}

// Checks each line before anything runs, so a typo near the end is reported before the game has
// been touched. Stops at the first bad line. Step relies on these checks and reads the arguments
// again without testing them.
bool ScriptRunner::Parse(const std::string& text, std::string* error) {
    commands_.clear();
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Blank and comment lines are counted too, so that the number in a message matches the one
        // in a text editor.
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        Command c;
        c.line = number;
        c.text = line;
        // Splits at the first blank only, so "Press  New Game" becomes verb "press" and argument
        // "New Game". The argument keeps its case because scene names and level keys are compared
        // exactly.
        const auto space = line.find_first_of(" \t");
        c.verb = Lower(line.substr(0, space));
        c.argument = space == std::string::npos ? std::string() : Trim(line.substr(space));
        auto bad = [&](const std::string& why) {
            *error = "script line " + std::to_string(number) + " (" + line + "): " + why;
            return false;
        };
        if (c.verb == "press" || c.verb == "shot" || c.verb == "expect-scene" || c.verb == "expect-level") {
            if (c.argument.empty()) return bad(c.verb + " needs a value");
        } else if (c.verb == "key") {
            if (!KeyNamed(c.argument)) return bad("no key named '" + c.argument + "'");
        } else if (c.verb == "moves") {
            if (auto why = content::CheckMoves(c.argument)) return bad(*why);
        } else if (c.verb == "wait") {
            float seconds = -1.f;
            const char* end = c.argument.data() + c.argument.size();
            // The number must use up the whole argument: "1.5s" stops at the "s" and is refused.
            // Writing the test as !(seconds >= 0) also refuses "nan", for which every comparison
            // is false.
            const auto [ptr, ec] = std::from_chars(c.argument.data(), end, seconds);
            if (ec != std::errc() || ptr != end || !(seconds >= 0.f) || seconds > 3600.f)
                return bad("wait needs seconds from 0 to 3600, not '" + c.argument + "'");
        } else {
            return bad("unknown command '" + c.verb + "' (press, key, moves, wait, shot, expect-scene, expect-level)");
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

// Ends the run at the current command. Must be called before Next, because the message is built
// from commands_[next_]. Releasing all input keeps a key or button that the script was holding
// from staying down.
void ScriptRunner::Fail(const std::string& why, int status) {
    const Command& c = commands_[next_];
    message_ = "script line " + std::to_string(c.line) + " (" + c.text + "): " + why;
    status_ = status;
    finished_ = true;
    engine::Input::ReleaseAll();
}

// Moves on and clears all progress of the finished command, so the next one starts at phase 0 with
// its own time allowance. Dropping both closures also frees the move script they share.
void ScriptRunner::Next() {
    ++next_;
    elapsed_ = 0.f;
    phase_ = 0;
    idleFrames_ = 0;
    moves_ = nullptr;
    movesDone_ = nullptr;
}

bool ScriptRunner::BeforeFrame() {
    if (finished_) return false;
    // Several quick commands (expectations) may run before one frame.
    for (int guard = 0; guard < 64 && !finished_; ++guard) {
        if (next_ >= commands_.size()) {
            finished_ = true;
            return false;
        }
        if (!Step(commands_[next_])) break;  // waits for later frames
    }
    if (!finished_ && !HintThinking()) elapsed_ += engine::Time::DeltaTime() > 0.f ? engine::Time::DeltaTime() : 1.f / 60.f;
    return !finished_;
}

// Step left next_ on the shot command, so its argument still names the file. Only a written
// picture moves the script on; a failed one ends the run with status 1 instead of kFailed.
void ScriptRunner::AfterFrame() {
    if (!shotPending_) return;
    shotPending_ = false;
    std::string error;
    if (!screenshot(commands_[next_].argument, &error)) {
        Fail("cannot write the screenshot: " + error, 1);
        return;
    }
    Next();
}

// One frame of the current command: true when it is done and the next may start at once.
bool ScriptRunner::Step(const Command& c) {
    const bool timedOut = elapsed_ > kCommandTimeout;
    if (c.verb == "wait") {
        float seconds = 0.f;
        std::from_chars(c.argument.data(), c.argument.data() + c.argument.size(), seconds);
        if (elapsed_ + 1e-4f < seconds) return false;
        Next();
        return true;
    }
    if (phase_ == 0 && !GameReady()) {
        if (timedOut) Fail("the game did not become ready within 10 s");
        return false;
    }
    if (c.verb == "expect-scene") {
        const std::string& scene = engine::SceneManager::ActiveSceneName();
        if (scene != c.argument) {
            Fail("the scene is " + scene + ", not " + c.argument);
            return false;
        }
        Next();
        return true;
    }
    if (c.verb == "expect-level") {
        const LevelManager& levels = LevelManager::Instance();
        const std::string key = levels.outsideLevel ? levels.outsideLevel->key : levels.CurrentLevelKey();
        if (!InPlay()) {
            Fail("no level is being played (the scene is " + engine::SceneManager::ActiveSceneName() + ")");
            return false;
        }
        if (key != c.argument) {
            Fail("the level is " + key + ", not " + c.argument);
            return false;
        }
        Next();
        return true;
    }
    if (c.verb == "press") {
        if (phase_ == 0) {
            engine::Button* b = ButtonNamed(c.argument);
            if (!b) {
                if (timedOut) Fail("no shown button named \"" + c.argument + "\"");
                return false;
            }
            // A real press: the pointer goes down on the button in one frame and up in the next.
            engine::Input::SetMousePosition(CentreOf(b));
            engine::Input::SetMouseButton(0, true);
            phase_ = 1;
            return false;
        }
        if (phase_ == 1) {
            engine::Input::SetMouseButton(0, false);
            phase_ = 2;
            return false;
        }
        Next();
        return false;  // the press's effect (a scene load) shows in the next frame
    }
    if (c.verb == "key") {
        const Key key = *KeyNamed(c.argument);
        if (phase_ == 0) {
            engine::Input::SetKey(key, true);
            phase_ = 1;
            return false;
        }
        if (phase_ == 1) {
            engine::Input::SetKey(key, false);
            phase_ = 2;
            return false;
        }
        Next();
        return false;
    }
    if (c.verb == "moves") {
        if (phase_ == 0) {
            if (!InPlay()) {
                Fail("moves need a level being played");
                return false;
            }
            if (engine::Platform::IsMobile()) {
                Fail("moves are key presses, which a phone does not take (--phone)");
                return false;
            }
            auto script = std::make_shared<content::MoveScript>(c.argument);
            moves_ = [script] { script->BeforeFrame(); };
            movesDone_ = [script] { return script->Done(); };
            phase_ = 1;
            elapsed_ = 0.f;
        }
        if (movesDone_() && GameReady()) {
            if (++idleFrames_ >= content::MoveReplay::kSettleFrames) {
                Next();
                return true;
            }
            return false;
        }
        idleFrames_ = 0;
        if (elapsed_ > kCommandTimeout + 2.f * float(c.argument.size())) {
            Fail("the moves did not finish in time");
            return false;
        }
        moves_();
        return false;
    }
    if (c.verb == "shot") {
        if (!screenshot) {
            // The same script serves headless runs, which have no picture to take.
            Next();
            return true;
        }
        shotPending_ = true;
        return false;
    }
    Fail("unknown command");
    return false;
}

}  // namespace quorvel::app
