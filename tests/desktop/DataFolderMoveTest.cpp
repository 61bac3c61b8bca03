// The old per-user folder (quorvel/quorvel) moves up into quorvel once, whole, or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Paths.h"

namespace fs = std::filesystem;
using quorvel::platform::MoveDataFolder;

namespace {

class DataFolderMove : public ::testing::Test {
protected:
    fs::path now, old;
    void SetUp() override {
        now = fs::path(::testing::TempDir()) / ("quorvel-move-" + std::to_string(::getpid()));
        fs::remove_all(now);
        old = now / "quorvel";
        fs::create_directories(old / "levels");
        Write(old / "store.db", "progress");
        Write(old / "store.db-wal", "journal");
        Write(old / "levels" / "Mine.txt", "{}");
    }
    void TearDown() override { fs::remove_all(now); }
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(DataFolderMove, EverythingMovesUpAndTheOldFolderGoes) {
    std::string message;
    ASSERT_TRUE(MoveDataFolder(old, now, &message)) << message;
    EXPECT_EQ(Read(now / "store.db"), "progress");
    EXPECT_EQ(Read(now / "store.db-wal"), "journal");  // the store's journal travels with it
    EXPECT_EQ(Read(now / "levels" / "Mine.txt"), "{}");
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(message, "Your saved progress was moved from " + old.string() + " to " + now.string());
}

TEST_F(DataFolderMove, ANameAlreadyThereLeavesEverythingAsItWas) {
    Write(now / "store.db", "newer");
    std::string message;
    EXPECT_FALSE(MoveDataFolder(old, now, &message));
    EXPECT_NE(message.find("left where it is"), std::string::npos) << message;
    EXPECT_EQ(Read(now / "store.db"), "newer");
    EXPECT_EQ(Read(old / "store.db"), "progress");
    EXPECT_EQ(Read(old / "store.db-wal"), "journal");
    EXPECT_FALSE(fs::exists(now / "levels"));
}

}  // namespace
