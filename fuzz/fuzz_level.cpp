// Any bytes as a level document: a clear refusal or a level that writes and reads back the same, and
// that the solver compiles or refuses with a message.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "leveldoc/Level.h"
#include "solver/Board.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto level = ParseLevel(text, &error);
    if (!level) {
        if (error.empty()) std::abort();  // every refusal says why
        return 0;
    }
    // Written and read back it is the same level (an absent link list is written as an empty one).
    Level expected = *level;
    if (!expected.teleporterConnections) expected.teleporterConnections.emplace();
    const auto again = ParseLevel(WriteLevel(*level), &error);
    if (!again || !(*again == expected)) std::abort();
    std::string why;
    if (!solver::CompileBoard(*level, &why) && why.empty()) std::abort();
    return 0;
}
