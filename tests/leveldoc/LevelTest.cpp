// Tests of the level document reader and writer and of the shared float text form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <sys/stat.h>

#include <fstream>

#include "leveldoc/Level.h"
#include "store/TempFolder.h"

namespace quorvel {
namespace {

// Checks three layers that build on each other: FormatFloat's text for a single float, WriteLevel
// and ParseLevel turning a Level into JSON and back, and ReadLevelFile fetching the raw text from
// disk. The reader and file functions return an empty optional on failure and put the reason into
// an optional error string. Most checks compare exact text, or a fragment of the message, so a
// change to key order, number form or wording shows up here.
TEST(FormatFloat, ShortestRoundTripWithPointOnWholeNumbers) {
    struct Row {
        float v;
        const char* text;
    };
    // The text is the shortest that still reads back as the same float, with .0 added to whole
    // numbers unless they have an exponent. Floats near 123456790 are 8 apart and the one stored
    // is really 123456792, yet the shorter digits lead back to it. Negative zero keeps its sign.
    const Row rows[] = {{41.52f, "41.52"}, {3.0f, "3.0"},     {0.1f, "0.1"},   {0.0f, "0.0"},
                        {-2.0f, "-2.0"},   {123456.0f, "123456.0"}, {1e10f, "1e+10"}, {16777216.0f, "16777216.0"},
                        {0.3333333f, "0.3333333"}, {-0.0f, "-0.0"}, {10.0f, "10.0"}, {200.0f, "200.0"},
                        {0.05f, "0.05"}, {123456790.0f, "123456790.0"}};
    for (const Row& r : rows) EXPECT_EQ(FormatFloat(r.v), r.text) << r.text;
    // JSON has no way to write infinity or NaN, so both become 0.0 and the document stays
    // readable.
    EXPECT_EQ(FormatFloat(std::numeric_limits<float>::infinity()), "0.0");
    EXPECT_EQ(FormatFloat(std::nanf("")), "0.0");
}

TEST(FormatFloat, EveryTextReadsBackAsTheSameFloat) {
    // The list includes values with no exact decimal form, the largest finite float and the
    // smallest normal one. The comparison is exact because a text that is off by even one float
    // step would change a level on each save.
    for (float v : {1.0f / 3.0f, 2.7182817f, 1e-7f, 3.4028235e38f, 1.17549435e-38f, 75.456f, 0.125f}) {
        EXPECT_EQ(std::strtof(FormatFloat(v).c_str(), nullptr), v) << FormatFloat(v);
    }
}

TEST(LevelDocument, WritesKeysInOrderAndReadsBackTheSameRecord) {
    // The quotes in the name make the writer escape them and the reader undo it, and the link
    // shows whole floats written as 2.0 and 5.0.
    Level level({0, 1, 6, 2, 1, 6}, "Two \"rooms\"", 3, 2, {{2.0f, 5.0f}});
    const std::string text = WriteLevel(level);
    EXPECT_EQ(text,
              "{\"levelDataBuffer\":[0,1,6,2,1,6],\"teleporterConnections\":[{\"x\":2.0,\"y\":5.0}],"
              "\"name\":\"Two \\\"rooms\\\"\",\"levelWidth\":3,\"levelHeight\":2}");
    std::string error;
    auto back = ParseLevel(text, &error);
    // Has to be an ASSERT, since the next line dereferences the result.
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, level);
}

TEST(LevelDocument, AbsentLinkListIsWrittenEmpty) {
    Level level;
    level.levelDataBuffer = {1};
    level.levelWidth = level.levelHeight = 1;
    // The writer turns an absent link list into [], while the reader, in the next test, keeps a
    // missing key as an empty optional.
    EXPECT_EQ(WriteLevel(level),
              "{\"levelDataBuffer\":[1],\"teleporterConnections\":[],\"name\":\"\",\"levelWidth\":1,\"levelHeight\":1}");
}

TEST(LevelDocument, AcceptsAnyKeyOrderUnknownKeysAndOptionalFields) {
    std::string error;
    auto level = ParseLevel(R"( { "levelHeight": 1, "extra": [1, {"a": 2}],
                                   "levelWidth": 2, "levelDataBuffer": [0, 5] } )",
                            &error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->levelDataBuffer, (std::vector<int>{0, 5}));
    EXPECT_EQ(level->levelWidth, 2);
    EXPECT_EQ(level->levelHeight, 1);
    EXPECT_EQ(level->name, "");
    EXPECT_FALSE(level->teleporterConnections.has_value());

    // Link ends may be written as whole numbers or with a fraction.
    level = ParseLevel(R"({"levelDataBuffer":[6,6],"levelWidth":2,"levelHeight":1,
                          "teleporterConnections":[{"y":0,"x":1.0}],"name":"x"})",
                       &error);
    ASSERT_TRUE(level) << error;
    ASSERT_TRUE(level->teleporterConnections);
    // The link gives y before x in the text, so the ends are matched by key and not by position.
    EXPECT_EQ(*level->teleporterConnections, (std::vector<Vector2f>{{1.0f, 0.0f}}));
}

TEST(LevelDocument, EachFaultGetsItsOwnMessage) {
    struct Row {
        const char* text;
        const char* expected;  // a fragment of the message
    };
    const Row rows[] = {
        {"", "not valid JSON"},
        {"{\"levelDataBuffer\": [1,", "not valid JSON"},
        {"[1, 2, 3]", "not a JSON object"},
        {"{\"levelWidth\":1,\"levelHeight\":1}", "no \"levelDataBuffer\""},
        {"{\"levelDataBuffer\":[1],\"levelHeight\":1}", "no \"levelWidth\""},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1}", "no \"levelHeight\""},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":\"1\",\"levelHeight\":1}", "\"levelWidth\" is not a whole number"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1.5}", "\"levelHeight\" is not a whole number"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":99999999999}", "\"levelHeight\" is not a whole number"},
        {"{\"levelDataBuffer\":[],\"levelWidth\":0,\"levelHeight\":1}", "width is below 1"},
        {"{\"levelDataBuffer\":[],\"levelWidth\":1,\"levelHeight\":-3}", "height is below 1"},
        {"{\"levelDataBuffer\":{},\"levelWidth\":1,\"levelHeight\":1}", "\"levelDataBuffer\" is not an array"},
        {"{\"levelDataBuffer\":[1,1,1],\"levelWidth\":2,\"levelHeight\":2}", "has 3 cells but is 2 x 2 (4 cells)"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":65536,\"levelHeight\":65536}", "a level has at most 64 x 64"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":65,\"levelHeight\":1}", "65 x 1 cells; a level has at most 64 x 64"},
        // A number beyond a double aborted every reader of level documents.
        {"{\"levelDataBuffer\":[1e400],\"levelWidth\":1,\"levelHeight\":1}", "number too large to read"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1,\"x\":-1e400}", "number too large to read"},
        {"{\"levelDataBuffer\":[1,34],\"levelWidth\":2,\"levelHeight\":1}", "Cell 1 holds 34"},
        {"{\"levelDataBuffer\":[-1,1],\"levelWidth\":2,\"levelHeight\":1}", "Cell 0 holds -1"},
        {"{\"levelDataBuffer\":[1,\"a\"],\"levelWidth\":2,\"levelHeight\":1}", "Cell 1 is not a whole number"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1,\"name\":7}", "\"name\" is not a string"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1,\"teleporterConnections\":{}}",
         "\"teleporterConnections\" is not an array"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1,\"teleporterConnections\":[{\"x\":1}]}",
         "Teleporter link 0 is not an {x, y} pair"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1,"
         "\"teleporterConnections\":[{\"x\":1,\"y\":2},{\"x\":\"1\",\"y\":2}]}",
         "Teleporter link 1 is not an {x, y} pair"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1,\"teleporterConnections\":[[1,2]]}",
         "Teleporter link 0 is not an {x, y} pair"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1,\"teleporterConnections\":[{\"x\":1e300,\"y\":2}]}",
         "too large"},
        // Floats an int cannot hold were cast to one (undefined behaviour); half cells name no cell.
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1,\"teleporterConnections\":[{\"x\":3e38,\"y\":2}]}",
         "Teleporter link 0 does not name two cells"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1,\"teleporterConnections\":[{\"x\":1,\"y\":-2}]}",
         "Teleporter link 0 does not name two cells"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1,\"teleporterConnections\":[{\"x\":1,\"y\":2.5}]}",
         "Teleporter link 0 does not name two cells"},
        {"{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1,\"teleporterConnections\":[{\"x\":4096,\"y\":2}]}",
         "Teleporter link 0 does not name two cells"},
    };
    for (const Row& r : rows) {
        std::string error;
        EXPECT_FALSE(ParseLevel(r.text, &error)) << r.text;
        EXPECT_NE(error.find(r.expected), std::string::npos) << r.text << "\n  got: " << error;
    }
    EXPECT_FALSE(ParseLevel("nonsense", nullptr));  // the message is optional
    // The reader stops at a NUL byte: a valid level followed by one and garbage was accepted.
    const std::string level = "{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1}";
    ASSERT_TRUE(ParseLevel(level, nullptr));
    std::string nulError;
    EXPECT_FALSE(ParseLevel(level + '\0' + "garbage", &nulError));
    EXPECT_NE(nulError.find("NUL byte"), std::string::npos) << nulError;
    EXPECT_FALSE(ParseLevel(level + " garbage", nullptr));

    // A document past 1 MiB is refused before it is parsed, whatever it holds.
    std::string huge = "{\"levelDataBuffer\":[1],\"levelWidth\":1,\"levelHeight\":1,\"name\":\"";
    huge += std::string(MaxLevelBytes, 'a') + "\"}";
    std::string error;
    EXPECT_FALSE(ParseLevel(huge, &error));
    EXPECT_NE(error.find("larger than 1 MiB"), std::string::npos) << error;
}

// Files from anywhere: a FIFO used to block for ever, /dev/zero to grow without end.
TEST(LevelFile, OnlyRegularFilesWithinTheLimitAreRead) {
    test::TempFolder folder;
    const std::string level = folder.File("ok.json"), big = folder.File("big.json"), fifo = folder.File("fifo");
    std::ofstream(level) << "{}";
    // One byte past the limit, the smallest size that has to be refused.
    std::ofstream(big) << std::string(MaxLevelBytes + 1, ' ');
    // An ASSERT, because without the FIFO its row below would fail for the wrong reason, with a
    // path that does not exist.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* expected;
    } cases[] = {
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {folder.Path(), "is not a regular file"},
        {big, "is larger than 1 MiB"},
        {folder.File("missing"), "cannot be read"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadLevelFile(c.path, &error)) << c.path;
        // The message begins with the path, so someone loading several files can tell which one
        // was refused.
        EXPECT_NE(error.find(c.path + " " + c.expected), std::string::npos) << error;
    }
    // An empty object is no valid level, yet its text comes back: reading a file checks only its
    // kind and size, and the content is left to ParseLevel.
    EXPECT_EQ(ReadLevelFile(level, nullptr), std::optional<std::string>("{}"));
    // The limit is inclusive. The same file that was refused above is read whole once the limit
    // equals its size.
    EXPECT_EQ(ReadRegularFile(big, MaxLevelBytes + 1, nullptr)->size(), MaxLevelBytes + 1);
}

}  // namespace
}  // namespace quorvel
