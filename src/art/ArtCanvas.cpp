// The cairo canvas behind every picture drawn in code, and the conversion to straight-alpha RGBA.
#include "art/ArtCanvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace quorvel::art {

bool Image::WritePng(const std::string& path) const {
    if (Empty()) return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < Height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < Width; ++x) {
            const std::uint8_t* p = At(x, y);
            const unsigned a = p[3];
            auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::UnitSquare() {
    cairo_scale(cr_, width_, height_);
}

Image Canvas::Finish() {
    cairo_surface_flush(surface_);
    Image out(width_, height_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return out;  // stays transparent
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < width_; ++x) {
            // cairo keeps premultiplied ARGB in native byte order; undo the premultiplication.
            const std::uint32_t v = row[x];
            const unsigned a = v >> 24;
            std::uint8_t* p = out.At(x, y);
            p[3] = std::uint8_t(a);
            if (a == 0) {
                p[0] = p[1] = p[2] = 0;
                continue;
            }
            auto un = [a](unsigned c) { return std::uint8_t(std::min(255u, (c * 255 + a / 2) / a)); };
            p[0] = un((v >> 16) & 0xff);
            p[1] = un((v >> 8) & 0xff);
            p[2] = un(v & 0xff);
        }
    }
    return out;
}

void SetColor(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void RegularPolygon(cairo_t* cr, double cx, double cy, double radius, int sides, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        const double t = rotation + 2 * M_PI * i / sides;
        cairo_line_to(cr, cx + radius * std::sin(t), cy - radius * std::cos(t));
    }
    cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double t = rotation + M_PI * i / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::sin(t), cy - r * std::cos(t));
    }
    cairo_close_path(cr);
}

void ColorMarkPath(cairo_t* cr, int touchColor, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    switch (touchColor) {
        case 1:  // blue
            cairo_arc(cr, cx, cy, r * 0.9, 0, 2 * M_PI);
            break;
        case 2:  // pink
            RegularPolygon(cr, cx, cy, r * 1.1, 4, 0);
            break;
        case 3:  // green: lowered a little so it looks centred
            RegularPolygon(cr, cx, cy + r * 0.12, r * 1.12, 3, 0);
            break;
        case 4:  // purple
            RoundedRect(cr, cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6, r * 0.22);
            break;
        default:
            cairo_arc(cr, cx, cy, r * 0.5, 0, 2 * M_PI);
            break;
    }
}

void FillColorMark(cairo_t* cr, int touchColor, double cx, double cy, double r, const Rgba& paint) {
    ColorMarkPath(cr, touchColor, cx, cy, r);
    SetColor(cr, paint);
    cairo_fill(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void FillRadial(cairo_t* cr, double cx, double cy, double radius, const Rgba& centre, const Rgba& edge) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, centre.r, centre.g, centre.b, centre.a);
    cairo_pattern_add_color_stop_rgba(p, 1, edge.r, edge.g, edge.b, edge.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

Image RotateClockwise(const Image& image, int quarterTurns) {
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    Image cur = image;
    for (int t = 0; t < quarterTurns; ++t) {
        Image next(cur.Height, cur.Width);
        for (int y = 0; y < cur.Height; ++y)
            for (int x = 0; x < cur.Width; ++x) {
                // (x, y) moves to (H-1-y, x) when turned a quarter clockwise.
                std::uint8_t* d = next.At(cur.Height - 1 - y, x);
                const std::uint8_t* s = cur.At(x, y);
                std::copy(s, s + 4, d);
            }
        cur = std::move(next);
    }
    return cur;
}

}  // namespace quorvel::art
