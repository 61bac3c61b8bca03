// Writing and reading the stored score record.
#include "game/save/LevelScoreData.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "leveldoc/Level.h"

namespace quorvel {

// Turns a level's result into compact JSON text and back. Reading first tries a strict scan for
// the text ToJson writes and hands whatever that scan declines to the nlohmann parser, so the
// error texts come from the second path alone. The literals in ReadOwnForm mirror the member names
// and order here: change one without the other and each record takes the slower path.
std::string LevelScoreData::ToJson() const {
    return "{\"levelIndex\":" + std::to_string(levelIndex) + ",\"movesTaken\":" + std::to_string(movesTaken) +
           ",\"timeTaken\":" + FormatFloat(timeTaken) + ",\"levelPack\":" + std::to_string(static_cast<int>(levelPack)) +
           "}";
}

namespace {

// The form ToJson writes, read without a JSON parser (a start reads one per completed level); anything
// else goes to the full reader. Numbers are read as the full reader does: floats through double.
std::optional<LevelScoreData> ReadOwnForm(std::string_view text) {
    // Consumes the part only on a match, so text stands at the first unread character after each
    // success.
    const auto literal = [&](std::string_view part) {
        if (text.substr(0, part.size()) != part) return false;
        text.remove_prefix(part.size());
        return true;
    };
    // from_chars needs no terminator and stops at the first non-digit: "25.5" yields 25 and the
    // next literal then fails on ".5". A number beyond int sets ec and ends the scan.
    const auto integer = [&](int& out) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        if (ec != std::errc() || end == text.data()) return false;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        return true;
    };
    LevelScoreData score;
    int pack = 0;
    double time = 0;
    if (!literal("{\"levelIndex\":") || !integer(score.levelIndex) || !literal(",\"movesTaken\":") ||
        !integer(score.movesTaken) || !literal(",\"timeTaken\":"))
        return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), time);
    if (ec != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    // Comparing the whole remainder with the closing brace also refuses trailing text.
    if (!literal(",\"levelPack\":") || !integer(pack) || text != "}") return std::nullopt;
    // from_chars accepts "nan" and "inf". Written as !(time >= 0), the test catches NaN, which
    // fails every ordered comparison, and the upper bound catches infinity.
    if (score.levelIndex < 0 || score.movesTaken < 0 || !(time >= 0) || time > std::numeric_limits<float>::max() ||
        pack < 0 || pack > static_cast<int>(LevelPack::Weekly))
        return std::nullopt;  // the full reader says what is wrong
    score.timeTaken = static_cast<float>(time);
    score.levelPack = static_cast<LevelPack>(pack);
    return score;
}

}  // namespace

std::optional<LevelScoreData> LevelScoreData::FromJson(std::string_view text, std::string* error) {
    const auto fail = [&](std::string why) -> std::optional<LevelScoreData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (auto own = ReadOwnForm(text)) return own;
    if (text.find('\0') != std::string_view::npos) return fail("not valid JSON (a NUL byte)");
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
    // A negative count or time would stand as a best result no run can beat.
    if (score.levelIndex < 0) return fail("levelIndex is negative");
    if (score.movesTaken < 0) return fail("movesTaken is negative");
    if (pack < 0 || pack > static_cast<int>(LevelPack::Weekly)) return fail("levelPack is not a pack");
    score.levelPack = static_cast<LevelPack>(pack);
    if (const auto it = doc.find("timeTaken"); it != doc.end()) {
        if (!it->is_number()) return fail("timeTaken is not a number");
        const auto t = it->get<double>();
        if (!std::isfinite(t) || std::abs(t) > std::numeric_limits<float>::max()) return fail("timeTaken is out of range");
        if (t < 0) return fail("timeTaken is negative");
        score.timeTaken = static_cast<float>(t);
    }
    return score;
}

}  // namespace quorvel
