#include "platform/sdl/WindowPlacement.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace quorvel::platform {
namespace {

constexpr int kPortraitW = 540, kPortraitH = 1170;  // the shape the game was made for
constexpr int kMinSide = 200, kMaxSide = 16384;

int Overlap(const WindowRect& a, const WindowRect& b) {
    const int w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const int h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

WindowRect DefaultWindowRect(const WindowRect& usable, bool landscape) {
    const double shapeW = landscape ? 16.0 : kPortraitW, shapeH = landscape ? 9.0 : kPortraitH;
    double h = usable.height * 0.9, w = h * shapeW / shapeH;
    if (w > usable.width * 0.9) {
        w = usable.width * 0.9;
        h = w * shapeH / shapeW;
    }
    // The editor needs no more than its panels; a huge screen gets a window, not a wall.
    if (landscape && w > 1600) w = 1600, h = 900;
    WindowRect r{0, 0, std::max(1, int(w)), std::max(1, int(h))};
    r.x = usable.x + (usable.width - r.width) / 2;
    r.y = usable.y + (usable.height - r.height) / 2;
    return r;
}

int MinimumWindowSide(float logicalScale, float pixelsPerUnit, int room) {
    constexpr float kLeastLogical = 432.f;
    const float scale = logicalScale >= 1.f ? std::min(logicalScale, 4.f) : 1.f;
    const float perUnit = pixelsPerUnit >= 1.f ? pixelsPerUnit : 1.f;
    const int side = int(std::ceil(kLeastLogical * scale / perUnit));
    return room > 0 ? std::min(side, room) : side;
}

std::optional<WindowRect> FitToDisplays(const WindowRect& window, const std::vector<WindowRect>& usable) {
    if (window.width < kMinSide || window.height < kMinSide || window.width > kMaxSide || window.height > kMaxSide)
        return std::nullopt;
    const WindowRect* best = nullptr;
    int most = 0;
    for (const WindowRect& d : usable)
        if (const int o = Overlap(window, d); o > most) most = o, best = &d;
    if (!best) return std::nullopt;
    WindowRect r = window;
    r.width = std::min(r.width, best->width);
    r.height = std::min(r.height, best->height);
    r.x = std::clamp(r.x, best->x, best->x + best->width - r.width);
    r.y = std::clamp(r.y, best->y, best->y + best->height - r.height);
    return r;
}

std::string PlacementText(const WindowPlacement& p) {
    nlohmann::ordered_json j;
    j["x"] = p.normal.x;
    j["y"] = p.normal.y;
    j["width"] = p.normal.width;
    j["height"] = p.normal.height;
    j["maximized"] = p.maximized;
    j["fullscreen"] = p.fullscreen;
    return j.dump() + "\n";
}

std::optional<WindowPlacement> ParsePlacement(std::string_view text, std::string* why) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        if (why) *why = "not a JSON object";
        return std::nullopt;
    }
    WindowPlacement p;
    auto number = [&](const char* key, int& out, int low, int high) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        const auto v = it->get<long long>();
        if (v < low || v > high) return false;
        out = int(v);
        return true;
    };
    auto flag = [&](const char* key, bool& out) {
        const auto it = j.find(key);
        if (it == j.end()) return true;  // absent: off
        if (!it->is_boolean()) return false;
        out = it->get<bool>();
        return true;
    };
    constexpr int kFar = 1 << 20;
    if (!number("x", p.normal.x, -kFar, kFar) || !number("y", p.normal.y, -kFar, kFar) ||
        !number("width", p.normal.width, 1, kMaxSide) || !number("height", p.normal.height, 1, kMaxSide) ||
        !flag("maximized", p.maximized) || !flag("fullscreen", p.fullscreen)) {
        if (why) *why = "x, y, width and height must be whole numbers in range, maximized and fullscreen true or false";
        return std::nullopt;
    }
    return p;
}

}  // namespace quorvel::platform
