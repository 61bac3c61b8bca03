// Reads the game's command line into Options; every mistake gets one line naming the word at fault.
#include "app/CommandLine.h"

#include "content/MoveReplay.h"

#include <charconv>

namespace quorvel::app {
namespace {

// The number counts only if from_chars stops exactly at the end of the text, so "60fps", " 60",
// "+60" and an empty string all fail. A number too large for int comes back as an error code, not
// as a wrapped value. out is written only on success and then holds at least 1.
bool ParsePositive(const std::string& text, int& out) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value <= 0) return false;
    out = value;
    return true;
}

// "800x600": both sides positive and small enough for any real screen.
bool ParseSize(const std::string& text, int& w, int& h) {
    // The split is at the first x, and ParsePositive refuses leftovers: "800x600" gives 800 and
    // 600, "800x600x2" fails on "600x2", and "x600" fails on its empty left side.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // The limit is tested after the sides are stored, so w and h may have changed even when the
    // answer is false. The caller must drop them then, as ParseCommandLine does by returning
    // Error.
    return ParsePositive(text.substr(0, x), w) && ParsePositive(text.substr(x + 1), h) && w <= 16384 &&
           h <= 16384;
}

// "130,0,90,0": four whole numbers of pixels, top, right, bottom, left.
bool ParseInsets(const std::string& text, Options& o) {
    float* out[] = {&o.safeTop, &o.safeRight, &o.safeBottom, &o.safeLeft};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        if ((i < 3) != (comma != std::string::npos)) return false;
        const std::string part = text.substr(start, i < 3 ? comma - start : std::string::npos);
        int value = 0;
        if (part != "0" && (!ParsePositive(part, value) || value > 4096)) return false;
        *out[i] = float(value);
        start = comma + 1;
    }
    return true;
}

}  // namespace

const char* UsageText() {
    return "usage: quorvel [options]\n"
           "  --help               show this text\n"
           "  --version            show the version\n"
           "  --fullscreen         fill the screen\n"
           "  --windowed WxH       window of W by H pixels (default: the last run's window, else a portrait\n"
           "                       window of 90% of the screen's height; F11 or Alt+Enter: full screen)\n"
           "  --dpi N              take the display as N dots per inch (24 to 1000) instead of what it\n"
           "                       reports: a dense one keeps a larger least window so text stays readable\n"
           "  --gles               draw with OpenGL ES 3.0, as on a phone\n"
           "  --phone              play as on a phone: mobile screens, touch wording, a portrait window\n"
           "  --test-context-loss FRAME  destroy the GL context at that frame and draw on in a new one,\n"
           "                       as a phone may do in the background\n"
           "  --safe-area T,R,B,L  keep the screens clear of bands along the edges (pixels: top, right,\n"
           "                       bottom, left), as a notch and a gesture bar do\n"
           "  --level KEY          start on the level KEY of a pack (for example Introduction, or a weekly level)\n"
           "  --level-file PATH    start on a level document\n"
           "  --data-dir DIR       keep progress in DIR instead of the per-user folder\n"
           "  --screenshot FILE    write the last frame as a PNG and exit (with --frames, default 120)\n"
           "  --frames N           run N frames and exit\n"
           "  --max-fps N          at most N frames a second where vertical sync does not pace them\n"
           "                       (default 60, 0 for no cap); a game paused in the background idles\n"
           "  --frame-stats FILE   write every frame's update, draw and present times (ms) to FILE as CSV\n"
           "  --show-fps           show the frame rate in the lower left corner\n"
           "  --moves SEQUENCE     play these moves once the board is up (U D L R move, Z undo, X reset)\n"
           "  --test-adverts       pretend an advert is always ready and show a placeholder card for it\n"
           "  --script FILE        run a session from FILE, one command a line, then exit:\n"
           "                         press TEXT, key NAME, moves SEQ, wait SECONDS, shot FILE,\n"
           "                         expect-scene NAME, expect-level KEY (exit status 3 names a failing line)\n"
           "  --editor             open the level editor (a landscape window unless --windowed)\n"
           "  --debug              show the editor's debug readouts (the cell and world point under the pointer)\n"
           "  --levels-dir DIR     the editor's level folder (default: assets/levels in the source tree,\n"
           "                       else the levels folder of the data folder)\n"
           "  --feed URL           fetch the weekly levels from this https:// feed (default: the build's\n"
           "                       feed address; the default build has none and makes no connection)\n"
           "  --verbose            also show the log's info lines (warnings and errors are always shown)\n"
           "  --headless ...       play a level without a window (quorvel --headless --help)\n"
           "  save ...             dump, export or import the save data (quorvel save --help)\n"
           "  weekly ...           fetch or list the weekly levels (quorvel weekly --help)\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& message) {
    bool windowed = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options that take a value read the next word; a missing one is a mistake, not the next option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                message = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            return ParseResult::Help;
        } else if (a == "--version") {
            return ParseResult::Version;
        } else if (a == "--fullscreen") {
            options.fullscreen = true;
        } else if (a == "--gles") {
            options.gles = true;
        } else if (a == "--test-context-loss") {
            if (!value(v)) return ParseResult::Error;
            if (!ParsePositive(v, options.contextLossFrame)) {
                message = "--test-context-loss needs a frame number above 0, not '" + v + "'";
                return ParseResult::Error;
            }
        } else if (a == "--dpi") {
            if (!value(v)) return ParseResult::Error;
            if (!ParsePositive(v, options.dpi) || options.dpi < 24 || options.dpi > 1000) {
                message = "--dpi needs a whole number of dots per inch from 24 to 1000, not '" + v + "'";
                return ParseResult::Error;
            }
        } else if (a == "--phone") {
            options.phone = true;
        } else if (a == "--safe-area") {
            if (!value(v)) return ParseResult::Error;
            if (!ParseInsets(v, options)) {
                message = "--safe-area needs four whole numbers of pixels, top,right,bottom,left (like 130,0,90,0), "
                          "not '" + v + "'";
                return ParseResult::Error;
            }
            options.safeArea = true;
        } else if (a == "--windowed") {
            if (!value(v)) return ParseResult::Error;
            if (!ParseSize(v, options.width, options.height)) {
                message = "--windowed needs a size like 540x1170, not '" + v + "'";
                return ParseResult::Error;
            }
            windowed = true;
        } else if (a == "--level") {
            if (!value(options.levelKey)) return ParseResult::Error;
        } else if (a == "--level-file") {
            if (!value(options.levelFile)) return ParseResult::Error;
        } else if (a == "--data-dir") {
            if (!value(options.dataDir)) return ParseResult::Error;
        } else if (a == "--test-adverts") {
            options.testAdverts = true;
        } else if (a == "--script") {
            if (!value(options.script)) return ParseResult::Error;
        } else if (a == "--frame-stats") {
            if (!value(options.frameStats)) return ParseResult::Error;
        } else if (a == "--show-fps") {
            options.showFps = true;
        } else if (a == "--screenshot") {
            if (!value(options.screenshot)) return ParseResult::Error;
        } else if (a == "--editor") {
            options.editor = true;
        } else if (a == "--debug") {
            options.debugReadouts = true;
        } else if (a == "--levels-dir") {
            if (!value(options.levelsDir)) return ParseResult::Error;
        } else if (a == "--feed") {
            if (!value(options.feed)) return ParseResult::Error;
            if (options.feed.rfind("https://", 0) != 0) {
                message = "--feed needs an https:// address, not '" + options.feed + "'";
                return ParseResult::Error;
            }
        } else if (a == "--moves") {
            if (!value(options.moves)) return ParseResult::Error;
            if (const auto bad = content::CheckMoves(options.moves)) {
                message = "--moves: " + *bad;
                return ParseResult::Error;
            }
        } else if (a == "--max-fps") {
            if (!value(v)) return ParseResult::Error;
            if (v == "0") {
                options.maxFps = 0;
            } else if (!ParsePositive(v, options.maxFps) || options.maxFps > 1000) {
                message = "--max-fps needs a whole number from 0 (no cap) to 1000, not '" + v + "'";
                return ParseResult::Error;
            }
        } else if (a == "--frames") {
            if (!value(v)) return ParseResult::Error;
            if (!ParsePositive(v, options.frames)) {
                message = "--frames needs a whole number above 0, not '" + v + "'";
                return ParseResult::Error;
            }
        } else {
            message = "unknown option '" + a + "' (see quorvel --help)";
            return ParseResult::Error;
        }
    }
    if (windowed && options.fullscreen) {
        message = "--fullscreen and --windowed exclude each other";
        return ParseResult::Error;
    }
    if (!options.levelKey.empty() && !options.levelFile.empty()) {
        message = "--level and --level-file exclude each other";
        return ParseResult::Error;
    }
    if (options.editor && (!options.levelKey.empty() || !options.levelFile.empty())) {
        message = "--editor opens the editor's own start level; it takes no --level or --level-file";
        return ParseResult::Error;
    }
    // The moves are played as key presses, and a phone's token takes none: the replay would do nothing.
    if (options.phone && !options.moves.empty()) {
        message = "--moves plays key presses, which a phone does not take: leave out --phone";
        return ParseResult::Error;
    }
    if (!options.screenshot.empty() && options.frames == 0) options.frames = 120;
    return ParseResult::Run;
}

}  // namespace quorvel::app
