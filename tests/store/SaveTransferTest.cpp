// Dump, export and import of save data: the round trip into an empty folder, and refusals that change nothing.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/crypto/NettleCipher.h"
#include "platform/store/SaveTransfer.h"
#include "platform/store/SqliteStore.h"

namespace quorvel::test {
namespace {

using platform::DumpStore;
using platform::ExportProgress;
using platform::ImportProgress;

class SaveTransfer : public ::testing::Test {
protected:
    void Put(const std::string& key, const std::string& value) { source.Set(cipher.Encipher(key), cipher.Encipher(value)); }

    TempFolder folder;
    platform::NettleCipher cipher{"lanternfox", "marbleknot"};
    platform::SqliteStore source{folder.File("a")};
};

TEST_F(SaveTransfer, ExportThenImportIntoAnEmptyFolderGivesTheSameDump) {
    Put("Coins", "25");
    Put("FirstPlay", "1");
    Put("touch0", R"({"levelIndex":3,"movesTaken":25,"timeTaken":41.52,"levelPack":0})");
    Put("PlayDate", "03/01/2026 12:00:00");
    Put("Caf\xC3\xA9", "");
    source.Set("Doorp", "1");  // an entry of the old plain form

    const auto dump = DumpStore(source, cipher);
    EXPECT_EQ(dump["Coins"], "25");
    EXPECT_EQ(dump["plain"]["Doorp"], "1");
    EXPECT_EQ(dump.begin().key(), "Caf\xC3\xA9");  // readable keys in order, "plain" last

    const std::string file = ExportProgress(source, cipher);
    EXPECT_NE(file.find("\"touch0\": \"{\\\"levelIndex\\\":3"), std::string::npos) << file;

    platform::SqliteStore target(folder.File("b"));
    std::string error;
    int count = 0;
    ASSERT_TRUE(ImportProgress(file, target, cipher, &error, &count)) << error;
    EXPECT_EQ(count, 6);
    EXPECT_EQ(DumpStore(target, cipher), dump);
    EXPECT_EQ(target.All(), source.All());  // the stored form is deterministic, so even the raw rows agree
}

TEST_F(SaveTransfer, UndecipherableValuesAreLeftOutAndNamed) {
    Put("Coins", "25");
    source.Set(cipher.Encipher("Face"), "garbage!");
    std::vector<std::string> problems;
    const auto dump = DumpStore(source, cipher, &problems);
    EXPECT_FALSE(dump.contains("Face"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"Face\""), std::string::npos);
}

TEST_F(SaveTransfer, MalformedFilesChangeNothing) {
    Put("Coins", "25");
    const auto before = source.All();
    const char* files[] = {
        "",
        "{ not json",
        "[]",
        R"({"entries":{"Coins":"1"}})",
        R"({"quorvel-save":2,"entries":{}})",
        R"({"quorvel-save":1})",
        R"({"quorvel-save":1,"entries":[]})",
        R"({"quorvel-save":1,"entries":{"Coins":1000}})",
        R"({"quorvel-save":1,"entries":{"Coins":"1","FirstPlay":null}})",
        R"({"quorvel-save":1,"entries":{"":"1"}})",
        R"({"quorvel-save":1,"entries":{},"plain":{"Coins":5}})",
        R"({"quorvel-save":1,"entries":{},"extra":true})",
    };
    for (const char* text : files) {
        std::string error;
        EXPECT_FALSE(ImportProgress(text, source, cipher, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(source.All(), before) << text;
    }
}

}  // namespace
}  // namespace quorvel::test
