// Where the desktop window opens: a size that fits the display, and the player's own placement as the
// app keeps it across runs (app/WindowMemory).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::platform {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

struct WindowPlacement {
    WindowRect normal;  // the window's own size and place when neither maximised nor full screen
    bool maximized = false;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

// The window a first run opens, centred in a display's usable area: portrait (the game's shape) at most 90%
// of its height and width, or landscape 16:9 for the editor.
WindowRect DefaultWindowRect(const WindowRect& usable, bool landscape);

// The side of the smallest square a player may shrink the window to, in window units: 432 logical pixels, at
// which the menus' smallest text still reads at 12; a dense display needs more pixels for that (logicalScale, pixels per
// logical pixel), while a high-DPI window unit may already hold several (pixelsPerUnit). Never more than the
// display's room (its usable area's short side, when above 0).
int MinimumWindowSide(float logicalScale, float pixelsPerUnit, int room);

// A remembered window on the display it overlaps most, shrunk and moved into that display's usable area;
// nothing when it overlaps none (that monitor is gone) or its size is absurd.
std::optional<WindowRect> FitToDisplays(const WindowRect& window, const std::vector<WindowRect>& usable);

// The file's form: {"x":..,"y":..,"width":..,"height":..,"maximized":..,"fullscreen":..}.
std::string PlacementText(const WindowPlacement& placement);
std::optional<WindowPlacement> ParsePlacement(std::string_view text, std::string* why);

}  // namespace quorvel::platform
