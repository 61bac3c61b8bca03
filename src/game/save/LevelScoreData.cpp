// Writing and reading the stored score record.
#include "game/save/LevelScoreData.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/core/Level.h"

namespace quorvel {

std::string LevelScoreData::ToJson() const {
    return "{\"levelIndex\":" + std::to_string(levelIndex) + ",\"movesTaken\":" + std::to_string(movesTaken) +
           ",\"timeTaken\":" + FormatFloat(timeTaken) + ",\"levelPack\":" + std::to_string(static_cast<int>(levelPack)) +
           "}";
}

std::optional<LevelScoreData> LevelScoreData::FromJson(std::string_view text, std::string* error) {
    const auto fail = [&](std::string why) -> std::optional<LevelScoreData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object()) return fail("not a JSON object");

    const auto readInt = [&](const char* name, int* out) {
        const auto it = doc.find(name);
        if (it == doc.end()) return true;
        if (it->is_number_integer()) {
            const auto v = it->get<long long>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
            *out = static_cast<int>(v);
            return true;
        }
        return false;
    };
    LevelScoreData score;
    int pack = 0;
    if (!readInt("levelIndex", &score.levelIndex)) return fail("levelIndex is not a whole number");
    if (!readInt("movesTaken", &score.movesTaken)) return fail("movesTaken is not a whole number");
    if (!readInt("levelPack", &pack)) return fail("levelPack is not a whole number");
    if (pack < 0 || pack > static_cast<int>(LevelPack::Weekly)) return fail("levelPack is not a pack");
    score.levelPack = static_cast<LevelPack>(pack);
    if (const auto it = doc.find("timeTaken"); it != doc.end()) {
        if (!it->is_number()) return fail("timeTaken is not a number");
        const auto t = it->get<double>();
        if (!std::isfinite(t) || std::abs(t) > std::numeric_limits<float>::max()) return fail("timeTaken is out of range");
        score.timeTaken = static_cast<float>(t);
    }
    return score;
}

}  // namespace quorvel
