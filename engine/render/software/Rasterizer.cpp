#include "engine/render/software/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

// A pixel loop compiled twice, for AVX2 and for any x86-64, the copy chosen when the program loads.
// (ThreadSanitizer would instrument the copy chooser, which runs before it has started.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define QUILL_AVX2_CLONE __attribute__((target_clones("avx2", "default")))
#else
#define QUILL_AVX2_CLONE
#endif

namespace Engine {
namespace {

// x / 255, rounded, in both 16-bit lanes of a word at once; each lane at most 255 * 255.
uint32_t Div255Lanes(uint32_t x) {
    x += 0x00800080;
    return (x + (x >> 8 & 0x00FF00FF)) >> 8 & 0x00FF00FF;
}

uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Every channel of a premultiplied pixel times m / 255.
uint32_t Scale(uint32_t p, uint32_t m) {
    return Div255Lanes((p & 0x00FF00FF) * m) | Div255Lanes((p >> 8 & 0x00FF00FF) * m) << 8;
}

// A premultiplied source over an opaque pixel.
uint32_t Over(uint32_t source, uint32_t under) { return source + Scale(under, 255 - (source >> 24)); }

uint32_t Premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return a << 24 | Div255(r * a) << 16 | Div255(g * a) << 8 | Div255(b * a);
}

// ColourOnWhite: a colour over an image that is white but for its alpha, as glyphs are.
enum class TintKind { None, Alpha, Colour, ColourOnWhite };

// What a texel becomes under one vertex colour.
class Tint {
public:
    Tint(uint32_t r, uint32_t g, uint32_t b, uint32_t a, bool whiteImage = false)
        : kind(r == 255 && g == 255 && b == 255 ? (a == 255 ? TintKind::None : TintKind::Alpha)
               : whiteImage                     ? TintKind::ColourOnWhite
                                                : TintKind::Colour),
          _r(Div255(r * a)), _g(Div255(g * a)), _b(Div255(b * a)), _a(a) {}

    template <TintKind Kind>
    uint32_t Apply(uint32_t texel) const {
        if constexpr (Kind == TintKind::None) return texel;
        if constexpr (Kind == TintKind::Alpha) return Scale(texel, _a);
        // Every channel of a white texel is its alpha: the colour scaled by it, two lanes at once.
        if constexpr (Kind == TintKind::ColourOnWhite) return Scale(_a << 24 | _r << 16 | _g << 8 | _b, texel >> 24);
        return Div255((texel >> 24) * _a) << 24 | Div255((texel >> 16 & 0xFF) * _r) << 16 |
               Div255((texel >> 8 & 0xFF) * _g) << 8 | Div255((texel & 0xFF) * _b);
    }

    uint32_t operator()(uint32_t texel) const {
        switch (kind) {
            case TintKind::None:
                return Apply<TintKind::None>(texel);
            case TintKind::Alpha:
                return Apply<TintKind::Alpha>(texel);
            default:
                return Apply<TintKind::Colour>(texel);
        }
    }

    const TintKind kind;

private:
    uint32_t _r, _g, _b, _a;  // the colour premultiplied, and its alpha
};

// Spans are short (a dozen pixels is typical): four pixels a store, the last four overlapping
// what is already written, beats both memset-like fills and a plain loop's scalar tail.
void Fill(uint32_t* begin, uint32_t* end, uint32_t colour) {
    const ptrdiff_t count = end - begin;
    if (count < 4) {
        for (uint32_t* p = begin; p < end; ++p) *p = colour;
        return;
    }
    const uint32_t four[4] = {colour, colour, colour, colour};
    uint32_t* last = end - 4;
    for (uint32_t* p = begin; p < last; p += 4) std::memcpy(p, four, sizeof four);
    std::memcpy(last, four, sizeof four);
}

// Row y of the frame, cleared first if nothing has been drawn on it yet; a span about to cover
// the whole row with opaque colour makes the clear unnecessary.
uint32_t* Row(const RasterTarget& target, int y, bool coversRow = false) {
    uint32_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.width;
    if (target.rowsDrawn && !target.rowsDrawn[y]) {
        if (!coversRow) Fill(row, row + target.width, target.clearColour);
        target.rowsDrawn[y] = 1;
    }
    return row;
}

// Writes x0..x1 of row y from a source that yields one premultiplied pixel per call, left to right.
template <class Source>
void BlendSpan(const RasterTarget& target, int y, int x0, int x1, Source& source) {
    uint32_t* __restrict row = Row(target, y);
    if (!target.coverage) {
        for (int x = x0; x < x1; ++x) row[x] = Over(source(), row[x]);
        return;
    }
    const uint8_t* covered = target.coverage + static_cast<ptrdiff_t>(y) * target.width;
    for (int x = x0; x < x1; ++x) {
        uint32_t s = source();
        if (covered[x] == target.visibleWhere) row[x] = Over(s, row[x]);
    }
}

// One translucent colour over a run of pixels. Byte by byte in 16-bit arithmetic the compiler
// vectorizes the loop with 16-bit multiplies, nearly twice as fast as two lanes in a 32-bit word;
// an AVX2 copy, chosen when the program loads, doubles the width again.
QUILL_AVX2_CLONE
void BlendConstant(uint32_t* begin, uint32_t* end, uint32_t colour) {
    const auto inverse = static_cast<uint16_t>(255 - (colour >> 24));
    uint8_t source[4];  // in memory order, as the pixels' bytes are
    std::memcpy(source, &colour, sizeof source);
    auto* __restrict bytes = reinterpret_cast<uint8_t*>(begin);
    const ptrdiff_t count = end - begin;
    for (ptrdiff_t i = 0; i < count; ++i) {
        uint8_t* pixel = bytes + 4 * i;
        for (int c = 0; c < 4; ++c) {
            auto x = static_cast<uint16_t>(pixel[c] * inverse + 128);
            pixel[c] = static_cast<uint8_t>(source[c] + ((x + (x >> 8)) >> 8));
        }
    }
}

void ConstantSpan(const RasterTarget& target, int y, int x0, int x1, uint32_t colour) {
    if (!target.coverage) {
        const bool opaque = colour >> 24 == 255;
        uint32_t* begin = Row(target, y, opaque && x0 == 0 && x1 == target.width) + x0;
        uint32_t* end = begin + (x1 - x0);
        if (opaque) {
            Fill(begin, end, colour);
            return;
        }
        BlendConstant(begin, end, colour);
        return;
    }
    auto source = [colour] { return colour; };
    BlendSpan(target, y, x0, x1, source);
}

// An attribute that varies linearly across a triangle.
struct Plane {
    float at0 = 0, dx = 0, dy = 0;  // the value at vertex 0 and its steps
    float x0 = 0, y0 = 0;

    float At(float x, float y) const { return at0 + dx * (x - x0) + dy * (y - y0); }
};

constexpr int64_t kSub = kSubPixels;
constexpr float kGuard = 1 << 24;  // pixels; farther vertices are pulled in to keep the integers in range

constexpr int64_t kSmallTriangle = 64;  // pixels of the bounding box

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

// a / b rounded down, for b > 0, and what remains (0 <= remainder < b): a times 1 / b in doubles,
// put right in integers. Edges are set up by the thousand a frame, and a 64-bit integer division
// costs several times a double one.
struct Quotient {
    int64_t whole, remainder;
};

Quotient Divide(int64_t a, int64_t b, double reciprocal) {
    auto whole = static_cast<int64_t>(static_cast<double>(a) * reciprocal);
    int64_t remainder = a - whole * b;
    while (remainder < 0) --whole, remainder += b;
    while (remainder >= b) ++whole, remainder -= b;
    return {whole, remainder};
}

// Rounded to the nearest sub-pixel, half away from zero (one conversion, no call to a rounding function).
int64_t ToSub(float pixels) {
    float sub = std::clamp(pixels, -kGuard, kGuard) * kSub;
    return static_cast<int64_t>(sub + std::copysign(0.5f, sub));
}

// The first row whose centre is at or below y (sub-pixels).
int64_t RowAt(int64_t y) { return -FloorDiv(kSub / 2 - y, kSub); }

// The first pixel whose centre is at or right of an edge, row after row: the ceiling of the edge's
// x at the row centre less half a pixel, kept as an exact fraction so that every triangle sharing
// the edge finds the same pixels.
class EdgeWalk {
public:
    EdgeWalk(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t row) {
        int64_t dx = x1 - x0, dy = y1 - y0;
        _denominator = kSub * dy;
        int64_t numerator = (x0 - kSub / 2) * dy + (row * kSub + kSub / 2 - y0) * dx;
        const double reciprocal = 1.0 / static_cast<double>(_denominator);
        auto [whole, part] = Divide(numerator, _denominator, reciprocal);
        auto [stepWhole, stepPart] = Divide(dx * kSub, _denominator, reciprocal);
        _whole = whole, _part = part, _stepWhole = stepWhole, _stepPart = stepPart;
    }

    int64_t X() const { return _whole + (_part > 0); }

    void Step() {
        _part += _stepPart;
        const bool carry = _part >= _denominator;
        _whole += _stepWhole + carry;
        _part -= carry ? _denominator : 0;
    }

private:
    int64_t _denominator, _whole, _part, _stepWhole, _stepPart;
};

// Vertices sorted from the top, and what the walk and the planes need of them.
struct Triangle {
    const DrawVertex* v[3];
    int64_t x[3], y[3];  // sub-pixels
    int64_t cross = 0;   // twice the signed area; negative when the middle vertex is left of the long edge

    Triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) : v{&a, &b, &c} {
        for (const DrawVertex* p : v)
            if (!std::isfinite(p->x) || !std::isfinite(p->y)) return;
        for (int i = 0; i < 3; ++i) x[i] = ToSub(v[i]->x), y[i] = ToSub(v[i]->y);
        auto order = [&](int i, int j) {
            if (y[j] >= y[i]) return;
            std::swap(v[i], v[j]), std::swap(x[i], x[j]), std::swap(y[i], y[j]);
        };
        order(0, 1), order(1, 2), order(0, 1);
        cross = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    }

    bool Drawable() const { return cross != 0; }

    // Planes work on the positions the edges use, so attributes follow the pixels drawn.
    template <class Attribute>
    Plane PlaneOf(Attribute attribute) const {
        constexpr float kPixel = 1.0f / kSub;
        float a0 = attribute(*v[0]), d1 = attribute(*v[1]) - a0, d2 = attribute(*v[2]) - a0;
        auto pixels = [&](int64_t sub) { return static_cast<float>(sub) * kPixel; };
        float dx1 = pixels(x[1] - x[0]), dy1 = pixels(y[1] - y[0]), dx2 = pixels(x[2] - x[0]), dy2 = pixels(y[2] - y[0]);
        float area = static_cast<float>(cross) * kPixel * kPixel;
        return {a0, (d1 * dy2 - d2 * dy1) / area, (d2 * dx1 - d1 * dx2) / area, pixels(x[0]), pixels(y[0])};
    }

    // Calls span(y, x0, x1) for every row's run of covered pixels inside the clip.
    template <class Span>
    void Walk(const PixelRect& clip, Span&& span) const {
        const int64_t left = clip.x, right = clip.x + clip.width;
        const int64_t firstColumn = std::clamp<int64_t>(RowAt(std::min({x[0], x[1], x[2]})), left, right);
        const int64_t endColumn = std::clamp<int64_t>(RowAt(std::max({x[0], x[1], x[2]})), left, right);
        auto row = [&](int64_t at) { return std::clamp<int64_t>(RowAt(at), clip.y, clip.y + clip.height); };
        const int64_t first = row(y[0]), middle = std::max(row(y[1]), first), last = row(y[2]);
        if (first >= last || firstColumn >= endColumn) return;
        // Stepping edges costs divisions; a triangle of a few pixels is cheaper tested pixel by pixel.
        if ((last - first) * (endColumn - firstColumn) <= kSmallTriangle) {
            WalkSmall(first, last, firstColumn, endColumn, span);
            return;
        }
        EdgeWalk longEdge(x[0], y[0], x[2], y[2], first);
        auto rows = [&](int64_t from, int64_t to, EdgeWalk shortEdge) {
            // Local copies stay in registers; the long edge goes on into the lower half.
            EdgeWalk l = cross < 0 ? shortEdge : longEdge;
            EdgeWalk r = cross < 0 ? longEdge : shortEdge;
            for (int64_t at = from; at < to; ++at, l.Step(), r.Step()) {
                int64_t x0 = std::clamp(l.X(), left, right), x1 = std::clamp(r.X(), left, right);
                if (x0 < x1) span(static_cast<int>(at), static_cast<int>(x0), static_cast<int>(x1));
            }
            longEdge = cross < 0 ? r : l;
        };
        if (first < middle) {
            EdgeWalk upper(x[0], y[0], x[1], y[1], first);
            rows(first, middle, upper);
        }
        if (middle < last) {
            EdgeWalk lower(x[1], y[1], x[2], y[2], middle);
            rows(middle, last, lower);
        }
    }

    // The same pixels found by the sign of each edge's function at every pixel centre of the box,
    // with ties going to left and top edges as in Walk.
    template <class Span>
    void WalkSmall(int64_t first, int64_t last, int64_t firstColumn, int64_t endColumn, Span& span) const {
        struct Edge {
            int64_t atRowStart, stepX, stepY;
        };
        Edge edges[3];
        const int order[4] = {0, cross > 0 ? 1 : 2, cross > 0 ? 2 : 1, 0};  // the inside on the positive side
        const int64_t px = firstColumn * kSub + kSub / 2, py = first * kSub + kSub / 2;
        for (int i = 0; i < 3; ++i) {
            int a = order[i], b = order[i + 1];
            int64_t dx = x[b] - x[a], dy = y[b] - y[a];
            bool topLeft = dy < 0 || (dy == 0 && dx > 0);
            edges[i] = {dx * (py - y[a]) - dy * (px - x[a]) - (topLeft ? 0 : 1), -dy * kSub, dx * kSub};
        }
        for (int64_t at = first; at < last; ++at) {
            int64_t e0 = edges[0].atRowStart, e1 = edges[1].atRowStart, e2 = edges[2].atRowStart;
            int64_t begin = endColumn, end = endColumn;
            for (int64_t column = firstColumn; column < endColumn; ++column) {
                bool inside = (e0 | e1 | e2) >= 0;
                if (inside && begin == endColumn) begin = column;
                if (!inside && begin != endColumn) {
                    end = column;
                    break;
                }
                e0 += edges[0].stepX, e1 += edges[1].stepX, e2 += edges[2].stepX;
            }
            if (begin < end) span(static_cast<int>(at), static_cast<int>(begin), static_cast<int>(end));
            for (Edge& e : edges) e.atRowStart += e.stepY;
        }
    }

    bool OneColour() const {
        auto rgba = [](const DrawVertex* p) {
            return uint32_t{p->r} << 24 | uint32_t{p->g} << 16 | uint32_t{p->b} << 8 | p->a;
        };
        return rgba(v[0]) == rgba(v[1]) && rgba(v[0]) == rgba(v[2]);
    }
};

// Texel coordinates in 16.16 fixed point, stepped one pixel to the right per sample.
class TexelWalk {
public:
    TexelWalk(const Triangle& triangle, const PixelImage& image)
        : _image(image),
          _u(triangle.PlaneOf([&](const DrawVertex& p) { return p.u * static_cast<float>(image.width); })),
          _v(triangle.PlaneOf([&](const DrawVertex& p) { return p.v * static_cast<float>(image.height); })),
          _du(Fixed(_u.dx)), _dv(Fixed(_v.dx)) {}

    void Start(float x, float y) {
        _uAt = Fixed(_u.At(x, y));
        _vAt = Fixed(_v.At(x, y));
    }

    uint32_t Next() {
        int tx = std::clamp(static_cast<int>(_uAt >> 16), 0, _image.width - 1);
        int ty = std::clamp(static_cast<int>(_vAt >> 16), 0, _image.height - 1);
        _uAt += _du;
        _vAt += _dv;
        return _image.pixels[static_cast<size_t>(ty) * _image.width + tx];
    }

private:
    // Far outside any texture, so wild coordinates clamp instead of overflowing.
    static int64_t Fixed(float texels) { return static_cast<int64_t>(std::clamp(texels, -1e9f, 1e9f) * 65536.0f); }

    const PixelImage& _image;
    Plane _u, _v;
    int64_t _du, _dv;
    int64_t _uAt = 0, _vAt = 0;
};

// Vertex colours that differ across the triangle, premultiplied per pixel.
class ColourWalk {
public:
    explicit ColourWalk(const Triangle& t)
        : _planes{t.PlaneOf([](const DrawVertex& p) { return static_cast<float>(p.r); }),
                  t.PlaneOf([](const DrawVertex& p) { return static_cast<float>(p.g); }),
                  t.PlaneOf([](const DrawVertex& p) { return static_cast<float>(p.b); }),
                  t.PlaneOf([](const DrawVertex& p) { return static_cast<float>(p.a); })} {}

    void Start(float x, float y) {
        for (int i = 0; i < 4; ++i) _at[i] = _planes[i].At(x, y);
    }

    // The colour here as a tint for a texel, then one pixel to the right.
    Tint Next() {
        uint32_t c[4];
        for (int i = 0; i < 4; ++i) {
            c[i] = static_cast<uint32_t>(std::clamp(_at[i] + 0.5f, 0.0f, 255.0f));
            _at[i] += _planes[i].dx;
        }
        return Tint(c[0], c[1], c[2], c[3]);
    }

private:
    Plane _planes[4];
    float _at[4] = {};
};

constexpr uint32_t kWhite = 0xFFFFFFFF;

constexpr size_t kMaxCorners = 256;  // larger outlines are drawn as their triangles

// A simple outline that goes down once and up once, walked down its left and right sides at once:
// every row meets such a polygon in one run, from the left side to the right one.
class MonotoneOutline {
public:
    explicit MonotoneOutline(const Outline& outline)
        : _x(outline.x.data()), _y(outline.y.data()), _n(outline.x.size()), _clockwise(outline.clockwise) {}

    // Down once and up once: at most three changes of direction going round from any corner. Nothing
    // when it is not, or encloses no area; else whether it turns clockwise.
    static std::optional<bool> FindShape(std::span<const int64_t> x, std::span<const int64_t> y) {
        const size_t n = x.size();
        double area = 0;
        int directionChanges = 0, lastDirection = 0;
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            area += static_cast<double>(x[i] - x[0]) * static_cast<double>(y[j] - y[0]) -
                    static_cast<double>(x[j] - x[0]) * static_cast<double>(y[i] - y[0]);
            int direction = y[j] > y[i] ? 1 : y[j] < y[i] ? -1 : 0;
            if (direction != 0 && direction != lastDirection) ++directionChanges, lastDirection = direction;
        }
        if (area == 0 || directionChanges > 3) return std::nullopt;
        return area > 0;
    }

    template <class Span>
    void Walk(const PixelRect& clip, Span&& span) const {
        const int64_t left = clip.x, right = clip.x + clip.width;
        if (*std::max_element(_x, _x + _n) < left * kSub || *std::min_element(_x, _x + _n) > right * kSub) return;
        const int n = static_cast<int>(_n);
        const int top = static_cast<int>(std::min_element(_y, _y + _n) - _y);
        auto row = [&](int i) { return std::clamp<int64_t>(RowAt(_y[i]), clip.y, clip.y + clip.height); };
        const int64_t first = row(top), last = row(static_cast<int>(std::max_element(_y, _y + _n) - _y));
        // Going forward from the top follows the right side when the outline turns clockwise on screen.
        Side forward{top, 1}, backward{top, n - 1};
        Side& l = _clockwise ? backward : forward;
        Side& r = _clockwise ? forward : backward;
        for (int64_t at = first; at < last; ++at) {
            l.Reach(*this, at), r.Reach(*this, at);
            int64_t x0 = std::clamp(l.edge.X(), left, right), x1 = std::clamp(r.edge.X(), left, right);
            if (x0 < x1) span(static_cast<int>(at), static_cast<int>(x0), static_cast<int>(x1));
            l.edge.Step(), r.edge.Step();
        }
    }

private:
    struct Side {
        int at, step;  // the upper corner of the current edge; +1 or n-1 to go to the next
        int64_t endRow = INT64_MIN;
        EdgeWalk edge{0, 0, 0, 1, 0};

        // Moves on to the edge that covers the row, skipping those that end above it.
        void Reach(const MonotoneOutline& o, int64_t row) {
            if (row < endRow) return;
            const int n = static_cast<int>(o._n);
            auto after = [&](int corner) { return corner + step < n ? corner + step : corner + step - n; };
            int next = after(at);
            while (RowAt(o._y[next]) <= row) at = next, next = after(at);
            endRow = RowAt(o._y[next]);
            edge = EdgeWalk(o._x[at], o._y[at], o._x[next], o._y[next], row);
        }
    };

    const int64_t *_x, *_y;
    size_t _n;
    bool _clockwise;
};

void FillConstant(const RasterTarget& target, const Triangle& t, uint32_t colour) {
    if (colour >> 24 != 0) t.Walk(target.clip, [&](int y, int x0, int x1) { ConstantSpan(target, y, x0, x1, colour); });
}

}  // namespace

uint32_t PremultipliedColour(const DrawVertex& v) { return Premultiply(v.r, v.g, v.b, v.a); }

uint32_t BlendOver(uint32_t source, uint32_t under) { return Over(source, under); }

void FillTriangle(const RasterTarget& target, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                  uint32_t colour) {
    Triangle t(a, b, c);
    if (t.Drawable()) FillConstant(target, t, colour);
}

void FillTriangle(const RasterTarget& target, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                  const PixelImage* image) {
    Triangle t(a, b, c);
    if (!t.Drawable()) return;
    const DrawVertex& first = *t.v[0];
    if (t.OneColour() && !image) {
        FillConstant(target, t, PremultipliedColour(first));
        return;
    }
    if (t.OneColour()) {
        Tint tint(first.r, first.g, first.b, first.a);
        TexelWalk texels(t, *image);
        t.Walk(target.clip, [&](int y, int x0, int x1) {
            texels.Start(static_cast<float>(x0) + 0.5f, static_cast<float>(y) + 0.5f);
            auto source = [&] { return tint(texels.Next()); };
            BlendSpan(target, y, x0, x1, source);
        });
        return;
    }
    ColourWalk colours(t);
    std::optional<TexelWalk> texels;
    if (image) texels.emplace(t, *image);
    t.Walk(target.clip, [&](int y, int x0, int x1) {
        float px = static_cast<float>(x0) + 0.5f, py = static_cast<float>(y) + 0.5f;
        colours.Start(px, py);
        if (texels) texels->Start(px, py);
        auto source = [&] { return colours.Next()(texels ? texels->Next() : kWhite); };
        BlendSpan(target, y, x0, x1, source);
    });
}

std::optional<bool> PrepareOutline(std::span<const DrawVertex* const> corners, std::vector<int64_t>& x,
                                   std::vector<int64_t>& y) {
    if (corners.size() < 3 || corners.size() > kMaxCorners) return std::nullopt;
    const size_t first = x.size();
    for (const DrawVertex* p : corners) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) break;
        x.push_back(ToSub(p->x)), y.push_back(ToSub(p->y));
    }
    std::optional<bool> clockwise;
    if (x.size() - first == corners.size())
        clockwise = MonotoneOutline::FindShape(std::span(x).subspan(first), std::span(y).subspan(first));
    if (!clockwise) x.resize(first), y.resize(first);
    return clockwise;
}

void FillOutline(const RasterTarget& target, const Outline& outline, uint32_t colour) {
    if (colour >> 24 != 0)
        MonotoneOutline(outline).Walk(target.clip, [&](int y, int x0, int x1) { ConstantSpan(target, y, x0, x1, colour); });
}

void CoverTriangle(const RasterTarget& target, uint8_t* coverage, const DrawVertex& a, const DrawVertex& b,
                   const DrawVertex& c, const PixelImage* image, uint32_t cutoff) {
    Triangle t(a, b, c);
    if (!t.Drawable()) return;
    Plane alpha = t.PlaneOf([](const DrawVertex& p) { return static_cast<float>(p.a); });
    std::optional<TexelWalk> texels;
    if (image) texels.emplace(t, *image);
    t.Walk(target.clip, [&](int y, int x0, int x1) {
        float px = static_cast<float>(x0) + 0.5f, py = static_cast<float>(y) + 0.5f;
        float vertexAlpha = alpha.At(px, py);
        if (texels) texels->Start(px, py);
        uint8_t* row = coverage + static_cast<ptrdiff_t>(y) * target.width;
        for (int x = x0; x < x1; ++x, vertexAlpha += alpha.dx) {
            auto shown = static_cast<uint32_t>(std::clamp(vertexAlpha + 0.5f, 0.0f, 255.0f));
            if (texels) shown = Div255((texels->Next() >> 24) * shown);
            if (shown > cutoff) row[x] = 1;
        }
    });
}

namespace {

// One row of a blit; `step` is -1 for a mirrored one. Without a mask the loop has no branch, so
// the compiler can vectorize it (Over leaves a pixel as it is under a clear texel).
template <TintKind Kind>
[[gnu::always_inline]] inline void BlitRow(const RasterTarget& target, int y, int x0, int count, const uint32_t* in, int step, const Tint& tint) {
    uint32_t* __restrict out = Row(target, y) + x0;
    if (!target.coverage) {
        if (step > 0)
            for (int i = 0; i < count; ++i) out[i] = Over(tint.Apply<Kind>(in[i]), out[i]);
        else
            for (int i = 0; i < count; ++i) out[i] = Over(tint.Apply<Kind>(in[-i]), out[i]);
        return;
    }
    const uint8_t* covered = target.coverage + static_cast<ptrdiff_t>(y) * target.width + x0;
    for (int i = 0; i < count; ++i)
        if (covered[i] == target.visibleWhere) out[i] = Over(tint.Apply<Kind>(in[i * step]), out[i]);
}

}  // namespace

// Inlined into each copy, the rows' 32-bit multiplies get AVX2's eight lanes.
QUILL_AVX2_CLONE
void BlitImage(const RasterTarget& target, const PixelImage& image, const Blit& blit) {
    const PixelRect area = blit.to.Intersection(target.clip);
    if (area.Empty()) return;
    const Tint tint(blit.r, blit.g, blit.b, blit.a, image.white);
    const int step = blit.flipX ? -1 : 1;
    const int column = area.x - blit.to.x;
    const int sx = blit.source.x + (blit.flipX ? blit.source.width - 1 - column : column);
    for (int y = area.y; y < area.y + area.height; ++y) {
        int row = y - blit.to.y;
        int sy = blit.source.y + (blit.flipY ? blit.source.height - 1 - row : row);
        const uint32_t* in = &image.pixels[static_cast<size_t>(sy) * image.width + sx];
        switch (tint.kind) {
            case TintKind::None:
                BlitRow<TintKind::None>(target, y, area.x, area.width, in, step, tint);
                break;
            case TintKind::Alpha:
                BlitRow<TintKind::Alpha>(target, y, area.x, area.width, in, step, tint);
                break;
            case TintKind::ColourOnWhite:
                BlitRow<TintKind::ColourOnWhite>(target, y, area.x, area.width, in, step, tint);
                break;
            default:
                BlitRow<TintKind::Colour>(target, y, area.x, area.width, in, step, tint);
        }
    }
}

}  // namespace Engine
