// Glyph cache and text layout over SDL2_ttf; the font is a shipped file.
#include "platform/sdl/SdlText.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/ShippedFiles.h"

namespace quorvel::platform {

// Turns UTF-8 strings into positioned glyph quads, rendering glyphs on demand into one shared
// texture page. Open must succeed first: it starts SDL_ttf, finds the font file and creates the
// page. Layout and Measure then decode the text, round the size to whole pixels and ask for each
// glyph; a cache miss sets the style's single font to that size, renders, crops and packs the
// result. The shelf position, the dirty rows and the glyph cache describe the same page, so they
// are reset together when it fills. Glyph pointers last only until that reset.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = byte(i);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte gives the number of bytes that follow it, 0 meaning it cannot start a
        // sequence. For E2 82 AC, E2 >> 4 is 14, so n is 2; the low bits 2, 02 and 2C then join
        // six at a time into 20AC.
        const int n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        char32_t cp = n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut off by the end of the string is refused here, before the loop reads its
        // bytes.
        bool ok = n > 0 && i + size_t(n) < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            if ((byte(i + size_t(k)) >> 6) != 2) ok = false;
            cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so a good character right after a broken sequence is
            // still decoded: E2 followed by 'A' gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(n) + 1;
    }
    return out;
}

SdlText::~SdlText() { Close(); }

TTF_Font* SdlText::OpenFont(int pixels) const {
    SDL_RWops* rw = SDL_RWFromConstMem(fontBytes_.data(), int(fontBytes_.size()));
    return rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
}

bool SdlText::Open(std::string* error) {
    if (IsOpen()) return true;
    // Counted by SDL_ttf: each open text holds the library until it closes, so closing one of two never
    // pulls it from under the other's fonts.
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            *error = TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
    // DejaVu Sans is a little under 1 MiB; the bound only keeps a wrong file from filling memory.
    std::string why;
    auto bytes = engine::ShippedFiles::Read(kFontFile, 16u << 20, &why);
    if (!bytes || bytes->empty()) {
        *error = "no font: " + (bytes ? std::string(kFontFile) + " is empty" : why);
        return false;
    }
    fontBytes_ = std::move(*bytes);
    // The file must open as a font, not merely exist.
    TTF_Font* probe = OpenFont(16);
    if (!probe) {
        *error = std::string("cannot open font ") + kFontFile + ": " + TTF_GetError();
        fontBytes_.clear();
        return false;
    }
    TTF_CloseFont(probe);
    atlas_ = std::make_shared<engine::Texture>();
    atlas_->Name = "glyphs";
    atlas_->KeepPixels = true;  // glyphs are added as text asks for them
    atlas_->AlphaOnly = true;
    atlas_->Width = kAtlasSize;
    atlas_->Height = kFirstAtlasRows;
    ClearAtlas();
    return true;
}

void SdlText::Close() {
    for (int style = 0; style < 2; ++style) {
        if (fonts_[style]) TTF_CloseFont(fonts_[style]);
        fonts_[style] = nullptr;
        fontPixels_[style] = 0;
    }
    faces_.clear();
    glyphs_.clear();
    fontBytes_.clear();
    fontBytes_.shrink_to_fit();
    if (ttfStarted_) TTF_Quit();
    ttfStarted_ = false;
}

void SdlText::ClearAtlas() {
    glyphs_.clear();
    // Coverage only: the renderer samples it as white, so filtering at glyph edges never blends in colour.
    // The pixels hold the rows in use so far (the rest of the page is empty), so that a page with a few lines
    // of glyphs costs a few lines of memory here and in the driver.
    std::fill(atlas_->Pixels.begin(), atlas_->Pixels.end(), 0);
    atlas_->DirtyFrom = 0;  // all of it
    atlas_->DirtyTo = atlas_->Height;
    ++atlas_->Version;
    shelfX_ = shelfY_ = shelfH_ = 0;
}

// Metrics are kept per size and style, so a repeated size needs no font change. Layout holds the
// returned pointer while glyphs are added: map entries do not move, and ClearAtlas leaves this map
// alone.
SdlText::Face* SdlText::FaceFor(int pixels, bool bold) {
    auto key = std::make_pair(pixels, bold);
    auto it = faces_.find(key);
    if (it != faces_.end()) return &it->second;
    TTF_Font* font = FontAt(pixels, bold);
    if (!font) return nullptr;
    Face face;
    face.ascent = TTF_FontAscent(font);
    face.lineSkip = TTF_FontLineSkip(font);
    face.height = TTF_FontHeight(font);
    return &faces_.emplace(key, face).first->second;
}

TTF_Font* SdlText::FontAt(int pixels, bool bold) {
    TTF_Font*& font = fonts_[bold ? 1 : 0];
    int& size = fontPixels_[bold ? 1 : 0];
    if (!font) {
        font = OpenFont(pixels);
        if (!font) return nullptr;
        TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        size = pixels;
    } else if (size != pixels) {
        size = TTF_SetFontSize(font, pixels) == 0 ? pixels : 0;
        if (!size) return nullptr;
    }
    return font;
}

const SdlText::Glyph* SdlText::GlyphFor(int pixels, bool bold, char32_t cp) {
    const auto key = std::make_tuple(pixels, bold, cp);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    TTF_Font* font = FontAt(pixels, bold);
    if (!font) return nullptr;
    if (!TTF_GlyphIsProvided32(font, Uint32(cp))) cp = U'?';
    Glyph g;
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(font, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance) != 0) return nullptr;
    g.advance = advance;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, Uint32(cp), SDL_Color{255, 255, 255, 255});
    if (rendered) {
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (surface) {
            // Crop to the covered pixels: the page holds many more glyphs that way.
            const auto* px = static_cast<const unsigned char*>(surface->pixels);
            int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
            for (int y = 0; y < surface->h; ++y)
                for (int x = 0; x < surface->w; ++x)
                    if (px[y * surface->pitch + x * 4 + 3]) {
                        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                    }
            if (x1 >= x0) {
                const int w = x1 - x0 + 1, h = y1 - y0 + 1;
                if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) {
                    SDL_FreeSurface(surface);
                    return nullptr;
                }
                if (shelfX_ + w + 1 > kAtlasSize) {
                    shelfX_ = 0;
                    shelfY_ += shelfH_ + 1;
                    shelfH_ = 0;
                }
                if (shelfY_ + h + 1 > kAtlasSize) {
                    // The page is full: start again; glyphs still in use come back on demand.
                    ClearAtlas();
                }
                g.x = shelfX_ + 1;
                g.y = shelfY_ + 1;
                // Rows are added in steps as the shelves come down the page, with the row under the glyph
                // (filtering reads it); new rows go to the GPU too, so that nothing there is left undefined.
                int changedFrom = g.y, changedTo = g.y + h;
                const size_t held = atlas_->Pixels.size() / kAtlasSize;
                const size_t rows = std::min<size_t>(kAtlasSize, (size_t(g.y + h + 1) + 63) / 64 * 64);
                if (held < rows) {
                    atlas_->Pixels.resize(rows * kAtlasSize, 0);
                    changedFrom = std::min(changedFrom, int(held));
                    changedTo = std::max(changedTo, int(rows));
                }
                // A taller page, in doublings: the renderer makes its copy anew from the rows held.
                while (atlas_->Height < int(rows)) atlas_->Height = std::min(kAtlasSize, atlas_->Height * 2);
                g.w = w;
                g.h = h;
                g.offsetX = x0;
                g.offsetY = y0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        atlas_->Pixels[size_t(g.y + y) * kAtlasSize + size_t(g.x + x)] =
                            px[(y0 + y) * surface->pitch + (x0 + x) * 4 + 3];
                shelfX_ += w + 1;
                shelfH_ = std::max(shelfH_, h);
                // Only these rows need to go to the GPU again.
                const bool none = atlas_->DirtyTo <= atlas_->DirtyFrom;
                atlas_->DirtyFrom = none ? changedFrom : std::min(atlas_->DirtyFrom, changedFrom);
                atlas_->DirtyTo = none ? changedTo : std::max(atlas_->DirtyTo, changedTo);
                ++atlas_->Version;
            }
            SDL_FreeSurface(surface);
        }
    }
    return &glyphs_.emplace(key, g).first->second;
}

glm::vec2 SdlText::Measure(const std::string& utf8, float pixelSize, bool bold) {
    const int pixels = std::clamp(int(std::lround(pixelSize)), 4, 512);
    Face* face = IsOpen() ? FaceFor(pixels, bold) : nullptr;
    if (!face) return {0, 0};
    int width = 0;
    for (char32_t cp : DecodeUtf8(utf8))
        if (const Glyph* g = GlyphFor(pixels, bold, cp)) width += g->advance;
    return {float(width), float(face->height)};
}

void SdlText::Layout(const std::string& utf8, float pixelSize, bool bold, engine::TextAlign align, glm::vec4 rect,
                     std::vector<GlyphQuad>& out) {
    if (!IsOpen() || utf8.empty() || pixelSize < 1.f) return;
    const int pixels = std::clamp(int(std::lround(pixelSize)), 4, 512);
    Face* face = FaceFor(pixels, bold);
    if (!face) return;
    const std::u32string text = DecodeUtf8(utf8);

    // Break into lines: at '\n', and at the last space before a line would pass the rectangle's width.
    struct Line {
        size_t begin, end;
        int width;
    };
    std::vector<Line> lines;
    size_t begin = 0, lastSpace = std::u32string::npos;
    int width = 0, widthAtSpace = 0;
    const float maxWidth = std::max(rect.z, 1.f);
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastSpace = std::u32string::npos;
            continue;
        }
        const Glyph* g = GlyphFor(pixels, bold, text[i]);
        const int advance = g ? g->advance : 0;
        if (text[i] == U' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        if (width + advance > maxWidth && lastSpace != std::u32string::npos && lastSpace > begin) {
            lines.push_back({begin, lastSpace, widthAtSpace});
            begin = lastSpace + 1;
            width = 0;
            for (size_t k = begin; k < i; ++k)
                if (const Glyph* kg = GlyphFor(pixels, bold, text[k])) width += kg->advance;
            lastSpace = std::u32string::npos;
        }
        width += advance;
    }

    const int a = int(align);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float blockH = float(face->lineSkip) * float(lines.size() - 1) + float(face->height);
    float top = row == 0 ? rect.y + rect.w : row == 1 ? rect.y + (rect.w + blockH) * 0.5f : rect.y + blockH;
    top = std::round(top);
    for (const Line& line : lines) {
        float pen = column == 0 ? rect.x : column == 1 ? rect.x + (rect.z - float(line.width)) * 0.5f
                                                       : rect.x + rect.z - float(line.width);
        pen = std::round(pen);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph* g = GlyphFor(pixels, bold, text[i]);
            if (!g) continue;
            if (g->w > 0) {
                const float x = pen + float(g->offsetX), yTop = top - float(g->offsetY);
                out.push_back({{x, yTop - float(g->h), float(g->w), float(g->h)},
                               {float(g->x), float(g->y), float(g->x + g->w), float(g->y + g->h)}});
            }
            pen += float(g->advance);
        }
        top -= float(face->lineSkip);
    }
}

}  // namespace quorvel::platform
