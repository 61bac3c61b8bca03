// quorvel --script FILE: a session through the real scenes, one command a line, each run once the game can
// take it (scene loaded, board ready, no slide running). Used by the window and by --headless alike.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quorvel::app {

class ScriptRunner {
public:
    // A failed expectation, a missing button or a command that cannot run within this much game time.
    static constexpr float kCommandTimeout = 10.f;
    static constexpr int kFailed = 3;

    struct Command {
        int line = 0;
        std::string verb, argument, text;  // text: the line as written, for messages
    };

    // Reads and checks the whole script first; false with "script line N: ..." (or a file error).
    bool Load(const std::string& path, std::string* error);
    bool Parse(const std::string& text, std::string* error);

    // How a windowed run writes the picture of the frame just drawn; headless runs have none.
    std::function<bool(const std::string& file, std::string* error)> screenshot;

    // Before each engine frame: feeds this frame's input. False once the run is over (see Status).
    bool BeforeFrame();
    // After the frame is drawn (before it is shown): takes a pending screenshot.
    void AfterFrame();

    bool Finished() const { return finished_; }
    // 0 when every command ran, kFailed after a failure, 1 when a screenshot could not be written.
    int Status() const { return status_; }
    // One line naming the script line at fault; empty on success.
    const std::string& Message() const { return message_; }
    const std::vector<Command>& Commands() const { return commands_; }

private:
    void Fail(const std::string& why, int status = kFailed);
    void Next();
    bool Step(const Command& c);

    std::vector<Command> commands_;
    size_t next_ = 0;
    bool finished_ = false;
    int status_ = 0;
    std::string message_;
    // The command under way.
    float elapsed_ = 0.f;
    int phase_ = 0;
    int idleFrames_ = 0;
    bool shotPending_ = false;
    std::function<void()> moves_;
    std::function<bool()> movesDone_;
};

}  // namespace quorvel::app
