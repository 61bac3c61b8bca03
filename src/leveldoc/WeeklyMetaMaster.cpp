// Reading and writing the weekly feed document.
#include "leveldoc/WeeklyMetaMaster.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "leveldoc/Level.h"

namespace quorvel {

using nlohmann::json;

bool AdIntervalAccepted(float minutes) { return std::isfinite(minutes) && minutes >= 0.f && minutes <= kMaxAdIntervalMinutes; }

bool AdCoinRewardAccepted(std::int32_t coins) { return coins >= 0 && coins <= kMaxAdCoinReward; }

namespace {

std::optional<WeeklyMetaMaster> Refuse(std::string* why, std::string message) {
    if (why) *why = std::move(message);
    return std::nullopt;
}

const json* Member(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::optional<WeeklyMetaMaster> ParseWeeklyFeed(std::string_view text, std::string* why) {
    // The JSON reader stops at a NUL byte, so whatever follows one would pass unseen.
    if (text.find('\0') != std::string_view::npos) return Refuse(why, "the feed is not valid JSON (it holds a NUL byte)");
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return Refuse(why, "the feed is not valid JSON");
    if (!doc.is_object()) return Refuse(why, "the feed is not a JSON object");

    WeeklyMetaMaster feed;
    const json* interval = Member(doc, "timeBetweenAds");
    if (!interval) return Refuse(why, "the feed has no \"timeBetweenAds\"");
    if (!interval->is_number()) return Refuse(why, "the feed's \"timeBetweenAds\" is not a number");
    const double minutes = interval->get<double>();
    // Beyond a float's range it could not be stored; the pacing check refuses it as absurd.
    feed.timeBetweenAds = std::fabs(minutes) > std::numeric_limits<float>::max()
                              ? std::numeric_limits<float>::infinity()
                              : static_cast<float>(minutes);

    const json* reward = Member(doc, "adCoinReward");
    if (!reward) return Refuse(why, "the feed has no \"adCoinReward\"");
    if (!reward->is_number_integer()) return Refuse(why, "the feed's \"adCoinReward\" is not a whole number");
    if (reward->is_number_unsigned() ? reward->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                                     : (reward->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                                        reward->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()))
        return Refuse(why, "the feed's \"adCoinReward\" does not fit a 32-bit integer");
    feed.adCoinReward = static_cast<std::int32_t>(reward->get<std::int64_t>());

    const json* data = Member(doc, "data");
    if (!data) return Refuse(why, "the feed has no \"data\"");
    if (!data->is_array()) return Refuse(why, "the feed's \"data\" is not an array");
    for (std::size_t i = 0; i < data->size(); ++i) {
        const json& entry = (*data)[i];
        const std::string where = "the feed's entry " + std::to_string(i + 1);
        if (!entry.is_object()) return Refuse(why, where + " is not an object");
        WeeklyLevelMetadata level;
        for (auto [key, out] : {std::pair{"filename", &level.filename}, std::pair{"levelname", &level.levelname},
                                std::pair{"link", &level.link}}) {
            const json* value = Member(entry, key);
            if (!value) return Refuse(why, where + " has no \"" + key + "\"");
            if (!value->is_string()) return Refuse(why, where + "'s \"" + key + "\" is not a string");
            *out = value->get<std::string>();
        }
        feed.data.push_back(std::move(level));
    }
    return feed;
}

namespace {
// A name typed by an author may not be valid UTF-8; the writer still produces valid JSON.
std::string Quoted(const std::string& text) { return json(text).dump(-1, ' ', false, json::error_handler_t::replace); }
}  // namespace

std::string WriteWeeklyFeed(const WeeklyMetaMaster& feed) {
    std::string out = "{\"timeBetweenAds\":" + FormatFloat(feed.timeBetweenAds);
    out += ",\"adCoinReward\":" + std::to_string(feed.adCoinReward) + ",\"data\":[";
    for (std::size_t i = 0; i < feed.data.size(); ++i) {
        const WeeklyLevelMetadata& level = feed.data[i];
        if (i) out += ',';
        out += "{\"filename\":" + Quoted(level.filename) + ",\"levelname\":" + Quoted(level.levelname) +
               ",\"link\":" + Quoted(level.link) + "}";
    }
    return out + "]}";
}

}  // namespace quorvel
