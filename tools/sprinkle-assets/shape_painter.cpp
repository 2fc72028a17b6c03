/*
 * Draws simple anti-aliased shapes from signed distances and says where on each a name fits.
 * paint() picks a distance function for the shape, Raster::fill() turns the distance at each pixel
 * centre into coverage and border colour, and visit() blends the result into float pixels, which
 * toTexture() finally converts to bytes. Distances are in pixels and negative inside, and y points
 * up until toTexture() flips the rows. labelArea() uses the same proportions and the same y
 * direction as paint(), so a change to a shape's geometry usually has to be made in both.
 */
#include "tools/sprinkle-assets/shape_painter.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace assets {
namespace {

using stage::Color4B;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distance (negative inside) of a box centred at (cx, cy) with half sizes and corner radius.
float boxDistance(float x, float y, float cx, float cy, float hw, float hh, float radius) {
  // Folds the point into one quadrant and measures from the box shrunk by the radius. At the
  // centre of a 20 x 10 box with radius 2, qx is -8 and qy is -3, which gives -3 - 2 = -5, the
  // distance to the nearest side.
  float qx = std::abs(x - cx) - (hw - radius), qy = std::abs(y - cy) - (hh - radius);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Close to the signed distance of an ellipse; exact enough for a one-pixel anti-aliased edge.
float ellipseDistance(float x, float y, float cx, float cy, float rx, float ry) {
  float px = (x - cx) / rx, py = (y - cy) / ry;
  float k0 = std::hypot(px, py);
  float k1 = std::hypot(px / rx, py / ry);
  // Only the centre gives zero here; the division below would fail there, so the shorter half axis
  // stands in as the depth.
  if (k1 == 0) return -std::min(rx, ry);
  return k0 * (k0 - 1) / k1;
}

float segmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = x - ax, wy = y - ay;
  // Clamping keeps the nearest point on the segment: from (0, 0) to (10, 0), the point (13, 4) has
  // t = 1.3, cut to 1, and so lies 5 from the end. The two ends must differ, or the division is by
  // zero.
  float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(wx - t * vx, wy - t * vy);
}

// A five-pointed star, point up, as a polygon.
struct StarPolygon {
  std::array<float, 20> xy{};
  StarPolygon(float cx, float cy, float rx, float ry) {
    // Outer and inner corners alternate every 36 degrees from straight up, the inner ones at 0.45
    // of the radius.
    for (int i = 0; i < 10; ++i) {
      float r = i % 2 == 0 ? 1.0f : 0.45f;
      float angle = static_cast<float>(M_PI / 2 + i * M_PI / 5);
      xy[2 * i] = cx + r * rx * std::cos(angle);
      xy[2 * i + 1] = cy + r * ry * std::sin(angle);
    }
  }
  float distance(float x, float y) const {
    float best = 1e9f;
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
      float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
      best = std::min(best, segmentDistance(x, y, xi, yi, xj, yj));
      // Each edge that a ray to the right crosses flips the side. The comparison of the two
      // heights rules out level edges, so the division is never by zero, and it counts a corner
      // shared by two edges correctly.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -best : best;
  }
};

// Premultiplied float pixels with y up, composited with source-over.
class Raster {
 public:
  Raster(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

  int width() const { return w_; }
  int height() const { return h_; }

  // Covers the shape given by a signed distance: `fill` inside, blending to `border` over the outer
  // `borderWidth` units. Only pixels in [x0, x1) x [y0, y1) are visited.
  void fill(const std::function<float(float, float)>& distance, float x0, float y0, float x1, float y1,
            Color4B fillColour, Color4B borderColour, float borderWidth) {
    visit(x0, y0, x1, y1, [&](float x, float y) {
      float d = distance(x, y);
      // The edge is a ramp one pixel wide: full coverage at d = -0.5, half at 0, none at 0.5. A
      // box that fills the picture has its outermost pixel centres at -0.5, so its straight sides
      // stay fully opaque.
      float coverage = clamp01(0.5f - d);
      // For a border of 4 the blend starts at d = -4.5 and is complete at -3.5. A width of 0 must
      // be caught, as the formula would still tint the edge.
      float toBorder = borderWidth > 0 ? clamp01(d + borderWidth + 0.5f) : 0.0f;
      return Sample{mix(fillColour, borderColour, toBorder), coverage};
    });
  }

  // A disc opaque in its middle that fades out to its rim: the look of a soft brush.
  void softDisc(Color4B colour) {
    float cx = w_ / 2.0f, cy = h_ / 2.0f, rx = w_ / 2.0f, ry = h_ / 2.0f;
    visit(0, 0, w_, h_, [&](float x, float y) {
      float r = std::hypot((x - cx) / rx, (y - cy) / ry);
      // Full strength up to half the radius, then a smooth fall: at r = 0.75, t is 0.5 and the
      // coverage 0.5; at the rim both are 0.
      float t = clamp01((1.0f - r) / 0.5f);
      return Sample{colour, t * t * (3 - 2 * t)};
    });
  }

  // Copies the pixels into a premultiplied ARGB32 picture (rows from the top).
  stage::RefPtr<stage::Texture> toTexture() const {
    auto texture = stage::makeRef<stage::Texture>(w_, h_);
    pixman_image_t* image = texture->image();
    auto* data = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
    int stride = pixman_image_get_stride(image);
    for (int row = 0; row < h_; ++row) {
      auto* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(row) * stride);
      // Row 0 of `px_` is the bottom one, while the texture starts at the top, so the rows are
      // read in reverse.
      const float* in = &px_[static_cast<size_t>(h_ - 1 - row) * w_ * 4];
      for (int x = 0; x < w_; ++x, in += 4) {
        auto byte = [](float v) { return static_cast<uint32_t>(std::lround(clamp01(v) * 255)); };
        out[x] = byte(in[3]) << 24 | byte(in[0]) << 16 | byte(in[1]) << 8 | byte(in[2]);
      }
    }
    texture->touch();
    return texture;
  }

 private:
  struct Sample {
    Color4B colour;
    float coverage;
  };

  static Color4B mix(Color4B a, Color4B b, float t) {
    // The difference is taken as int, so it may be negative: from 200 to 100 at t = 0.5 gives 150.
    auto lerp = [t](uint8_t u, uint8_t v) { return static_cast<uint8_t>(std::lround(u + (v - u) * t)); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
  }

  template <class F>
  void visit(float x0, float y0, float x1, float y1, F sample) {
    // The bounds are cut to the picture, so callers may pass boxes that reach past its sides, as
    // the ellipses and stars do with their margin of one pixel.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0))),
        iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(w_, static_cast<int>(std::ceil(x1))),
        iy1 = std::min(h_, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
      for (int x = ix0; x < ix1; ++x) {
        Sample s = sample(x + 0.5f, y + 0.5f);
        if (s.coverage <= 0) continue;
        // Coverage scales the alpha, and the colour is multiplied by the result before blending,
        // which keeps `px_` premultiplied.
        float a = s.coverage * s.colour.a / 255.0f;
        float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        p[0] = s.colour.r / 255.0f * a + p[0] * (1 - a);
        p[1] = s.colour.g / 255.0f * a + p[1] * (1 - a);
        p[2] = s.colour.b / 255.0f * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
      }
    }
  }

  int w_, h_;
  std::vector<float> px_;
};

Color4B darker(Color4B c) {
  // A channel of 200 becomes 110; alpha is kept, so the border is as see-through as the fill.
  auto dim = [](uint8_t v) { return static_cast<uint8_t>(v * 0.55f); };
  return {dim(c.r), dim(c.g), dim(c.b), c.a};
}

Color4B faint(Color4B c) { return {c.r, c.g, c.b, static_cast<uint8_t>(c.a * 0.15f)}; }

// 4% of the shorter side, from 1 to 6 pixels: a 200 x 100 picture gets 4.
float borderWidthFor(float w, float h) { return std::clamp(std::min(w, h) * 0.04f, 1.0f, 6.0f); }
// 8% of the shorter side, from 3 to 24 pixels: a 200 x 100 picture gets 8.
float frameThickness(float w, float h) { return std::clamp(std::min(w, h) * 0.08f, 3.0f, 24.0f); }
constexpr float kLowerShare = 0.45f;  // the part of the height a "lower" shape fills
// A "face" is skin with two eye holes, where the face spa lays its eye pictures beneath it (fractions of
// the picture, from its bottom-left corner).
constexpr float kEyeHoleX[] = {0.245f, 0.723f};
constexpr float kEyeHoleY = 0.385f;
constexpr float kEyeHoleRadiusX = 0.11f;
constexpr float kEyeHoleRadiusY = 0.055f;
constexpr float kForeheadShare = 0.36f;  // the top of a face, where its name goes

// Deterministic numbers in [0, 1) for scattering stars.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the quotient cannot round up to 1.
    return (state_ >> 8) / 16777216.0f;
  }

 private:
  uint32_t state_;
};

void paintBox(Raster& r, float x0, float y0, float x1, float y1, float radius, Color4B c, float border) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
  r.fill([=](float x, float y) { return boxDistance(x, y, cx, cy, hw, hh, radius); }, x0, y0, x1, y1, c,
         darker(c), border);
}

void paintEllipse(Raster& r, float cx, float cy, float rx, float ry, Color4B c, float border) {
  r.fill([=](float x, float y) { return ellipseDistance(x, y, cx, cy, rx, ry); }, cx - rx - 1, cy - ry - 1,
         cx + rx + 1, cy + ry + 1, c, darker(c), border);
}

void paintStar(Raster& r, float cx, float cy, float rx, float ry, Color4B c, float border) {
  StarPolygon star(cx, cy, rx, ry);
  // Capturing by reference is enough, because fill() has finished with the function before `star`
  // goes out of scope.
  r.fill([&star](float x, float y) { return star.distance(x, y); }, cx - rx - 1, cy - ry - 1, cx + rx + 1,
         cy + ry + 1, c, darker(c), border);
}

}  // namespace

stage::RefPtr<stage::Texture> ShapePainter::paint(Shape shape, int width, int height, Color4B colour,
                                                  uint32_t seed) {
  Raster r(width, height);
  const float w = width, h = height, m = std::min(w, h);
  const float border = borderWidthFor(w, h);
  switch (shape) {
    case Shape::Rect:
      paintBox(r, 0, 0, w, h, 0, colour, border);
      break;
    case Shape::RoundRect:
      paintBox(r, 0, 0, w, h, m * 0.18f, colour, border);
      break;
    case Shape::Round:
      paintEllipse(r, w / 2, h / 2, w / 2, h / 2, colour, border);
      break;
    // Each ellipse is 30% of the width and touches its own side, which leaves 40% free between
    // them.
    case Shape::Pair:
      paintEllipse(r, w * 0.15f, h / 2, w * 0.15f, h / 2, colour, border);
      paintEllipse(r, w * 0.85f, h / 2, w * 0.15f, h / 2, colour, border);
      break;
    case Shape::Frame: {
      float t = frameThickness(w, h), radius = m * 0.1f;
      // The faint panel goes down first, so that the ring is blended over it.
      paintBox(r, 0, 0, w, h, radius, faint(colour), 0);
      // The greater of the outer distance and the negated inner one cuts the hole out of the box.
      // It reaches 0 at both edges, so the dark border runs along the inside as well. A 200 x 100
      // picture has a ring of 8 around a hole of 184 x 84, with corner radii of 10 and 2.
      r.fill(
          [=](float x, float y) {
            float outer = boxDistance(x, y, w / 2, h / 2, w / 2, h / 2, radius);
            float inner = boxDistance(x, y, w / 2, h / 2, w / 2 - t, h / 2 - t, std::max(radius - t, 0.0f));
            return std::max(outer, -inner);
          },
          0, 0, w, h, colour, darker(colour), border);
      break;
    }
    case Shape::Lower:
      paintBox(r, 0, 0, w, h * kLowerShare, std::min(w, h * kLowerShare) * 0.18f, colour, border);
      break;
    case Shape::Upper:
      // Starts where the lower shape ends, so the two together fill the height.
      paintBox(r, 0, h * kLowerShare, w, h, std::min(w, h * (1 - kLowerShare)) * 0.18f, colour, border);
      break;
    case Shape::Star:
      paintStar(r, w / 2, h / 2, w / 2, h / 2, colour, border);
      break;
    case Shape::Stars: {
      Scatter scatter(seed);
      float size = std::clamp(m / 8, 5.0f, 36.0f);
      // About one star for each 12 squares of its size, from 3 to 60: 400 x 240 gives size 30 and
      // 96000 / 10800, cut to 8.
      int count = std::clamp(static_cast<int>(w * h / (size * size * 12)), 3, 60);
      for (int i = 0; i < count; ++i) {
        float s = size * (0.6f + 0.4f * scatter.next());
        // The centre keeps one radius from the sides, so a star stays whole in a picture at least
        // 2 * s wide and high. The order of the next() calls fixes the pattern for a seed;
        // changing it moves the stars.
        float cx = s + (w - 2 * s) * scatter.next(), cy = s + (h - 2 * s) * scatter.next();
        paintStar(r, cx, cy, s, s, colour, borderWidthFor(s, s));
      }
      break;
    }
    case Shape::Soft:
      r.softDisc(colour);
      break;
    case Shape::Face:
      r.fill(
          [=](float x, float y) {
            // Each eye is cut out like the hole of a frame, so it stays transparent and gets a
            // dark rim of its own.
            float d = boxDistance(x, y, w / 2, h / 2, w / 2, h / 2, m * 0.18f);
            for (float eyeX : kEyeHoleX)
              d = std::max(d, -ellipseDistance(x, y, eyeX * w, kEyeHoleY * h, kEyeHoleRadiusX * w,
                                               kEyeHoleRadiusY * h));
            return d;
          },
          0, 0, w, h, colour, darker(colour), border);
      break;
    case Shape::Hand: {
      float finger = w * 0.11f;
      paintEllipse(r, w * 0.62f, h * 0.36f, w * 0.36f, h * 0.34f, colour, border);
      // Lowered by the finger's radius, so the round tip ends at 0.96 of the height. Subtracting
      // that radius from the distance to a line gives the finger its round ends; the lower one
      // lies inside the palm, which is drawn first.
      float tipX = w * 0.24f, tipY = h * 0.96f - finger;
      r.fill([=](float x, float y) { return segmentDistance(x, y, tipX, tipY, w * 0.5f, h * 0.5f) - finger; },
             0, 0, w, h, colour, darker(colour), border);
      break;
    }
  }
  return r.toTexture();
}

stage::Rect ShapePainter::labelArea(Shape shape, int width, int height) {
  const float w = width, h = height;
  // One pixel more than the border, so names stay off the dark edge. In a tiny picture the sizes
  // below can drop under zero, which fitLabelLines() answers with no text.
  const float inset = borderWidthFor(w, h) + 1;
  switch (shape) {
    case Shape::Soft:
      // An empty area leaves the picture without a name.
      return {};
    case Shape::Frame: {
      float t = frameThickness(w, h);
      // A strip under the top bar: 200 x 100 has t = 8 and a band of 84 * 0.3 = 25.2, so the area
      // starts at (10, 64.8) and is 180 wide.
      float band = std::min((h - 2 * t) * 0.3f, 60.0f);
      return {t + 2, h - t - 2 - band, w - 2 * t - 4, band};
    }
    case Shape::Lower:
      return {inset, inset, w - 2 * inset, h * kLowerShare - 2 * inset};
    case Shape::Upper:
      return {inset, h * kLowerShare + inset, w - 2 * inset, h * (1 - kLowerShare) - 2 * inset};
    case Shape::Star:
      return {w * 0.3f, h * 0.3f, w * 0.4f, h * 0.35f};
    case Shape::Pair:
      // On the left one: the gap between them is where other pictures of a face or a van show theirs.
      return {w * 0.02f, h * 0.2f, w * 0.26f, h * 0.6f};
    case Shape::Round:
      return {w * 0.12f, h * 0.15f, w * 0.76f, h * 0.7f};
    case Shape::Face:
      // Its top lies `inset` below the picture's, and its bottom at about 0.64 of the height,
      // above the eye holes, which end at 0.44.
      return {inset, h * (1 - kForeheadShare) - inset, w - 2 * inset, h * kForeheadShare};
    case Shape::Hand:
      // Centred across the palm, whose middle is at 0.62 of the width.
      return {w * 0.3f, h * 0.1f, w * 0.64f, h * 0.5f};
    case Shape::Stars: {
      // Above the middle, where the picture the stars twinkle over has its own name.
      float band = std::min(h * 0.28f, 60.0f);
      return {inset, h - inset - band, w - 2 * inset, band};
    }
    default:
      return {inset, inset, w - 2 * inset, h - 2 * inset};
  }
}

}  // namespace assets
