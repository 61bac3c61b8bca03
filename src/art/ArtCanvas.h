// Pictures drawn in code: the RGBA image type, the game's palette and a cairo canvas to draw them with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace quorvel::art {

// A colour with components in 0..1, straight (not premultiplied) alpha.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Mixes toward other by t (0 = this colour, 1 = other).
    Rgba Mix(const Rgba& other, float t) const;
    Rgba Darker(float amount) const { return Mix({0, 0, 0, a}, amount); }
    Rgba Lighter(float amount) const { return Mix({1, 1, 1, a}, amount); }
};

// An 8-bit RGBA picture, straight alpha, rows stored from the top row down.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;  // Width * Height * 4 bytes

    Image() = default;
    Image(int width, int height);
    bool Empty() const { return Width <= 0 || Height <= 0; }
    const std::uint8_t* At(int x, int y) const { return &Pixels[(std::size_t(y) * Width + x) * 4]; }
    std::uint8_t* At(int x, int y) { return &Pixels[(std::size_t(y) * Width + x) * 4]; }
    Rgba ColorAt(int x, int y) const;
    // Writes the picture as a PNG file (for looking at the art, and screenshots in tests).
    bool WritePng(const std::string& path) const;
};

// The game's colours. The four token colours share one hue family with the ambient light's gradient keys.
namespace palette {
inline constexpr Rgba blue{98 / 255.f, 154 / 255.f, 243 / 255.f};
inline constexpr Rgba pink{247 / 255.f, 85 / 255.f, 194 / 255.f};
inline constexpr Rgba green{84 / 255.f, 244 / 255.f, 179 / 255.f};
inline constexpr Rgba purple{152 / 255.f, 99 / 255.f, 244 / 255.f};
inline constexpr Rgba neutral{0.78f, 0.80f, 0.86f};  // the colourless tiles
inline constexpr Rgba unlit{0.16f, 0.17f, 0.24f};    // a dark tile face
inline constexpr Rgba floor{0.26f, 0.28f, 0.38f};
inline constexpr Rgba wall{0.11f, 0.12f, 0.18f};
inline constexpr Rgba gold{1.0f, 0.80f, 0.25f};
inline constexpr Rgba highlight{0.0f, 0.6901961f, 1.0f};  // the touch counter when the puzzle is solved
inline constexpr Rgba white{1, 1, 1};
inline constexpr Rgba ink{0.08f, 0.08f, 0.12f};
inline constexpr Rgba danger{0.95f, 0.30f, 0.32f};
}  // namespace palette

// Token colour by its number (off 0, blue 1, pink 2, green 3, purple 4); off gives the neutral grey.
Rgba ColorOf(int touchColor);
// "Blue", "Pink", "Green", "Purple" for 1..4; "" otherwise.
const char* ColorTitle(int touchColor);

// A cairo drawing surface of a fixed size; Finish() hands the drawing back as an Image.
// Units are pixels; UnitSquare() rescales so that the picture spans 0..1 on both axes.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() { return cr_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void UnitSquare();
    Image Finish();

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Small drawing helpers over a cairo context.
void SetColor(cairo_t* cr, const Rgba& c);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void RegularPolygon(cairo_t* cr, double cx, double cy, double radius, int sides, double rotation);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
// Fills the current path with a vertical gradient from top to bottom colour and clears the path.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
// Fills the current path with a radial gradient (centre colour to edge colour) and clears the path.
void FillRadial(cairo_t* cr, double cx, double cy, double radius, const Rgba& centre, const Rgba& edge);

// The shape that stands for a token colour, so colours differ by more than hue: blue a circle, pink a
// diamond, green a triangle, purple a square. Adds the shape (radius r around cx, cy) to the path.
void ColorMarkPath(cairo_t* cr, int touchColor, double cx, double cy, double r);
// Fills the colour's mark in the given paint.
void FillColorMark(cairo_t* cr, int touchColor, double cx, double cy, double r, const Rgba& paint);

// Rotates an image by quarter turns clockwise (used to derive the four arrow directions from one drawing).
Image RotateClockwise(const Image& image, int quarterTurns);

}  // namespace quorvel::art
