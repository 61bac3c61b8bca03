// Every shipped level solved by the level tools and played through the real play scene, written down as one
// line per level: the solution, where play ended (clock included), the camera and the token on screen, the
// deciphered store afterwards and the level document as the game writes it back. The host build leaves the record in its build folder; a
// cross build (arm64 under qemu) compares its own record with the host's line by line, since char
// signedness, alignment and floating-point contraction differ there and any of them would show up here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/BoardFixture.h"
#include "leveldoc/Level.h"
#include "game/save/SaveTransfer.h"
#include "solver/Verify.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Fnv64(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    std::ostringstream out;
    out << std::hex << h;
    return out.str();
}

// Bit-exact, so that a contracted multiply-add shows even where the printed decimals agree.
std::string Exact(const glm::vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "%a,%a,%a", double(v.x), double(v.y), double(v.z));
    return text;
}

// Keys whose values follow the calendar, not play: a run near midnight must not differ from one at noon.
bool FollowsTheDate(const std::string& key) {
    return key.find("Date") != std::string::npos || key.find("Day") != std::string::npos ||
           key.find("Login") != std::string::npos;
}

class ShippedReplays : public BoardScene {};

TEST_F(ShippedReplays, RecordMatchesTheHostBuild) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(QUORVEL_ASSETS_DIR) / "levels"))
        if (entry.path().extension() == ".txt" && entry.path().stem() != "Default") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 100u);

    std::vector<std::string> record;
    for (const fs::path& file : files) {
        const std::string key = file.stem().string();
        const std::string text = ReadFile(file);
        const solver::LevelReport report = solver::VerifyText(key, text);
        ASSERT_EQ(report.status, solver::LevelReport::Status::ok) << report.Line();
        Play(text);
        Moves(report.solution.moves);
        ASSERT_TRUE(Completed()) << key << " after " << report.solution.moves;
        const std::string state = content::ToJson(replay.Finish());
        // Where the camera fit put the camera, and where the token lands on the screen (touch input
        // goes the other way through the same matrices).
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 token = Token().GetTransform().Position();
        const std::string view = Exact(camera->GetTransform().Position()) + " " + Exact(camera->WorldToScreenPoint(token));

        nlohmann::ordered_json dump = DumpStore(*store, cipher);
        for (auto it = dump.begin(); it != dump.end();)
            it = FollowsTheDate(it.key()) ? dump.erase(it) : std::next(it);
        std::string error;
        const auto parsed = ParseLevel(text, &error);
        ASSERT_TRUE(parsed) << key << ": " << error;
        record.push_back(key + " " + report.solution.moves + " " + state + " " + view + " " + dump.dump() + " " +
                         Fnv64(WriteLevel(*parsed)));
        // The next level starts on a fresh run over the same store: scene gone, level state fresh.
        NextCase();
    }

#ifdef QUORVEL_HOST_REPLAYS
    const std::string host = ReadFile(QUORVEL_HOST_REPLAYS);
    ASSERT_FALSE(host.empty()) << "no host record at " << QUORVEL_HOST_REPLAYS << " (run the host build's test_replays first)";
    std::istringstream lines(host);
    std::string line;
    size_t i = 0;
    for (; std::getline(lines, line); ++i) {
        ASSERT_LT(i, record.size()) << "the host record has more levels";
        EXPECT_EQ(record[i], line) << "level " << i;
    }
    EXPECT_EQ(i, record.size()) << "the host record has fewer levels";
#else
    std::ofstream out(fs::path(QUORVEL_BINARY_DIR) / "shipped-replays.txt", std::ios::binary);
    for (const std::string& line : record) out << line << "\n";
    ASSERT_TRUE(out.good());
#endif
}

}  // namespace
}  // namespace quorvel::test
