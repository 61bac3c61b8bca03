// The game's command line: what the player asked for, read from the words after the program name.
#pragma once

#include <string>
#include <vector>

namespace quorvel::app {

struct Options {
    bool fullscreen = false;
    bool gles = false;               // --gles: draw on a GLES 3.0 context, as on a phone
    int width = 0, height = 0;       // --windowed WxH; 0: the last run's window, else one that fits the display
    std::string levelKey;            // --level KEY
    std::string levelFile;           // --level-file PATH
    std::string dataDir;             // --data-dir DIR
    std::string screenshot;          // --screenshot FILE
    std::string frameStats;          // --frame-stats FILE: every frame's times as CSV
    bool showFps = false;            // --show-fps: a frame-rate readout in a corner of every screen
    int frames = 0;                  // --frames N: run N frames, then exit (0: run until closed)
    int maxFps = 60;                 // --max-fps N: the cap where vertical sync does not pace (0: none)
    std::string moves;               // --moves SEQUENCE: played once the board is up
    std::string script;              // --script FILE: a scripted session, then exit
    bool testAdverts = false;        // --test-adverts: the local advert stand-in shows a placeholder card
    bool editor = false;             // --editor: open the level editor
    bool debugReadouts = false;      // --debug: the editor's pointer readouts
    std::string levelsDir;           // --levels-dir DIR: where the editor saves and lists its levels
    int contextLossFrame = 0;        // --test-context-loss FRAME: the GL context is destroyed and made anew there
    int dpi = 0;                     // --dpi N: take the display's density as N dots per inch; 0: as it reports
    bool phone = false;              // --phone: mobile mode, a portrait window, touch as the input in use
    bool safeArea = false;           // --safe-area T,R,B,L: unsafe bands along the edges, in pixels
    float safeTop = 0, safeRight = 0, safeBottom = 0, safeLeft = 0;
    std::string feed;                // --feed URL: the weekly feed's https:// address (default: the build's)
};

enum class ParseResult { Run, Help, Version, Error };

// Fills options; on Error, message holds one line saying what is wrong.
ParseResult ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& message);

// The --help text.
const char* UsageText();

}  // namespace quorvel::app
