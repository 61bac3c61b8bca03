// The shipped-file door: names that could leave the assets are refused, roots are searched in order, and
// both readers (SDL's, and the plain one of programs without a platform) take regular files only, bounded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/ShippedFiles.h"
#include "platform/sdl/SdlFiles.h"
#include "store/TempFolder.h"

namespace quorvel::test {
namespace {

using engine::ShippedFiles;

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class ShippedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoots = ShippedFiles::Roots();
        std::filesystem::create_directories(first.File("levels"));
        std::filesystem::create_directories(second.File("fonts"));
        Write(first.File("levels/A.txt"), "first");
        Write(second.File("levels.txt"), "x");
        std::filesystem::create_directories(second.File("levels"));
        Write(second.File("levels/A.txt"), "second");
        Write(second.File("fonts/F.ttf"), "font");
        ShippedFiles::SetRoots({first.Path(), second.Path()});
    }
    void TearDown() override {
        ShippedFiles::SetRoots(savedRoots);
        ShippedFiles::SetReader(nullptr);
    }
    std::vector<std::string> savedRoots;
    TempFolder first, second;
};

TEST_F(ShippedFilesTest, RootsAreSearchedInOrderAndNamesStayInside) {
    for (bool sdl : {false, true}) {
        ShippedFiles::SetReader(sdl ? ShippedFiles::Reader(platform::ReadShippedFile) : nullptr);
        EXPECT_EQ(ShippedFiles::Read("levels/A.txt", 100, nullptr), "first");
        EXPECT_EQ(ShippedFiles::Read("fonts/F.ttf", 100, nullptr), "font");
        std::string why;
        EXPECT_FALSE(ShippedFiles::Read("levels/B.txt", 100, &why));
        EXPECT_NE(why.find("levels/B.txt"), std::string::npos) << why;
        // A file the assets hold, named by a way out of them and back in, is still refused.
        for (const char* name : {"../" , "/etc/hostname", "levels/../levels/A.txt", "..", "fonts/.."}) {
            why.clear();
            EXPECT_FALSE(ShippedFiles::Read(name, 100, &why)) << name;
            EXPECT_NE(why.find("not a name inside"), std::string::npos) << why;
        }
        EXPECT_EQ(ShippedFiles::Read("levels/A.txt..", 100, nullptr), std::nullopt);  // plain name, absent
    }
}

TEST_F(ShippedFilesTest, ReadersTakeRegularFilesWithinTheBoundOnly) {
    const std::string fifo = first.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Write(first.File("ten"), "0123456789");
    using ReaderFn = std::optional<std::string> (*)(const std::string&, std::size_t, std::string*);
    const std::pair<const char*, ReaderFn> readers[] = {{"plain", ShippedFiles::ReadPlainFile},
                                                         {"SDL", platform::ReadShippedFile}};
    struct Case {
        std::string path;
        std::size_t bound;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {first.File("ten"), 10, "0123456789"},  // exactly the bound
        {first.File("ten"), 9, std::nullopt},   // one byte over
        {first.File("levels"), 100, std::nullopt},  // a folder
        {fifo, 100, std::nullopt},                  // a FIFO: refused at once, never waited on
        {first.File("missing"), 100, std::nullopt},
        {second.File("fonts/F.ttf"), 4, "font"},
    };
    for (const auto& [name, read] : readers)
        for (const Case& c : cases) {
            std::string why;
            EXPECT_EQ(read(c.path, c.bound, &why), c.expected) << name << " " << c.path << " " << c.bound;
            if (!c.expected) EXPECT_NE(why.find(c.path), std::string::npos) << name << ": " << why;
        }
    // A file read whole is held in about its own size (the font stays in memory for the run).
    Write(first.File("big"), std::string(100000, 'x'));
    for (const auto& [name, read] : readers) {
        const auto big = read(first.File("big"), 1u << 20, nullptr);
        ASSERT_TRUE(big) << name;
        EXPECT_EQ(big->size(), 100000u) << name;
        EXPECT_LT(big->capacity(), 110000u) << name;
    }
}

}  // namespace
}  // namespace quorvel::test
