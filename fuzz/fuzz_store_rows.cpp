// Any rows in the store (input: key NUL value NUL ...): the game starts on them, stores a completion,
// and dump and export show every row, which an import brings back byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/core/LevelNameData.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"
#include "platform/crypto/NettleCipher.h"
#include "game/save/SaveTransfer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    static platform::NettleCipher cipher("lanternfox", "marbleknot");
    static const bool ready = [] {
        engine::Log::SetEcho(false);
        engine::Platform::SetPersistentDataPath("");  // no weekly feed from whatever folder this runs in
        EncryptedPrefs::Init(&cipher);
        LevelNameData::Rebuild();
        return true;
    }();
    (void)ready;

    engine::MemoryKeyValueStore store;
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t keyEnd = input.find('\0', at);
        if (keyEnd == std::string::npos) break;
        std::size_t valueEnd = input.find('\0', keyEnd + 1);
        if (valueEnd == std::string::npos) valueEnd = input.size();
        if (keyEnd > at) store.Set(input.substr(at, keyEnd - at), input.substr(keyEnd + 1, valueEnd - keyEnd - 1));
        at = valueEnd + 1;
    }
    const auto rows = store.All();

    // Dump and export never fail or leave a row out.
    const std::string exported = ExportProgress(store, cipher);
    (void)DumpText(DumpStore(store, cipher));
    engine::MemoryKeyValueStore copy;
    std::string error;
    if (!ImportProgress(exported, copy, cipher, &error)) std::abort();
    if (copy.All() != rows) std::abort();

    // The game's start and one completion on these rows.
    engine::Prefs::SetStore(&store);
    EncryptedPrefs::Init(&cipher);
    SaveManager& save = SaveManager::Instance();
    save.Unload();
    save.LoadScoresIntoManager();
    {
        SaveBatch batch;
        save.SaveLevelScoreData(1, 9, 3.5f, LevelPack::Easy);
        save.CoinTransact(3);
        EncryptedPrefs::SetInt("LevelsSinceLastAd", EncryptedPrefs::GetInt("LevelsSinceLastAd") + 1);
        if (!batch.Commit()) std::abort();
    }
    (void)save.TotalPackTime(LevelPack::Easy);
    (void)save.TotalPackMoves(LevelPack::Hard);
    save.Unload();
    engine::Prefs::SetStore(nullptr);
    return 0;
}
