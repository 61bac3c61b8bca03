// Verification reports: one clear line per level, bad documents named, pack figures by catalogue key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#if defined(__linux__)
#include <sched.h>
#endif

#include "LevelPicture.h"
#include "solver/Verify.h"

namespace quorvel {
namespace {

using solver::LevelReport;
using testing::LevelFromPicture;

TEST(Verify, BadDocumentsGetAFailLineNamingTheFault) {
    struct Row {
        const char* what;
        std::string text;
        // Only a part of the reason is compared, so the wording around it can change without
        // touching this table.
        const char* fragment;
    };
    // Writes a picture out as level text. Rows given as raw JSON set their numbers directly, such
    // as 3 cells for a 2 by 2 board or a link end of 2.5, which the integer fields of Link cannot
    // hold.
    auto doc = [](const std::vector<std::string>& rows, const std::vector<testing::Link>& links = {}) {
        return WriteLevel(LevelFromPicture(rows, links));
    };
    // Links are named by their index in the list, hence link 0 for a level with a single link. In
    // the row with an end off a teleporter, the link runs from the teleporter at (2, 1) to the
    // goal at (3, 1). In the push loop the two tiles send the token back and forth without end, so
    // the fault has to be found without following the chain forever. The last row is well formed
    // and fails only because a wall parts the spawn from the goal, which takes a full search to
    // prove.
    const Row rows[] = {
        {"not JSON", "{\"levelDataBuffer\": [", "not valid JSON"},
        {"wrong size", "{\"levelDataBuffer\":[1,0,5],\"levelWidth\":2,\"levelHeight\":2}", "has 3 cells"},
        {"no spawn", doc({"###", "#*#", "###"}), "no spawn"},
        {"spawn only on cell 0", "{\"levelDataBuffer\":[0,1,5],\"levelWidth\":3,\"levelHeight\":1}", "cell 0"},
        {"nothing to complete", doc({"####", "#S.#", "####"}), "neither a goal nor a touch tile"},
        {"link end off a teleporter", doc({"#####", "#S0*#", "#####"}, {{2, 1, 3, 1}}), "Teleporter link 0"},
        {"link end off the board", "{\"levelDataBuffer\":[2,0,6,5],\"levelWidth\":4,\"levelHeight\":1,"
                                   "\"teleporterConnections\":[{\"x\":2,\"y\":99}]}", "Teleporter link 0"},
        {"fractional link end", "{\"levelDataBuffer\":[2,0,6,6,5],\"levelWidth\":5,\"levelHeight\":1,"
                                "\"teleporterConnections\":[{\"x\":2.5,\"y\":3}]}", "Teleporter link 0"},
        {"teleporter on cell 0", "{\"levelDataBuffer\":[6,1,6,5,2,0,1,2],\"levelWidth\":4,\"levelHeight\":2,"
                                 "\"teleporterConnections\":[{\"x\":2,\"y\":0}]}", "teleporter stands on cell 0"},
        {"push loop", doc({"#####", "#S><#", "#*###"}), "loops"},
        {"push off the board", doc({"####", "#S.>", "#*##"}), "off the board"},
        {"unsolvable", doc({"#####", "#S#*#", "#####"}), "No solution: every reachable position"},
    };
    for (const Row& r : rows) {
        const LevelReport report = solver::VerifyText("bad", r.text);
        EXPECT_EQ(report.status, LevelReport::Status::fail) << r.what;
        EXPECT_NE(report.reason.find(r.fragment), std::string::npos) << r.what << "\n  got: " << report.reason;
        // rfind with position 0 can match only at the start, so this tests for a prefix: the key,
        // two spaces, the status, two spaces.
        EXPECT_EQ(report.Line().rfind("bad  FAIL  ", 0), 0u) << report.Line();
    }
}

TEST(Verify, OkLineCarriesParProofStatesSizeAndMechanics) {
    // Par is 3: the first push lands on the key at x 3, which opens the door at x 4, and two more
    // steps right reach the goal at x 5.
    const std::string text = WriteLevel(LevelFromPicture({"#######", "#S>kD*#", "#######"}));
    const LevelReport report = solver::VerifyText("sample", text);
    ASSERT_EQ(report.status, LevelReport::Status::ok) << report.reason;
    const std::string line = report.Line();
    // The line is checked in two pieces because the state count and the time between them are not
    // fixed by this test.
    EXPECT_EQ(line.rfind("sample  ok  par 3 (optimal)  states ", 0), 0u) << line;
    EXPECT_NE(line.find(" ms  7x3  [key,door,push]"), std::string::npos) << line;
}

// The board has neither a goal nor a touch tile and would fail under another key, so it is the key
// Default that earns the skip. The text must still be readable: the same key with broken JSON
// fails.
TEST(Verify, DefaultIsTheEditorStartAndIsSkipped) {
    const std::string text = WriteLevel(LevelFromPicture({"####", "#S.#", "####"}));
    const LevelReport report = solver::VerifyText("Default", text);
    EXPECT_EQ(report.status, LevelReport::Status::skip);
    EXPECT_EQ(report.Line(), "Default  skip  editor start, not played  4x3");
    EXPECT_EQ(solver::VerifyText("Default", "not json").status, LevelReport::Status::fail);
}

TEST(Verify, ACellBesideTwoKeyDoorsFails) {
    // K is a key door in these pictures: the cell between the two doors could open either with one key.
    const std::string text = WriteLevel(LevelFromPicture({"#######", "#Sk.D*#", "###D###", "###*###", "#######"}));
    const LevelReport report = solver::VerifyText("twodoors", text);
    EXPECT_EQ(report.status, LevelReport::Status::fail);
    EXPECT_NE(report.reason.find("beside two key doors"), std::string::npos) << report.reason;
}

TEST(Verify, ALevelThatRepeatsAnotherBoardFails) {
    const std::string dir = ::testing::TempDir() + "/verify_copies";
    std::filesystem::create_directories(dir);
    const std::string board = WriteLevel(LevelFromPicture({"#####", "#S.*#", "#####"}));
    const std::string other = WriteLevel(LevelFromPicture({"#####", "#S..#", "#.#*#", "#####"}));
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before they are collected. A repeated run overwrites the same three names, which
    // keeps the count below at 3.
    for (const auto& [name, text] : {std::pair{"a", board}, std::pair{"b", other}, std::pair{"c", board}})
        std::ofstream(dir + "/" + name + ".txt") << text;
    // The checks below go by index and so rely on reports in name order: a comes first and counts
    // as the original, and c is the copy that fails.
    const auto reports = solver::VerifyAll(solver::CollectLevelFiles({dir}), {}, 2);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].status, LevelReport::Status::ok);
    EXPECT_EQ(reports[1].status, LevelReport::Status::ok);
    EXPECT_EQ(reports[2].status, LevelReport::Status::fail);
    EXPECT_EQ(reports[2].reason, "Same board as a.");
}

TEST(Verify, FilesAndPacks) {
    // The two levels this tool's owner ships, plus a path that does not exist.
    const auto files = solver::CollectLevelFiles(
        {QUORVEL_ASSETS_DIR "/levels/Default.txt", QUORVEL_ASSETS_DIR "/levels/Introduction.txt", "/no/such/level.txt"});
    // The missing path keeps its place in the list, so it ends up as a failed report and does not
    // vanish unnoticed.
    ASSERT_EQ(files.size(), 3u);
    const auto reports = solver::VerifyAll(files, {}, 2);
    ASSERT_EQ(reports.size(), files.size());
    EXPECT_EQ(reports.back().status, LevelReport::Status::fail);
    EXPECT_NE(reports.back().reason.find("Cannot read"), std::string::npos);
    EXPECT_EQ(reports[0].status, LevelReport::Status::skip) << reports[0].Line();
    EXPECT_EQ(reports[1].status, LevelReport::Status::ok) << reports[1].Line();

    EXPECT_EQ(solver::PackOfKey("Introduction"), "Easy");
    EXPECT_EQ(solver::PackOfKey("traffic4C"), "Medium");
    EXPECT_EQ(solver::PackOfKey("TwinTowers4CF"), "Hard");
    EXPECT_EQ(solver::PackOfKey("100"), "Bonus");
    // A key that belongs to no pack gives an empty name.
    EXPECT_EQ(solver::PackOfKey("Default"), "");
    // These sizes pin the catalogue, 100 keys in all. Adding or moving a level between packs means
    // changing the numbers here.
    EXPECT_EQ(solver::PackKeys("Easy").size(), 17u);
    EXPECT_EQ(solver::PackKeys("Medium").size(), 15u);
    EXPECT_EQ(solver::PackKeys("Hard").size(), 23u);
    EXPECT_EQ(solver::PackKeys("Bonus").size(), 45u);
    const std::string summary = solver::Summary(reports);
    // The missing path is the only failure among the three, and Introduction is what brings the
    // Easy pack into the summary.
    EXPECT_NE(summary.find("fail 1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Easy  "), std::string::npos) << summary;
}

#if defined(__linux__)
TEST(Verify, UsableCpusFollowsTheAffinitySet) {
    // The calling thread alone is narrowed to one CPU, then given its set back.
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(solver::UsableCpus(), unsigned(CPU_COUNT(&before)));
    // The search for the first set CPU needs no upper bound, because the set of a running thread
    // has at least one member.
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // The count is kept and the old set restored before anything is checked. A thread left on one
    // CPU would slow the tests after it, and threads it starts would inherit the narrow set.
    const unsigned narrowed = solver::UsableCpus();
    sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(narrowed, 1u);
}
#endif

TEST(Show, PictureListsTheLinksAndWhereEachTeleporterSends) {
    // Rows top first: the link is written one way only; play adds the way back, and an unlinked one sends
    // nowhere.
    const Level level = LevelFromPicture({"#######", "#S0r1*#", "#..2..#", "#######"}, {{2, 2, 4, 2}});
    const std::string picture = solver::DrawBoard(level);
    EXPECT_EQ(picture.rfind("#######\n#S0r1*#\n#..2..#\n#######\n", 0), 0u) << "digits top row first\n" << picture;
    EXPECT_NE(picture.find("  0-2  teleporter\n"), std::string::npos) << picture;
    EXPECT_NE(picture.find("teleporter links (cell x, y; row 0 at the bottom):\n  (2, 2) -> (4, 2)\n"), std::string::npos)
        << picture;
    EXPECT_NE(picture.find("links: 0-1\n"), std::string::npos) << "in the digits, as a map source links them\n" << picture;
    EXPECT_NE(picture.find("  (4, 2) -> (2, 2)\n"), std::string::npos) << "the way back\n" << picture;
    EXPECT_NE(picture.find("  (3, 1) -> nowhere\n"), std::string::npos) << picture;
}

TEST(Show, PastTenTeleportersNoDigitIsRepeated) {
    // Eleven teleporters: numbering them would repeat a digit, so all show the one character and the links
    // are given by cell only.
    const Level level = LevelFromPicture({"#############", "#S00000000000", "#*###########"}, {{2, 1, 3, 1}});
    const std::string picture = solver::DrawBoard(level);
    EXPECT_NE(picture.find("#S00000000000\n"), std::string::npos) << picture;
    EXPECT_NE(picture.find("  0  teleporter\n"), std::string::npos) << picture;
    // The heading of the cell list has "links (" and not "links: ", so this search finds only the
    // line in digits, which must be absent.
    EXPECT_EQ(picture.find("links: "), std::string::npos) << picture;
    EXPECT_NE(picture.find("  (2, 1) -> (3, 1)\n"), std::string::npos) << picture;
}

}  // namespace
}  // namespace quorvel
