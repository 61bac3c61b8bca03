// Packs named pictures onto an atlas page (shelf packing) and answers look-ups by name.
#include "art/ArtAtlas.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quorvel::art {

const AtlasSprite* Atlas::Find(std::string_view name) const {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? nullptr : &Sprites[it->second];
}

Image Atlas::Extract(std::string_view name) const {
    const AtlasSprite* s = Find(name);
    if (!s) return {};
    Image out(s->Width, s->Height);
    for (int y = 0; y < s->Height; ++y) {
        const std::uint8_t* src = Page.At(s->X, s->Y + y);
        std::copy(src, src + std::size_t(s->Width) * 4, out.At(0, y));
    }
    return out;
}

bool AtlasBuilder::Add(std::string name, Image image) {
    if (image.Empty() || name.empty()) return false;
    for (const auto& it : items_)
        if (it.first == name) return false;
    items_.emplace_back(std::move(name), std::move(image));
    return true;
}

namespace {

constexpr int kStep = 32;

// Places every rectangle on shelves of the given page width; returns the page height used.
int PackShelves(const std::vector<std::pair<std::string, Image>>& items,
                const std::vector<std::size_t>& order, int pageWidth, int pad,
                std::vector<std::pair<int, int>>& at) {
    int x = 0, y = 0, shelf = 0;
    for (std::size_t i : order) {
        const int w = items[i].second.Width + 2 * pad;
        const int h = items[i].second.Height + 2 * pad;
        if (x > 0 && x + w > pageWidth) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        at[i] = {x + pad, y + pad};
        x += w;
        shelf = std::max(shelf, h);
    }
    return y + shelf;
}

}  // namespace

Atlas AtlasBuilder::Build() {
    Atlas atlas;
    atlas.Name = name_;
    if (items_.empty()) return atlas;

    std::vector<std::size_t> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first keeps shelves full; ties keep the order of adding, so the layout is reproducible.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return items_[a].second.Height > items_[b].second.Height;
    });

    long long area = 0;
    int widest = 0;
    for (const auto& it : items_) {
        area += (long long)(it.second.Width + 2 * padding_) * (it.second.Height + 2 * padding_);
        widest = std::max(widest, it.second.Width + 2 * padding_);
    }
    // The page is as small as the shelves allow, not rounded up to a power of two (that left pages half
    // empty, and a GPU keeps every byte of them). Sides stay multiples of kStep so that the first few smaller
    // levels of the texture halve exactly.
    auto roundUp = [](int v) { return (v + kStep - 1) / kStep * kStep; };
    int pageWidth = 0, pageHeight = 0;
    std::vector<std::pair<int, int>> at(items_.size()), tried(items_.size());
    const int narrowest = roundUp(widest);
    const int widestTried = std::max(narrowest, roundUp(int(std::ceil(std::sqrt(double(area)) * 2))));
    for (int w = narrowest; w <= widestTried; w += kStep) {
        const int h = roundUp(PackShelves(items_, order, w, padding_, tried));
        const long long a = (long long)w * h, best = (long long)pageWidth * pageHeight;
        // The least area; between equals, the squarer page.
        if (pageWidth == 0 || a < best || (a == best && std::max(w, h) < std::max(pageWidth, pageHeight))) {
            pageWidth = w;
            pageHeight = h;
            at = tried;
        }
    }

    atlas.Page = Image(pageWidth, pageHeight);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Image& img = items_[i].second;
        const auto [px, py] = at[i];
        // Copy with the border repeated into the padding.
        for (int y = -padding_; y < img.Height + padding_; ++y) {
            const int sy = std::clamp(y, 0, img.Height - 1);
            for (int x = -padding_; x < img.Width + padding_; ++x) {
                const int sx = std::clamp(x, 0, img.Width - 1);
                const std::uint8_t* s = img.At(sx, sy);
                std::copy(s, s + 4, atlas.Page.At(px + x, py + y));
            }
        }
        atlas.index_.emplace(items_[i].first, atlas.Sprites.size());
        atlas.Sprites.push_back({items_[i].first, px, py, img.Width, img.Height});
    }
    return atlas;
}

}  // namespace quorvel::art
