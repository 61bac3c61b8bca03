// Sprite atlases: many named pictures packed into one page, looked up by name.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "art/ArtCanvas.h"

namespace quorvel::art {

// Where one named picture sits on the page, in pixels from the page's top-left corner.
struct AtlasSprite {
    std::string Name;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// One page with its sprites, in the order they were added.
class Atlas {
public:
    std::string Name;
    Image Page;
    std::vector<AtlasSprite> Sprites;

    // The sprite of that name, or nullptr (an unknown name is not an error: the caller shows nothing).
    const AtlasSprite* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t Count() const { return Sprites.size(); }
    // A copy of one sprite's pixels; an empty image for an unknown name.
    Image Extract(std::string_view name) const;

private:
    friend class AtlasBuilder;
    std::unordered_map<std::string, std::size_t> index_;
};

// Collects named pictures and packs them onto one page.
class AtlasBuilder {
public:
    explicit AtlasBuilder(std::string name, int padding = 2) : name_(std::move(name)), padding_(padding) {}

    // Adds a picture; refuses (false) an empty picture or a name already taken, keeping the first.
    bool Add(std::string name, Image image);
    // Packs row by row onto the page of least area (sides in steps of 32 pixels; the squarer of equals).
    // Each sprite's border pixels are repeated into its padding so that filtering never bleeds neighbours in.
    Atlas Build();

private:
    std::string name_;
    int padding_;
    std::vector<std::pair<std::string, Image>> items_;
};

}  // namespace quorvel::art
