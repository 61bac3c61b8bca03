// Dump, export and import of save data: the round trip into an empty folder, and refusals that change nothing.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/crypto/NettleCipher.h"
#include "engine/Files.h"
#include "game/save/SaveTransfer.h"
#include "platform/store/SqliteStore.h"

namespace quorvel::test {
namespace {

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

TEST_F(SaveTransfer, DamagedEntriesAreShownByTheirBytesAndTravelWithTheExport) {
    // A value that does not decipher, entries that are not UTF-8 (they made the JSON writer abort), and a
    // readable key that has the name of a section of the dump.
    Put("Coins", "25");
    source.Set(cipher.Encipher("Face"), "garbage!");
    Put("Name", "caf\xE9");
    Put("plain", "1");
    source.Set("old\xFF", "1");
    source.Set("Doorp", "\xC0\x80");
    std::vector<std::string> problems;
    const auto dump = DumpStore(source, cipher, &problems);
    EXPECT_EQ(dump["Coins"], "25");
    EXPECT_FALSE(dump.contains("Face"));
    ASSERT_TRUE(dump.contains("damaged"));
    ASSERT_EQ(dump["damaged"].size(), 5u) << dump.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    EXPECT_EQ(problems.size(), 5u);
    bool sawFace = false;
    for (const auto& d : dump["damaged"]) {
        const auto key = platform::Base64Decode(d["key"].get<std::string>());
        ASSERT_TRUE(key);
        if (*key == cipher.Encipher("Face")) {
            sawFace = true;
            EXPECT_EQ(platform::Base64Decode(d["value"].get<std::string>()), std::optional<std::string>("garbage!"));
            EXPECT_NE(d["why"].get<std::string>().find("\"Face\""), std::string::npos);
        }
    }
    EXPECT_TRUE(sawFace);
    EXPECT_FALSE(DumpText(dump).empty());

    // Exported and imported elsewhere, every stored row comes back byte for byte.
    const std::string file = ExportProgress(source, cipher);
    platform::SqliteStore target(folder.File("b"));
    std::string error;
    ASSERT_TRUE(ImportProgress(file, target, cipher, &error)) << error;
    EXPECT_EQ(target.All(), source.All());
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
        // 2^32 + 1 was read as version 1.
        R"({"quorvel-save":4294967297,"entries":{"Coins":"1"}})",
        R"({"quorvel-save":1.0,"entries":{"Coins":"1"}})",
        R"({"quorvel-save":1,"entries":{"Coins":"1"},"damaged":[{"key":"not base64!","value":""}]})",
        R"({"quorvel-save":1,"entries":{"Coins":"1"},"damaged":{}})",
        R"({"quorvel-save":1e400,"entries":{}})",
        // A key given twice was read as one of its values; a second "entries" replaced the first.
        R"({"quorvel-save":1,"entries":{"Coins":"999","Coins":"7"}})",
        R"({"quorvel-save":1,"entries":{"Coins":"999"},"entries":{"Coins":"7"}})",
        R"({"quorvel-save":1,"quorvel-save":1,"entries":{}})",
        R"({"quorvel-save":1,"entries":{},"plain":{"a":"1","a":"2"}})",
        R"({"quorvel-save":1,"entries":{},"damaged":[{"key":"YQ==","key":"Yg==","value":""}]})",
        R"({"quorvel-save":1,"entries":{"Coins":"7"}} trailing)",
    };
    std::vector<std::string> texts(std::begin(files), std::end(files));
    // The reader stops at a NUL byte: a valid export followed by one and anything else was imported.
    texts.push_back(std::string(R"({"quorvel-save":1,"entries":{"Coins":"7"}})") + '\0' + "garbage");
    for (const std::string& text : texts) {
        std::string error;
        EXPECT_FALSE(ImportProgress(text, source, cipher, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(source.All(), before) << text;
    }
}

// Import restores the moment of the export: entries made since (levels completed after it) go too, so the
// store never holds a state that never existed (three levels done with the coins of one).
TEST_F(SaveTransfer, ImportRestoresExactlyTheExportedEntries) {
    Put("Coins", "13");
    Put("touch0", R"({"levelIndex":0,"movesTaken":9,"timeTaken":3.5,"levelPack":0})");
    source.Set("Doorp", "1");
    const std::string file = ExportProgress(source, cipher);
    const auto exported = source.All();
    Put("Coins", "19");
    Put("touch1", R"({"levelIndex":1,"movesTaken":9,"timeTaken":3.5,"levelPack":0})");
    source.Set("Turnsp", "1");
    std::string error;
    int count = 0;
    ASSERT_TRUE(ImportProgress(file, source, cipher, &error, &count)) << error;
    EXPECT_EQ(source.All(), exported);
    EXPECT_EQ(count, 3);
}

TEST_F(SaveTransfer, AFileOverTheLimitIsRefusedUnread) {
    std::string error;
    EXPECT_FALSE(ImportProgress(std::string(MaxSaveFileBytes + 1, ' '), source, cipher, &error));
    EXPECT_NE(error.find("larger than 16 MiB"), std::string::npos) << error;
}

}  // namespace
}  // namespace quorvel::test
