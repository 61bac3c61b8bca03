// Text for the GL renderer: DejaVu Sans shipped in the assets, drawn by SDL2_ttf, glyphs cached in one texture.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Render.h"
#include "engine/UI.h"

typedef struct _TTF_Font TTF_Font;

namespace quorvel::platform {

using engine::GlyphQuad;

class SdlText final : public engine::TextLayouter {
public:
    // The page is this wide; its height starts at kFirstAtlasRows and doubles as glyphs fill it, up to kAtlasSize.
    static constexpr int kAtlasSize = 1024;
    static constexpr int kFirstAtlasRows = 64;

    SdlText() = default;
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // The font, as a shipped file (engine::ShippedFiles), with its licence beside it.
    static constexpr const char* kFontFile = "fonts/DejaVuSans.ttf";

    // Starts SDL2_ttf and reads the font; false with the reason when there is no usable font.
    bool Open(std::string* error);
    void Close();
    bool IsOpen() const override { return !fontBytes_.empty(); }

    // Lays out UTF-8 text in a screen rectangle (pixels, bottom-left origin): lines split at '\n' and wrapped
    // at spaces to the rectangle's width, then aligned. Appends one quad per visible glyph.
    void Layout(const std::string& utf8, float pixelSize, bool bold, engine::TextAlign align, glm::vec4 rect,
                std::vector<GlyphQuad>& out) override;
    // Width and height in pixels of one unwrapped line (for tests and layout checks).
    glm::vec2 Measure(const std::string& utf8, float pixelSize, bool bold);

    // The glyph page: white pixels whose alpha is the glyph coverage. Its Version grows when glyphs are added,
    // its Height when they need more rows.
    const std::shared_ptr<engine::Texture>& Atlas() const override { return atlas_; }
    size_t CachedGlyphs() const { return glyphs_.size(); }

private:
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;  // in the atlas
        int offsetX = 0, offsetY = 0;    // of the picture's top-left from the pen position and the line's top
        int advance = 0;
    };
    struct Face {
        int ascent = 0, lineSkip = 0, height = 0;
    };
    Face* FaceFor(int pixels, bool bold);
    TTF_Font* FontAt(int pixels, bool bold);
    const Glyph* GlyphFor(int pixels, bool bold, char32_t cp);
    void ClearAtlas();

    TTF_Font* OpenFont(int pixels) const;

    // The whole font file: SDL_ttf reads its tables from here for as long as a font is open.
    std::string fontBytes_;
    bool ttfStarted_ = false;
    std::map<std::pair<int, bool>, Face> faces_;
    // One open font per style, set to each size as it is needed: every open font holds its own copy of the
    // file's tables, and the screens ask for a dozen sizes.
    TTF_Font* fonts_[2] = {nullptr, nullptr};
    int fontPixels_[2] = {0, 0};
    std::map<std::tuple<int, bool, char32_t>, Glyph> glyphs_;
    std::shared_ptr<engine::Texture> atlas_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

// UTF-8 to code points; malformed bytes become U+FFFD so that bad text still shows something.
std::u32string DecodeUtf8(const std::string& utf8);

}  // namespace quorvel::platform
