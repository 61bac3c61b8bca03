// Reading and writing level documents, with a clear message for every malformed one.
#include "leveldoc/Level.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "leveldoc/Tiles.h"

namespace quorvel {

using nlohmann::json;

Level::Level(std::vector<int> levelDataBuffer_in, std::string name_in, int levelWidth_in, int levelHeight_in,
             std::vector<Vector2f> teleporterConnections_in)
    : levelDataBuffer(std::move(levelDataBuffer_in)),
      teleporterConnections(std::move(teleporterConnections_in)),
      name(std::move(name_in)),
      levelWidth(levelWidth_in),
      levelHeight(levelHeight_in) {}

namespace {

std::optional<Level> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

// A JSON integer that fits an int; floats are not accepted where the record holds ints.
bool ReadInt(const json& value, int& out) {
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

bool FitsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max(); }

}  // namespace

int LinkIndex(float end) {
    if (!(end >= 0.f) || end >= 16777216.f) return -1;  // 2^24: every whole float below it is exact
    return static_cast<int>(end);
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = path + " " + why;
        return std::nullopt;
    };
    // Non-blocking, so that opening a FIFO returns at once; it is refused below.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::string("cannot be read (") + std::strerror(errno) + ").");
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return fail("is not a regular file.");
    }
    const auto tooLarge = [&] {
        close(fd);
        const std::size_t mib = maxBytes >> 20;
        return fail("is larger than " + (mib ? std::to_string(mib) + " MiB." : std::to_string(maxBytes) + " bytes."));
    };
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return tooLarge();
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t have = 0;
    // The file may grow while it is read: at most one byte past the limit is read, to tell.
    for (;;) {
        if (have == text.size()) text.resize(std::min(maxBytes + 1, std::max<std::size_t>(text.size() * 2, 4096)));
        const ssize_t n = read(fd, text.data() + have, text.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            close(fd);
            return fail(std::string("cannot be read (") + std::strerror(e) + ").");
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        if (have > maxBytes) return tooLarge();
    }
    close(fd);
    text.resize(have);
    return text;
}

std::optional<std::string> ReadLevelFile(const std::string& path, std::string* error) {
    return ReadRegularFile(path, MaxLevelBytes, error);
}

std::optional<Level> ParseLevel(std::string_view text, std::string* error) {
    if (text.size() > MaxLevelBytes) return Fail(error, "The level document is larger than 1 MiB.");
    // The JSON reader stops at a NUL byte, so whatever follows one would pass unseen.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        return Fail(error, "The level is not valid JSON (a NUL byte at byte " + std::to_string(nul + 1) + ").");
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        return Fail(error, "The level is not valid JSON (error at byte " + std::to_string(e.byte) + ").");
    } catch (const json::out_of_range&) {
        return Fail(error, "The level holds a number too large to read.");
    } catch (const json::exception& e) {
        return Fail(error, std::string("The level cannot be read (") + e.what() + ").");
    }
    if (!doc.is_object()) return Fail(error, "The level is not a JSON object.");

    Level level;
    for (const char* key : {"levelDataBuffer", "levelWidth", "levelHeight"}) {
        if (!doc.contains(key)) return Fail(error, std::string("The level has no \"") + key + "\".");
    }
    if (!ReadInt(doc["levelWidth"], level.levelWidth))
        return Fail(error, "The level's \"levelWidth\" is not a whole number.");
    if (!ReadInt(doc["levelHeight"], level.levelHeight))
        return Fail(error, "The level's \"levelHeight\" is not a whole number.");
    if (level.levelWidth < 1) return Fail(error, "The level's width is below 1.");
    if (level.levelHeight < 1) return Fail(error, "The level's height is below 1.");
    if (level.levelWidth > MaxLevelSide || level.levelHeight > MaxLevelSide)
        return Fail(error, "The level is " + std::to_string(level.levelWidth) + " x " + std::to_string(level.levelHeight) +
                               " cells; a level has at most " + std::to_string(MaxLevelSide) + " x " +
                               std::to_string(MaxLevelSide) + ".");

    const json& cells = doc["levelDataBuffer"];
    if (!cells.is_array()) return Fail(error, "The level's \"levelDataBuffer\" is not an array.");
    const auto expected = static_cast<std::int64_t>(level.levelWidth) * level.levelHeight;
    if (static_cast<std::int64_t>(cells.size()) != expected) {
        return Fail(error, "The level has " + std::to_string(cells.size()) + " cells but is " +
                               std::to_string(level.levelWidth) + " x " + std::to_string(level.levelHeight) +
                               " (" + std::to_string(expected) + " cells).");
    }
    level.levelDataBuffer.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        int v = 0;
        if (!ReadInt(cells[i], v)) return Fail(error, "Cell " + std::to_string(i) + " is not a whole number.");
        if (v < 0 || v >= TileCount) {
            return Fail(error, "Cell " + std::to_string(i) + " holds " + std::to_string(v) +
                                   ", outside the tile kinds 0 to " + std::to_string(TileCount - 1) + ".");
        }
        level.levelDataBuffer.push_back(v);
    }

    if (auto it = doc.find("name"); it != doc.end() && !it->is_null()) {
        if (!it->is_string()) return Fail(error, "The level's \"name\" is not a string.");
        level.name = it->get<std::string>();
    }

    if (auto it = doc.find("teleporterConnections"); it != doc.end() && !it->is_null()) {
        if (!it->is_array()) return Fail(error, "The level's \"teleporterConnections\" is not an array.");
        std::vector<Vector2f> links;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& link = (*it)[i];
            if (!link.is_object() || !link.contains("x") || !link.contains("y") || !link["x"].is_number() ||
                !link["y"].is_number()) {
                return Fail(error, "Teleporter link " + std::to_string(i) + " is not an {x, y} pair of numbers.");
            }
            const double x = link["x"].get<double>();
            const double y = link["y"].get<double>();
            if (!FitsFloat(x) || !FitsFloat(y))
                return Fail(error, "Teleporter link " + std::to_string(i) + " holds a number too large for a cell index.");
            // A cell index of the largest level, or the float would have to be cast beyond what an int holds.
            constexpr double limit = static_cast<double>(MaxLevelSide) * MaxLevelSide;
            for (const double end : {x, y})
                if (!(end >= 0) || end >= limit || end != std::floor(end))
                    return Fail(error, "Teleporter link " + std::to_string(i) + " does not name two cells (whole numbers from 0 to " +
                                           std::to_string(static_cast<int>(limit) - 1) + ").");
            links.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
        level.teleporterConnections = std::move(links);
    }
    return level;
}

std::string WriteLevel(const Level& level) {
    std::string out = "{\"levelDataBuffer\":[";
    for (std::size_t i = 0; i < level.levelDataBuffer.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(level.levelDataBuffer[i]);
    }
    out += "],\"teleporterConnections\":[";
    if (level.teleporterConnections) {
        bool first = true;
        for (const Vector2f& link : *level.teleporterConnections) {
            if (!first) out += ',';
            first = false;
            out += "{\"x\":" + FormatFloat(link.x) + ",\"y\":" + FormatFloat(link.y) + "}";
        }
    }
    out += "],\"name\":" + json(level.name).dump(-1, ' ', false, json::error_handler_t::replace);
    out += ",\"levelWidth\":" + std::to_string(level.levelWidth);
    out += ",\"levelHeight\":" + std::to_string(level.levelHeight) + "}";
    return out;
}

std::string FormatFloat(float v) {
    if (!std::isfinite(v)) return "0.0";
    char buf[64];
    int precision = 1;
    for (; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    precision = std::min(precision, 9);
    // Plain digits unless the exponent is far out: "%g" alone would write 10 as "1e+01". The digits are
    // those of the shortest form, so 123456790 does not come out as the float's exact 123456792.
    const std::string scientific(buf);
    const std::size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string text;
    if (exponent >= -5 && exponent < 9) {
        const bool negative = scientific[0] == '-';
        std::string digits;
        for (std::size_t i = negative ? 1 : 0; i < e; ++i)
            if (scientific[i] != '.') digits += scientific[i];
        if (exponent < 0) {
            text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
            text = digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
        } else {
            text = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                   digits.substr(static_cast<std::size_t>(exponent) + 1);
        }
        if (negative) text = "-" + text;
    } else {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        text = buf;
    }
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

}  // namespace quorvel
