// Draws the screens' sprites into one atlas: content/sprites/ui.png and its description ui.json (the
// format engine::SpriteAtlas reads). Everything is drawn from signed distances with 4x4 supersampling,
// so every run writes the same bytes. A sprite is used by name as "sprites/ui/<name>", e.g.
//   { "type": "Image", "sprite": { "asset": "sprites/ui/btn_green" }, "imageType": "Sliced" }
//
// Sprites (size in pixels; 9-slice border as left, bottom, right, top; sizes are canvas units at the
// 1280x720 reference, so a border stays as thick on screen as it is here):
//   panel            96x96   border 32,32,32,32  dark navy panel, light blue rim, radius 24
//   panel_light      96x96   border 32,32,32,32  cream parchment panel, brown rim, radius 24
//   panel_header     96x64   border 32,24,32,24  gold title plate (for a panel's heading), radius 20
//   panel_header_red 96x64   border 32,24,32,24  red title plate (the defeat screen)
//   frame            96x96   border 32,32,32,32  white rim only (tint it), transparent middle, radius 24
//   rounded          64x64   border 24,24,24,24  plain white rounded rectangle (tint it), radius 16
//   card             96x128  border 28,28,28,28  white card with a soft grey rim (tint it), radius 18
//   btn_<c>          96x96   border 32,40,32,32  raised button, colour c in green, blue, red, yellow,
//                                                 purple, grey (grey is the off look), a darker lip below
//   btn_<c>_pressed  96x96   border 32,40,32,32  the same pressed down (lip almost gone, darker)
//   round_<c>        96x96   no border           round button, c in blue, green, red, yellow, grey
//   round_<c>_pressed 96x96  no border           pressed look of the round buttons
//   glyph_<g>        64x64   no border           white icon on transparent, to lay over a button:
//                                                 settings, close, arrow_left, arrow_right, play, pause,
//                                                 music, sound, language, home, lock, quit, video, check
//   coin             64x64   no border           gold coin
//   switch_bg_on     128x64  border 32,32,32,32  green pill track of an on switch
//   switch_bg_off    128x64  border 32,32,32,32  grey pill track of an off switch
//   switch_on        128x64  border 32,32,32,32  white knob at the right end (checkmark while on)
//   switch_off       128x64  border 32,32,32,32  white knob at the left end (checkmark while off)
//   radio_on         64x64   no border           filled round choice mark (language list, on)
//   radio_off        64x64   no border           empty round choice mark (off)
//   bar_frame        64x32   border 16,16,16,16  dark rounded bar track with a light rim
//   bar_fill         64x32   border 14,14,14,14  gold rounded bar fill with a highlight
//   bar_fill_blue    64x32   border 14,14,14,14  blue rounded bar fill
//   dim              8x8     no border           black at 62% alpha, stretched over the match
//   white            8x8     no border           plain white (tint it)
//   glow             128x128 no border           soft white radial glow (tint it)
//   disc             128x128 no border           plain white disc (tint it): a round cooldown wipe
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

struct Color {
    float r, g, b, a;
};
Color Hex(uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
Color Mix(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
Color Shade(Color c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f),
            c.a};
}

// A straight-alpha RGBA picture with y growing downwards (as the PNG is written).
struct Canvas {
    int w, h;
    std::vector<Color> px;
    Canvas(int width, int height)
        : w(width), h(height), px(static_cast<size_t>(width * height), {0, 0, 0, 0}) {}

    // Paints `color(x, y)` over the picture where the shape's signed distance (pixels, negative inside)
    // says, antialiased by 4x4 supersampling.
    void Paint(const std::function<float(float, float)>& sdf,
               const std::function<Color(float, float)>& color) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float cover = 0.0f;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (sdf(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f) <= 0.0f)
                            cover += 1.0f / 16.0f;
                if (cover <= 0.0f) continue;
                Color src = color(x + 0.5f, y + 0.5f);
                src.a *= cover;
                Color& dst = px[static_cast<size_t>(y * w + x)];
                const float a = src.a + dst.a * (1.0f - src.a);
                if (a <= 0.0f) continue;
                auto blend = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / a; };
                dst = {blend(src.r, dst.r), blend(src.g, dst.g), blend(src.b, dst.b), a};
            }
    }
    void Paint(const std::function<float(float, float)>& sdf, Color c) {
        Paint(sdf, [c](float, float) { return c; });
    }
};

using Sdf = std::function<float(float, float)>;

Sdf RoundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const float qx = std::abs(x - cx) - ((x1 - x0) / 2 - r), qy = std::abs(y - cy) - ((y1 - y0) / 2 - r);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}
Sdf Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
// A stroke from a to b of half-width r with round ends.
Sdf Capsule(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(px - dx * t, py - dy * t) - r;
    };
}
// A convex polygon given clockwise in picture coordinates (y down), its corners rounded by r.
Sdf Polygon(std::vector<std::array<float, 2>> pts, float r = 0.0f) {
    return [pts, r](float x, float y) {
        float inside = -1e9f, outside = 1e9f;
        bool in = true;
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto a = pts[i], b = pts[(i + 1) % pts.size()];
            const float ex = b[0] - a[0], ey = b[1] - a[1];
            const float len = std::hypot(ex, ey);
            // outward normal of a clockwise polygon (as seen on screen, y down)
            const float nx = ey / len, ny = -ex / len;
            const float side = (x - a[0]) * nx + (y - a[1]) * ny;
            if (side > 0) in = false;
            inside = std::max(inside, side);
            const float t = std::clamp(((x - a[0]) * ex + (y - a[1]) * ey) / (len * len), 0.0f, 1.0f);
            outside = std::min(outside, std::hypot(x - a[0] - ex * t, y - a[1] - ey * t));
        }
        return (in ? inside : outside) - r;
    };
}
Sdf Union(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Ring(float cx, float cy, float r, float width) {
    return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - width / 2; };
}
Sdf Inset(Sdf a, float by) {
    return [=](float x, float y) { return a(x, y) + by; };
}

// A vertical gradient from `top` to `bottom` between rows y0 and y1.
std::function<Color(float, float)> Vertical(Color top, Color bottom, float y0, float y1) {
    return [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

struct Sprite {
    std::string name;
    Canvas image;
    std::array<int, 4> border; // left, bottom, right, top
};

std::vector<Sprite> sprites;
void Add(std::string name, Canvas image, std::array<int, 4> border = {0, 0, 0, 0}) {
    sprites.push_back({std::move(name), std::move(image), border});
}

void Panel(const char* name, Color fill, Color rim, Color top) {
    Canvas c(96, 96);
    c.Paint(RoundRect(0, 2, 96, 96, 24), Hex(0x000000, 0.35f)); // soft drop shadow
    c.Paint(RoundRect(0, 0, 96, 93, 24), rim);
    c.Paint(RoundRect(4, 4, 92, 89, 20), Vertical(top, fill, 4, 40));
    Add(name, std::move(c), {32, 32, 32, 32});
}

void Buttons(const char* colour, Color base) {
    for (const bool pressed : {false, true}) {
        Canvas c(96, 96);
        const float lip = pressed ? 2.0f : 8.0f, top = pressed ? 6.0f : 0.0f;
        const Color body = pressed ? Shade(base, 0.86f) : base;
        c.Paint(RoundRect(0, top + 2, 96, 96, 24), Hex(0x000000, 0.30f));
        c.Paint(RoundRect(0, top, 96, 94, 24), Shade(base, 0.62f)); // the lip below
        c.Paint(RoundRect(0, top, 96, 94 - lip, 24), Shade(body, 0.80f));
        c.Paint(RoundRect(3, top + 3, 93, 91 - lip, 21),
                Vertical(Shade(body, 1.18f), body, top + 3, top + 50));
        c.Paint(RoundRect(12, top + 7, 84, top + 22, 7), Hex(0xffffff, pressed ? 0.10f : 0.22f)); // shine
        Add(std::string("btn_") + colour + (pressed ? "_pressed" : ""), std::move(c), {32, 40, 32, 32});
    }
}

void RoundButtons(const char* colour, Color base) {
    for (const bool pressed : {false, true}) {
        Canvas c(96, 96);
        const float drop = pressed ? 2.0f : 6.0f, shift = pressed ? 4.0f : 0.0f;
        const Color body = pressed ? Shade(base, 0.86f) : base;
        c.Paint(Circle(48, 48 + 2, 46), Hex(0x000000, 0.30f));
        c.Paint(Circle(48, 46 + shift * 0.5f + drop * 0.5f, 44), Shade(base, 0.62f));
        c.Paint(Circle(48, 46 + shift * 0.5f - drop * 0.5f + 1, 44), Shade(body, 0.80f));
        c.Paint(Circle(48, 46 + shift * 0.5f - drop * 0.5f + 1, 40),
                Vertical(Shade(body, 1.2f), body, 8, 60));
        Add(std::string("round_") + colour + (pressed ? "_pressed" : ""), std::move(c));
    }
}

const Color kWhite = Hex(0xffffff);

void Glyph(const char* name, Sdf shape) {
    Canvas c(64, 64);
    c.Paint(Inset(shape, -2.0f), Hex(0x000000, 0.25f)); // a thin dark edge keeps it readable on light art
    c.Paint(shape, kWhite);
    Add(std::string("glyph_") + name, std::move(c));
}

void Glyphs() {
    // Gear: a disc with eight teeth and a hole.
    {
        Sdf gear = Circle(32, 32, 17);
        for (int i = 0; i < 8; ++i) {
            const float a = i * 3.14159265f / 4.0f;
            const float ca = std::cos(a), sa = std::sin(a);
            gear = Union(gear, Capsule(32 + ca * 14, 32 + sa * 14, 32 + ca * 23, 32 + sa * 23, 5.0f));
        }
        Glyph("settings", Subtract(gear, Circle(32, 32, 8)));
    }
    Glyph("close", Union(Capsule(18, 18, 46, 46, 5.5f), Capsule(46, 18, 18, 46, 5.5f)));
    Glyph("arrow_left", Union(Capsule(40, 14, 22, 32, 6), Capsule(22, 32, 40, 50, 6)));
    Glyph("arrow_right", Union(Capsule(24, 14, 42, 32, 6), Capsule(42, 32, 24, 50, 6)));
    Glyph("play", Polygon({{{22, 14}, {50, 32}, {22, 50}}}, 3.0f));
    Glyph("pause", Union(RoundRect(17, 14, 28, 50, 3), RoundRect(36, 14, 47, 50, 3)));
    Glyph("music", Union(Union(Circle(22, 46, 8), Circle(44, 42, 8)),
                         Union(Union(RoundRect(26, 14, 31, 46, 1.5f), RoundRect(48, 10, 53, 42, 1.5f)),
                               Polygon({{{26, 14}, {53, 8}, {53, 16}, {26, 22}}}))));
    Glyph("sound",
          Union(Union(RoundRect(10, 24, 22, 40, 2), Polygon({{{18, 24}, {34, 12}, {34, 52}, {18, 40}}}, 1)),
                Union(Subtract(Ring(34, 32, 12, 4.5f), RoundRect(0, 0, 38, 64, 0)),
                      Subtract(Ring(34, 32, 21, 4.5f), RoundRect(0, 0, 40, 64, 0)))));
    Glyph("language",
          Union(Union(Ring(32, 32, 21, 4.5f), Capsule(11, 32, 53, 32, 2.2f)),
                Union(Capsule(32, 11, 32, 53, 2.2f), [](float x, float y) { // the meridian ellipse
                    const float dx = (x - 32) / 10.0f, dy = (y - 32) / 21.0f;
                    return std::abs(std::sqrt(dx * dx + dy * dy) - 1.0f) * 10.0f - 2.2f;
                })));
    Glyph("home", Union(Polygon({{{32, 10}, {54, 30}, {10, 30}}}, 2.0f),
                        Subtract(RoundRect(16, 28, 48, 54, 2), RoundRect(27, 38, 37, 56, 1))));
    Glyph("lock",
          Union(RoundRect(14, 28, 50, 54, 5), Subtract(Ring(32, 26, 11, 6), RoundRect(0, 26, 64, 64, 0))));
    Glyph("quit", Union(Subtract(Ring(32, 34, 18, 6), Polygon({{{32, 34}, {50, 6}, {14, 6}}})),
                        Capsule(32, 10, 32, 32, 3.5f)));
    Glyph("video", Union(RoundRect(8, 18, 42, 46, 5), Polygon({{{40, 32}, {56, 20}, {56, 44}}}, 1.5f)));
    Glyph("check", Union(Capsule(14, 33, 27, 46, 5.5f), Capsule(27, 46, 50, 19, 5.5f)));
}

void Switches() {
    for (const bool on : {true, false}) {
        Canvas c(128, 64);
        const Color track = on ? Hex(0x3fbf5a) : Hex(0x7b8294);
        c.Paint(RoundRect(0, 0, 128, 64, 32), Shade(track, 0.7f));
        c.Paint(RoundRect(3, 3, 125, 61, 29), Vertical(Shade(track, 0.85f), Shade(track, 1.1f), 3, 61));
        Add(on ? "switch_bg_on" : "switch_bg_off", std::move(c), {32, 32, 32, 32});
    }
    for (const bool on : {true, false}) {
        Canvas c(128, 64);
        const float cx = on ? 96.0f : 32.0f;
        c.Paint(Circle(cx, 34, 26), Hex(0x000000, 0.25f));
        c.Paint(Circle(cx, 32, 26), Vertical(Hex(0xffffff), Hex(0xdfe4ec), 6, 58));
        Add(on ? "switch_on" : "switch_off", std::move(c), {32, 32, 32, 32});
    }
    for (const bool on : {true, false}) {
        Canvas c(64, 64);
        c.Paint(Ring(32, 32, 24, 6), Hex(0xffffff));
        if (on) c.Paint(Circle(32, 32, 14), Hex(0xffd54a));
        Add(on ? "radio_on" : "radio_off", std::move(c));
    }
}

void Bars() {
    {
        Canvas c(64, 32);
        c.Paint(RoundRect(0, 0, 64, 32, 16), Hex(0xc8d6ea));
        c.Paint(RoundRect(3, 3, 61, 29, 13), Hex(0x1a2236));
        Add("bar_frame", std::move(c), {16, 16, 16, 16});
    }
    for (const bool blue : {false, true}) {
        Canvas c(64, 32);
        const Color base = blue ? Hex(0x3d8bf0) : Hex(0xf5b82e);
        c.Paint(RoundRect(3, 3, 61, 29, 13), Vertical(Shade(base, 1.25f), Shade(base, 0.85f), 3, 29));
        c.Paint(RoundRect(10, 6, 54, 12, 3), Hex(0xffffff, 0.35f));
        Add(blue ? "bar_fill_blue" : "bar_fill", std::move(c), {14, 14, 14, 14});
    }
}

void Plain() {
    Canvas dim(8, 8);
    dim.Paint([](float, float) { return -1.0f; }, Hex(0x000000, 0.62f));
    Add("dim", std::move(dim));
    Canvas white(8, 8);
    white.Paint([](float, float) { return -1.0f; }, kWhite);
    Add("white", std::move(white));
    Canvas glow(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64) / 64.0f;
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            glow.px[static_cast<size_t>(y * 128 + x)] = {1, 1, 1, a * a};
        }
    Add("glow", std::move(glow));
    Canvas disc(128, 128);
    disc.Paint(Circle(64, 64, 63), kWhite);
    Add("disc", std::move(disc));
    Canvas coin(64, 64);
    coin.Paint(Circle(32, 33, 28), Hex(0xa86b12));
    coin.Paint(Circle(32, 31, 28), Hex(0xf2b632));
    coin.Paint(Ring(32, 31, 20, 3), Hex(0xffe08a));
    coin.Paint(RoundRect(28, 19, 36, 43, 3), Hex(0xffe08a));
    Add("coin", std::move(coin));
    Canvas rounded(64, 64);
    rounded.Paint(RoundRect(0, 0, 64, 64, 16), kWhite);
    Add("rounded", std::move(rounded), {24, 24, 24, 24});
    Canvas frame(96, 96);
    frame.Paint(Subtract(RoundRect(0, 0, 96, 96, 24), RoundRect(6, 6, 90, 90, 18)), kWhite);
    Add("frame", std::move(frame), {32, 32, 32, 32});
    Canvas card(96, 128);
    card.Paint(RoundRect(0, 2, 96, 128, 18), Hex(0x000000, 0.3f));
    card.Paint(RoundRect(0, 0, 96, 125, 18), Hex(0xb9c2d0));
    card.Paint(RoundRect(3, 3, 93, 122, 15), kWhite);
    Add("card", std::move(card), {28, 28, 28, 28});
    for (const bool red : {false, true}) {
        Canvas header(96, 64);
        header.Paint(RoundRect(0, 2, 96, 64, 20), Hex(0x000000, 0.3f));
        header.Paint(RoundRect(0, 0, 96, 61, 20), red ? Hex(0x7a1f16) : Hex(0x9a6412));
        header.Paint(RoundRect(3, 3, 93, 58, 17), red ? Vertical(Hex(0xf57a5e), Hex(0xc9392a), 3, 58)
                                                      : Vertical(Hex(0xffd36b), Hex(0xe99a1c), 3, 58));
        Add(red ? "panel_header_red" : "panel_header", std::move(header), {32, 24, 32, 24});
    }
}

// Shelf packing with two pixels of clear space around each sprite.
struct Placed {
    int x, y;
};

bool Write(const std::filesystem::path& dir) {
    constexpr int kSize = 1024, kPad = 2;
    std::vector<size_t> order(sprites.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [](size_t a, size_t b) { return sprites[a].image.h > sprites[b].image.h; });
    std::vector<Placed> at(sprites.size());
    int x = kPad, y = kPad, shelf = 0;
    for (size_t i : order) {
        const Canvas& c = sprites[i].image;
        if (x + c.w + kPad > kSize) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        at[i] = {x, y};
        x += c.w + kPad;
        shelf = std::max(shelf, c.h);
    }
    if (y + shelf + kPad > kSize) {
        std::fprintf(stderr, "ui_gen: the sprites do not fit a %dx%d atlas\n", kSize, kSize);
        return false;
    }
    const int height = y + shelf + kPad;
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize * height * 4), 0);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Canvas& c = sprites[i].image;
        for (int py = 0; py < c.h; ++py)
            for (int px = 0; px < c.w; ++px) {
                const Color& p = c.px[static_cast<size_t>(py * c.w + px)];
                uint8_t* out = &rgba[static_cast<size_t>(((at[i].y + py) * kSize + at[i].x + px) * 4)];
                const float v[4] = {p.r, p.g, p.b, p.a};
                for (int k = 0; k < 4; ++k)
                    out[k] = static_cast<uint8_t>(std::lround(std::clamp(v[k], 0.0f, 1.0f) * 255.0f));
            }
    }
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "ui.png").string();
    if (!stbi_write_png(png.c_str(), kSize, height, 4, rgba.data(), kSize * 4)) {
        std::fprintf(stderr, "ui_gen: cannot write %s\n", png.c_str());
        return false;
    }
    std::string json = "{\n  \"texture\": \"ui.png\",\n  \"sprites\": {\n";
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        char line[256];
        std::snprintf(line, sizeof line,
                      "    \"%s\": {\"rect\": [%d, %d, %d, %d], \"border\": [%d, %d, %d, %d]}%s\n",
                      s.name.c_str(), at[i].x, at[i].y, s.image.w, s.image.h, s.border[0], s.border[1],
                      s.border[2], s.border[3], i + 1 < sprites.size() ? "," : "");
        json += line;
    }
    json += "  }\n}\n";
    std::ofstream out(dir / "ui.json", std::ios::binary);
    out << json;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ui_gen <content/sprites folder>\n");
        return 2;
    }
    Panel("panel", Hex(0x1d2740), Hex(0x8fb3e0), Hex(0x2c3b5e));
    Panel("panel_light", Hex(0xf1e6cc), Hex(0x8a6a3a), Hex(0xfbf4e2));
    Buttons("green", Hex(0x45b653));
    Buttons("blue", Hex(0x3a86e0));
    Buttons("red", Hex(0xe0523f));
    Buttons("yellow", Hex(0xf3b62b));
    Buttons("purple", Hex(0x8c5ad8));
    Buttons("grey", Hex(0x8a909c));
    RoundButtons("blue", Hex(0x3a86e0));
    RoundButtons("green", Hex(0x45b653));
    RoundButtons("red", Hex(0xe0523f));
    RoundButtons("yellow", Hex(0xf3b62b));
    RoundButtons("grey", Hex(0x8a909c));
    Glyphs();
    Switches();
    Bars();
    Plain();
    return Write(argv[1]) ? 0 : 1;
}
