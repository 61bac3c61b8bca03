// Any bytes as a save file to import: refused with a reason and nothing written, or imported whole.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/KeyValueStore.h"
#include "platform/crypto/NettleCipher.h"
#include "game/save/SaveTransfer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    static platform::NettleCipher cipher("lanternfox", "marbleknot");
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::MemoryKeyValueStore store;
    store.Set("kept", "1");
    std::string error;
    int count = 0;
    if (!ImportProgress(text, store, cipher, &error, &count)) {
        if (error.empty() || store.All().size() != 1) std::abort();
        return 0;
    }
    // What was imported exports and imports again to the same rows.
    const std::string exported = ExportProgress(store, cipher);
    engine::MemoryKeyValueStore second;
    if (!ImportProgress(exported, second, cipher, &error)) std::abort();
    if (second.All() != store.All()) std::abort();
    return 0;
}
