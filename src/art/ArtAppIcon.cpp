// The icon reuses the token's body and face pictures, so it changes with them.
#include "art/ArtAppIcon.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "art/ArtFaces.h"

namespace quorvel::art {
namespace {

// Paints a straight-alpha picture into the unit square at (x, y) with side size.
void PaintImage(cairo_t* cr, const Image& image, double x, double y, double size) {
    if (image.Empty()) return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.Width, image.Height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int row = 0; row < image.Height; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + std::size_t(row) * stride);
        for (int col = 0; col < image.Width; ++col) {
            const std::uint8_t* p = image.At(col, row);
            const unsigned a = p[3];
            auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
            out[col] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size / image.Width, size / image.Height);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

// The 3 x 3 board of lit touch tiles round the token's cell, cells of `cell` (unit square).
void PaintCells(cairo_t* cr, double cell) {
    const double gap = cell * 0.0926, origin = 0.5 - 1.5 * cell - gap;
        // The lit touch tiles round the token, one per colour, each with its shape mark.
        const int lit[3][3] = {{1, 0, 2}, {0, -1, 0}, {3, 0, 4}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const double x = origin + c * (cell + gap), y = origin + r * (cell + gap);
                RoundedRect(cr, x, y, cell, cell, cell * 0.18);
                const int colour = lit[r][c];
                SetColor(cr, colour > 0 ? ColorOf(colour).Darker(0.15f) : palette::floor);
                cairo_fill(cr);
                if (colour > 0) FillColorMark(cr, colour, x + cell / 2, y + cell / 2, cell * 0.2, palette::white.WithAlpha(0.8f));
            }
}

// The token with its first face, side wide in the middle of the unit square, drawn at the icon's own size so
// its edge stays sharp.
void PaintToken(cairo_t* cr, int pixels, double side) {
    const int tokenPixels = std::max(16, int(std::lround(pixels * side)));
    const Atlas bodies = BuildPlayerAtlas(tokenPixels);
    const Atlas faces = BuildFaceAtlas(tokenPixels);
    PaintImage(cr, bodies.Extract("playerBlue"), 0.5 - side / 2, 0.5 - side / 2, side);
    PaintImage(cr, faces.Extract("face0"), 0.5 - side / 2, 0.5 - side / 2, side);
}

}  // namespace

const std::vector<int>& AppIconSizes() {
    static const std::vector<int> sizes{16, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

Image BuildAppIcon(int pixels) {
    pixels = std::max(pixels, 8);
    Canvas canvas(pixels, pixels);
    cairo_t* cr = canvas.Cr();
    canvas.UnitSquare();

    // The board: wall-coloured rounded square with a 3 x 3 grid of floor cells.
    RoundedRect(cr, 0.02, 0.02, 0.96, 0.96, 0.2);
    FillVertical(cr, 0.02, 0.98, palette::wall.Lighter(0.08f), palette::wall.Darker(0.2f));
    // Small icons keep only the token: cells of a pixel or two read as noise.
    const bool cells = pixels >= 32;
    if (cells) PaintCells(cr, 0.27);
    PaintToken(cr, pixels, cells ? 0.36 : 0.8);
    return canvas.Finish();
}

Image BuildAdaptiveIconBackground(int pixels) {
    pixels = std::max(pixels, 8);
    Canvas canvas(pixels, pixels);
    cairo_t* cr = canvas.Cr();
    canvas.UnitSquare();
    // To every edge: the launcher's mask decides the outline.
    cairo_rectangle(cr, 0, 0, 1, 1);
    FillVertical(cr, 0, 1, palette::wall.Lighter(0.08f), palette::wall.Darker(0.2f));
    // The cells as on the desktop icon, within the 72 dp a mask always shows.
    PaintCells(cr, 0.27 * 66.0 / 108.0 * 1.1);
    return canvas.Finish();
}

Image BuildAdaptiveIconForeground(int pixels) {
    pixels = std::max(pixels, 8);
    Canvas canvas(pixels, pixels);
    canvas.UnitSquare();
    PaintToken(canvas.Cr(), pixels, 0.36 * 66.0 / 108.0 * 1.1);
    return canvas.Finish();
}

}  // namespace quorvel::art
