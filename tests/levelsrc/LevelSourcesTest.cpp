// The level sources and their converter (tools/levelsrc): the converter speaks the game's board alphabet,
// turns every map into exactly the shipped level, and refuses a broken map with a message naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "leveldoc/Tiles.h"
#include "store/TempFolder.h"
#include "support/RunCommand.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

const fs::path kTools = fs::path(QUORVEL_ASSETS_DIR) / ".." / "tools" / "levelsrc";

// Output (stdout and stderr) and exit status of the converter.
std::pair<std::string, int> Convert(const std::string& args) {
    // The script path is quoted here, but args goes to the shell as it stands, so callers must
    // quote their own paths. Folding stderr into the output lets the tests search the refusal
    // messages.
    return RunCommand("python3 '" + (kTools / "maps2json.py").string() + "' " + args + " 2>&1");
}

// Binary mode keeps the comparison byte for byte. A file that can't be opened reads as an empty
// string, so a level the converter failed to write differs from any shipped level with content.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the
// converter starts.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(LevelSources, ConverterReadsTheCatalogueAlphabet) {
    std::string column;
    // A character's position in the string is its tile number, so a swapped order fails as surely
    // as a wrong character.
    for (int k = 0; k < TileCount; ++k) column += TileChar(k);
    const auto [out, status] = Convert("--alphabet");
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out, column + "\n") << "maps2json.py's ALPHABET must be the tile catalogue's character column";
}

TEST(LevelSources, EveryMapConvertsToItsShippedLevel) {
    TempFolder out;
    // With no map named, the converter takes the whole maps folder; the temporary output folder
    // leaves the shipped levels untouched.
    const auto [text, status] = Convert("--out '" + out.Path() + "'");
    ASSERT_EQ(status, 0) << text;
    int maps = 0;
    for (const auto& entry : fs::directory_iterator(kTools / "maps")) {
        if (entry.path().extension() != ".map") continue;
        ++maps;
        const std::string name = entry.path().stem().string() + ".txt";
        EXPECT_EQ(Read(fs::path(out.Path()) / name), Read(fs::path(QUORVEL_ASSETS_DIR) / "levels" / name))
            << name << " differs from its source; run python3 tools/levelsrc/maps2json.py";
    }
    // Without this, a folder holding no maps would pass with nothing compared.
    EXPECT_GT(maps, 0);
}

TEST(LevelSources, DigitsNameTheTeleportersOfTheLinks) {
    // Bottom row first in the document: 1 is cell 1, 0 is cell 3, 2 is cell 8 and 3 is cell 10.
    struct Case {
        const char* header;
        const char* links;
    };
    const Case cases[] = {
        {"links: 1-0 3-2\n", R"({"x":1.0,"y":3.0},{"x":10.0,"y":8.0})"},
        {"", R"({"x":3.0,"y":1.0},{"x":8.0,"y":10.0})"},  // without the header: 0-1, 2-3
    };
    for (const Case& c : cases) {
        TempFolder dir;
        // The drawing is top row first but the buffer starts at the bottom: S1.0## gives
        // 0,6,1,6,2,2, then #*2.3# gives 2,5,6,1,6,2. Each digit becomes tile 6, and its value
        // only serves to pair the links.
        Write(dir.File("Two.map"), std::string("name: Two\n") + c.header + "\n#*2.3#\nS1.0##\n");
        const auto [text, status] = Convert("'" + dir.File("Two.map") + "' --out '" + dir.Path() + "'");
        ASSERT_EQ(status, 0) << text;
        EXPECT_EQ(Read(dir.File("Two.txt")), std::string(R"({"levelDataBuffer":[0,6,1,6,2,2,2,5,6,1,6,2],)") +
                                                 R"("teleporterConnections":[)" + c.links +
                                                 R"(],"name":"Two","levelWidth":6,"levelHeight":2})")
            << c.header;
    }
}

TEST(LevelSources, BrokenMapsAreRefusedWithTheirPlace) {
    struct Case {
        const char* what;
        const char* map;
        // Expected right after the map's path and a colon.
        const char* message;
    };
    const Case cases[] = {
        {"a character of no kind", "S.?*\n", "unknown cell '?' at column 2, row 0 from the top"},
        {"a digit drawn twice", "S0.0*\n", "teleporter 0 drawn twice"},
        {"a link to an undrawn digit", "links: 0-5\n\nS0.1*\n", "link '0-5' must join two teleporter digits"},
        {"a link of three ends", "links: 0-1-0\n\nS0.1*\n", "link '0-1-0' must join two teleporter digits"},
        {"ragged rows", "S..*\n...\n", "rows differ in length"},
        {"no board", "name: Empty\n", "no board"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        Write(dir.File("Bad.map"), c.map);
        const auto [text, status] = Convert("'" + dir.File("Bad.map") + "' --out '" + dir.Path() + "'");
        EXPECT_EQ(status, 1) << c.what << "\n" << text;
        EXPECT_NE(text.find(dir.File("Bad.map") + ": " + c.message), std::string::npos) << c.what << "\n" << text;
        // An uncaught Python exception also exits with status 1, so the status alone can't tell a
        // deliberate refusal from a crash.
        EXPECT_EQ(text.find("Traceback"), std::string::npos) << c.what << "\n" << text;
        // A refused map must leave no level behind, not even a partial one.
        EXPECT_FALSE(fs::exists(dir.File("Bad.txt"))) << c.what;
    }
}

}  // namespace
}  // namespace quorvel::test
