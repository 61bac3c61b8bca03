// The fuzz targets' own checks over the inputs kept from fuzzing and from the hostile runs that once
// crashed the game, in the normal suite: each target aborts on any fault it finds.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/crypto/NettleCipher.h"

#define LLVMFuzzerTestOneInput FuzzLevel
#include "../../fuzz/fuzz_level.cpp"
#undef LLVMFuzzerTestOneInput
#define LLVMFuzzerTestOneInput FuzzImport
#include "../../fuzz/fuzz_import.cpp"
#undef LLVMFuzzerTestOneInput
#define LLVMFuzzerTestOneInput FuzzStoreRows
#include "../../fuzz/fuzz_store_rows.cpp"
#undef LLVMFuzzerTestOneInput

namespace {

using Target = int (*)(const std::uint8_t*, std::size_t);

void Feed(Target target, const std::string& input) {
    target(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// Every file kept for the target.
void RunKept(Target target, const char* folder) {
    const auto dir = std::filesystem::path(QUORVEL_FIXTURES_DIR) / "fuzz" / folder;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        SCOPED_TRACE(entry.path().string());
        Feed(target, text.str());
        ++files;
    }
    EXPECT_GT(files, 0) << dir;
}

std::string Rows(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string out;
    for (const auto& [key, value] : rows) out += key + '\0' + value + '\0';
    return out;
}

TEST(FuzzCases, LevelReader) {
    RunKept(FuzzLevel, "level");
    // A 5000 x 5000 level took 3 GB and 7.5 s; now it is refused on its size line.
    std::string big = "{\"levelWidth\":5000,\"levelHeight\":5000,\"levelDataBuffer\":[";
    for (int i = 0; i < 200000; ++i) big += "2,";
    big += "2]}";
    Feed(FuzzLevel, big);
}

TEST(FuzzCases, SaveImport) { RunKept(FuzzImport, "import"); }

TEST(FuzzCases, StoreRows) {
    RunKept(FuzzStoreRows, "store_rows");
    // Entries that are not UTF-8 once aborted dump and export; an undecipherable balance was overwritten.
    quorvel::platform::NettleCipher cipher("lanternfox", "marbleknot");
    Feed(FuzzStoreRows, Rows({{cipher.Encipher("Name"), cipher.Encipher("caf\xE9")},
                             {cipher.Encipher("Coins"), "not enciphered"},
                             {"plain\xFF", "\xC0\x80"},
                             {cipher.Encipher("Turns"), cipher.Encipher(R"({"levelIndex":1,"movesTaken":-5,"timeTaken":-1.0,"levelPack":0})")}}));
}

}  // namespace
