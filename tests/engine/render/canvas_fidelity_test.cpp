// The canvas's fast paths (pixman's own loops, resampling over only the quad's rows with the tint on the
// way, cached resampled copies, erasing masks, pictures' visible boxes) against the plain way of
// drawing: one bilinear pixman composite per draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/random.h"
#include "engine/render/canvas.h"
#include "engine/render/plain_compositor.h"
#include "tests/support/render_samples.h"

namespace stage {
namespace {

using testing::makeBlob;
using testing::makePicture;
using testing::maxChannelDifference;
using testing::nodeTransform;

struct SceneDraw {
  RefPtr<Texture> texture;
  AffineTransform toCanvas;
  DrawStyle style;
};

// One draw on a small canvas over a patterned background, each way: the first time (drawn directly) and
// the third (a repeat, drawn from a copy), inside a clip or not.
TEST(CanvasFidelity, EachWayOfDrawingMatchesThePlainDraw) {
  struct Case {
    const char* name;
    AffineTransform toCanvas;
    DrawStyle style;
    Rect clip;  // empty: none
  };
  constexpr int kW = 64, kH = 48;
  const Rect none{};
  const Case kCases[] = {
      {"whole-pixel shift", AffineTransform::translation(9, 7), {}, none},
      {"whole-pixel shift, tinted and faded",
       AffineTransform::translation(9, 7),
       {.opacity = 140, .tint = {255, 90, 30}},
       none},
      {"sub-pixel shift", AffineTransform::translation(9.3f, 7.6f), {}, none},
      {"scaled", nodeTransform(30, 22, 24, 24, 1.4f, 0.7f, 0), {}, none},
      {"scaled and tinted", nodeTransform(30, 22, 24, 24, 0.6f, 0.9f, 0), {.tint = {40, 200, 255}}, none},
      {"turned", nodeTransform(30.4f, 22.2f, 24, 24, 1, 1, 33), {}, none},
      {"turned, scaled, tinted and faded",
       nodeTransform(30, 22, 24, 24, 1.3f, 0.8f, 200),
       {.opacity = 90, .tint = {250, 250, 0}},
       none},
      {"turned and additive",
       nodeTransform(30, 22, 24, 24, 0.5f, 0.5f, 71),
       {.opacity = 200, .tint = {255, 100, 100}, .blend = BlendMode::Additive},
       none},
      {"scaled and additive",
       nodeTransform(30, 22, 24, 24, 1.7f, 1.7f, 0),
       {.blend = BlendMode::Additive},
       none},
      {"erasing, turned",
       nodeTransform(30.5f, 22, 24, 24, 1.5f, 1.5f, 90),
       {.blend = BlendMode::Erase},
       none},
      {"erasing, faded",
       nodeTransform(30, 22.5f, 24, 24, 1, 1, 0),
       {.opacity = 120, .blend = BlendMode::Erase},
       none},
      {"turned, clipped", nodeTransform(30, 22, 24, 24, 1.2f, 1.2f, 20), {}, Rect(25, 15, 13, 9)},
      {"erasing, clipped",
       nodeTransform(30, 22, 24, 24, 1.2f, 1.2f, 20),
       {.blend = BlendMode::Erase},
       Rect(25, 15, 13, 9)},
      {"off the left and bottom edges", nodeTransform(3.5f, 2.2f, 24, 24, 1.1f, 1, 15), {}, none},
      {"off the right and top edges",
       nodeTransform(62.7f, 46.1f, 24, 24, 1, 1.2f, 300),
       {.tint = {90, 255, 90}},
       none},
      {"scaled off every edge", nodeTransform(32, 24, 24, 24, 4.1f, 3.3f, 0), {}, none},
      {"erasing off the edge",
       nodeTransform(62, 2.5f, 24, 24, 1.5f, 1.5f, 180),
       {.blend = BlendMode::Erase},
       none},
  };
  // A sticker with a transparent margin (its visible box is smaller than the picture) and soft edges.
  const RefPtr<Texture> sticker = makePicture(24, 24, [](int x, int y) {
    const float r = std::hypot(x + 0.5f - 12, y + 0.5f - 13);
    const float edge = std::clamp((9 - r) / 2, 0.0f, 1.0f);
    return Color4B(uint8_t(200 - 6 * x), uint8_t(40 + 8 * y), uint8_t(x * y % 256), uint8_t(edge * 255));
  });
  SeededRandom random(9);
  const RefPtr<Texture> background = makePicture(kW, kH, [&](int x, int y) {
    return Color4B(uint8_t(x * 4), uint8_t(y * 5), uint8_t(random.next()), uint8_t(160 + (x + y) % 96));
  });
  auto difference = [](Color4B p, Color4B q) {
    auto pre = [](uint8_t v, uint8_t alpha) { return int(v) * alpha / 255; };
    return std::max({std::abs(pre(p.r, p.a) - pre(q.r, q.a)), std::abs(pre(p.g, p.a) - pre(q.g, q.a)),
                     std::abs(pre(p.b, p.a) - pre(q.b, q.a)), std::abs(int(p.a) - int(q.a))});
  };
  for (const Case& c : kCases) {
    Canvas fast(kW, kH), plain(kW, kH);
    plain.drawTexture(*background, {}, {});
    PlainCompositor::drawReference(*plain.texture(), *sticker, {0, 0, 24, 24}, c.toCanvas, c.style);
    // Erasing masks are made per half-pixel phase: stamps placed on that grid get close to the plain ones.
    const int tolerance = c.style.blend == BlendMode::Erase ? 8 : 2;
    for (int pass = 1; pass <= 3; ++pass) {
      fast.clear({0, 0, 0, 0});
      fast.drawTexture(*background, {}, {});
      if (!c.clip.empty()) fast.pushClip(c.clip);
      fast.drawTexture(*sticker, c.toCanvas, c.style);
      if (!c.clip.empty()) fast.popClip();
      int worst = 0, changed = 0;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const Color4B below = background->pixel(x, kH - 1 - y);
          const bool shown = c.clip.empty() || c.clip.containsPoint({x + 0.5f, y + 0.5f});
          const Color4B expected = shown ? plain.pixelAt(x, y) : below;
          worst = std::max(worst, difference(fast.pixelAt(x, y), expected));
          changed += expected != below;
        }
      }
      ASSERT_GT(changed, 20) << c.name;  // the case really draws something
      EXPECT_LE(worst, tolerance) << c.name << ", pass " << pass;
    }
  }
}

// Small pictures on the move, as particles and stickers are: no draw repeats, so from the second draw on
// each is resampled from the picture's copy inside a clear border, four pixels at a time, and across its
// flat ground (one colour over many pixels: a sticker's middle, its see-through band, the clear around
// it) without filtering, up to the canvas edges and clips.
TEST(CanvasFidelity, MovingSmallPicturesMatchThePlainDraws) {
  // A soft dot, nearly all edge; a sticker: an opaque middle, a flat half-transparent band, a soft rim.
  const RefPtr<Texture> dot = makeBlob(16, {250, 240, 200}, 0.4f);
  const RefPtr<Texture> sticker = makePicture(48, 48, [](int x, int y) {
    const float r = std::hypot(x + 0.5f - 24, y + 0.5f - 24);
    if (r < 12) return Color4B(230, 60, 40, 255);
    if (r < 20) return Color4B(40, 90, 220, 128);
    return Color4B(40, 90, 220, uint8_t(128 * std::clamp((23 - r) / 3, 0.0f, 1.0f)));
  });
  struct Case {
    const char* name;
    const Texture* picture;
    float scale, degrees;
    DrawStyle style;
    Rect clip;  // empty: none
  };
  const Case kCases[] = {
      {"shrunk and tinted", dot.get(), 0.45f, 0, {.opacity = 200, .tint = {255, 200, 90}}, {}},
      {"turned and additive",
       dot.get(),
       0.8f,
       37,
       {.opacity = 170, .tint = {255, 120, 60}, .blend = BlendMode::Additive},
       {}},
      {"grown and turned", dot.get(), 1.7f, 200, {}, {}},
      {"turned, faded and clipped", dot.get(), 1.1f, 75, {.opacity = 120}, Rect(10, 8, 27, 19)},
      {"sticker turned", sticker.get(), 1, 29, {}, {}},
      {"sticker grown and turned", sticker.get(), 2.3f, 110, {}, {}},
      {"sticker shrunk, turned, tinted and faded",
       sticker.get(),
       0.9f,
       250,
       {.opacity = 150, .tint = {120, 255, 200}},
       {}},
      {"sticker turned and additive", sticker.get(), 1.3f, 61, {.blend = BlendMode::Additive}, {}},
      {"sticker turned and clipped", sticker.get(), 1.5f, 17, {}, Rect(9, 7, 25, 21)},
  };
  constexpr int kW = 48, kH = 40;
  for (const Case& c : kCases) {
    const int size = c.picture->width();
    Canvas fast(kW, kH);
    for (int i = 0; i < 12; ++i) {
      // Wandering from beyond the left and bottom edges to beyond the right and top ones.
      const AffineTransform t = nodeTransform(-4 + 4.37f * i, -3 + 3.71f * i, float(size), float(size),
                                              c.scale, c.scale, c.degrees + 13.0f * i);
      fast.clear({30, 20, 60, 255});
      if (!c.clip.empty()) fast.pushClip(c.clip);
      fast.drawTexture(*c.picture, t, c.style);
      if (!c.clip.empty()) fast.popClip();
      Canvas plain(kW, kH);
      plain.clear({30, 20, 60, 255});
      PlainCompositor::drawReference(*plain.texture(), *c.picture, {0, 0, float(size), float(size)}, t,
                                     c.style);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          if (!c.clip.empty() && !c.clip.containsPoint({x + 0.5f, y + 0.5f})) {
            ASSERT_EQ(fast.pixelAt(x, y), Color4B(30, 20, 60, 255)) << c.name << " at " << x << ", " << y;
          } else {
            const Color4B p = fast.pixelAt(x, y), q = plain.pixelAt(x, y);
            const int worst = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            ASSERT_LE(worst, 2) << c.name << ", draw " << i << " at " << x << ", " << y;
          }
        }
      }
    }
  }
}

// A small screen: a background scaled to fill a layer that is itself scaled about the centre, blobs
// (some turned, tinted or faded, one glowing), drawn frame after frame while one blob moves.
TEST(CanvasFidelity, FramesMatchThePlainDrawsWithinTwoSteps) {
  constexpr int kW = 160, kH = 120;
  SeededRandom random(3);
  const AffineTransform layer =
      nodeTransform(80, 60, 0, 0, 0.8f, 1, 0) * AffineTransform::translation(-80, -60);
  const RefPtr<Texture> background = makePicture(
      kW, kH, [&](int x, int y) { return Color4B(uint8_t(x), uint8_t(2 * y), uint8_t(random.next()), 255); });
  std::vector<SceneDraw> scene{
      {background,
       layer * nodeTransform(80, 60, 0, 0, 1.25390625f, 1, 0) * AffineTransform::translation(-80, -60),
       {}}};
  for (int i = 0; i < 8; ++i) {
    DrawStyle style;
    if (i % 3 == 1) style.tint = {255, 128, 40};
    if (i % 4 == 2) style.opacity = 150;
    if (i == 7) style.blend = BlendMode::Additive;
    scene.push_back(
        {makeBlob(24, {uint8_t(40 * i), 200, 90}, 0.2f),
         layer * nodeTransform(20 + 17.3f * i, 30 + 9.1f * i, 24, 24, 1, 1, i % 2 ? float(25 * i) : 0),
         style});
  }
  const AffineTransform kMoves[] = {
      {}, {}, AffineTransform::translation(1, 0), AffineTransform::translation(0.25f, 2), {}};
  Canvas fast(kW, kH);
  for (const AffineTransform& move : kMoves) {
    scene[3].toCanvas = move * scene[3].toCanvas;
    fast.clear({0, 0, 0, 255});
    Canvas plain(kW, kH);
    plain.clear({0, 0, 0, 255});
    for (const SceneDraw& d : scene) {
      fast.drawTexture(*d.texture, d.toCanvas, d.style);
      PlainCompositor::drawReference(*plain.texture(), *d.texture,
                                     {0, 0, float(d.texture->width()), float(d.texture->height())},
                                     d.toCanvas, d.style);
    }
    EXPECT_LE(maxChannelDifference(*fast.texture(), *plain.texture()), 2);
  }
}

// A picture whose pixels change after the canvas has cached copies of it (a render texture rubbed
// between frames, a brush redrawn) must be drawn with its new pixels on every path.
TEST(CanvasFidelity, ChangedPicturesAreNotDrawnFromStaleCopies) {
  struct Case {
    const char* name;
    AffineTransform toCanvas;
    DrawStyle style;
  };
  const AffineTransform scaled = nodeTransform(40, 30, 40, 40, 0.8f, 1, 0);
  const AffineTransform shifted = AffineTransform::translation(20, 10);
  const Case kCases[] = {
      {"scaled", scaled, {}},
      {"tinted", shifted, {.tint = {255, 100, 0}}},
      {"scaled, tinted and faded", scaled, {.opacity = 180, .tint = {0, 200, 255}}},
      {"additive", scaled, {.blend = BlendMode::Additive}},
      {"erasing", nodeTransform(40, 30, 40, 40, 1.5f, 1.5f, 30), {.blend = BlendMode::Erase}},
  };
  for (const Case& c : kCases) {
    Canvas picture(40, 40), fast(80, 60);
    picture.clear({250, 240, 10, 255});
    auto frame = [&] {
      fast.clear({20, 40, 60, 255});
      fast.drawTexture(*picture.texture(), c.toCanvas, c.style);
    };
    for (int i = 0; i < 3; ++i) frame();  // repeated: every cache now holds the first content
    // Rubbed: a hole and a half-erased band.
    picture.fillRect({5, 5, 30, 10}, {0, 90, 200, 255});
    picture.drawTexture(*makeBlob(16, Color3B::white(), 0), AffineTransform::translation(12, 18),
                        {.blend = BlendMode::Erase});
    picture.drawTexture(*makeBlob(16, Color3B::white(), 0.2f), AffineTransform::translation(20, 20),
                        {.opacity = 128, .blend = BlendMode::Erase});
    for (int i = 0; i < 2; ++i) {
      frame();
      Canvas plain(80, 60);
      plain.clear({20, 40, 60, 255});
      PlainCompositor::drawReference(*plain.texture(), *picture.texture(), {0, 0, 40, 40}, c.toCanvas,
                                     c.style);
      EXPECT_LE(maxChannelDifference(*fast.texture(), *plain.texture()),
                c.style.blend == BlendMode::Erase ? 8 : 2)
          << c.name << ", frame " << i;
    }
  }
}

// A render texture drawn scaled while it changes: whatever a change adds, anywhere, shows in the next
// draw (draws skip the part of a picture known to be clear).
TEST(CanvasFidelity, ARenderTextureShowsEveryChangeWhereverItLands) {
  using Change = void (*)(Canvas&);
  const Change kChanges[] = {
      [](Canvas& c) {
        c.fillRect({2, 2, 6, 5}, {250, 30, 30, 255});
      },
      [](Canvas& c) {
        c.fillRect({30, 20, 8, 8}, {30, 250, 30, 200});
      },
      [](Canvas& c) {
        c.drawTexture(*makeBlob(12, {40, 40, 250}, 0.3f), nodeTransform(10, 28, 12, 12, 1, 1, 30), {});
      },
      [](Canvas& c) {
        c.drawTexture(*makeBlob(16, Color3B::white(), 0), nodeTransform(33, 24, 16, 16, 1, 1, 0),
                      {.blend = BlendMode::Erase});
      },
      [](Canvas& c) {
        c.clear({0, 0, 0, 0});
      },
      [](Canvas& c) {
        c.fillRect({36, 0, 4, 4}, {200, 200, 0, 255});
      },
      [](Canvas& c) {
        c.clear({10, 120, 200, 255});
      },
  };
  Canvas picture(40, 32), fast(64, 48);
  const AffineTransform placed = nodeTransform(32, 24, 40, 32, 1.3f, 1.2f, 0);
  int step = 0;
  for (const Change change : kChanges) {
    change(picture);
    for (const AffineTransform& t : {placed, AffineTransform::translation(7, 5)}) {
      fast.clear({0, 0, 0, 255});
      fast.drawTexture(*picture.texture(), t, {});
      Canvas plain(64, 48);
      plain.clear({0, 0, 0, 255});
      PlainCompositor::drawReference(*plain.texture(), *picture.texture(), {0, 0, 40, 32}, t, {});
      EXPECT_LE(maxChannelDifference(*fast.texture(), *plain.texture()), 2) << "after change " << step;
    }
    ++step;
  }
}

// Erasing stamps along random strokes with whole-degree rotations, as rubbing draws them.
TEST(CanvasFidelity, ErasingStampsStayWithinOnePercentOfThePlainAlpha) {
  struct Case {
    const char* brush;
    int size;
    float softness;
    float scale;
    float squeeze;  // the layer's horizontal scale, as a screen scaled to its window has it
  };
  // The round brushes (soft and large enough) erase every turn from one mask.
  constexpr Case kCases[] = {
      {"soft", 16, 0.2f, 2, 1},      {"soft", 16, 0.2f, 1.5f, 1},      {"hard", 16, 0, 2, 1},
      {"hard", 16, 0, 1, 1},         {"round", 32, 1.0f / 3, 1.5f, 1}, {"round", 24, 0.5f, 2, 0.8f},
      {"round", 40, 0.25f, 1, 1.25f}};
  constexpr int kW = 160, kH = 120;
  for (const Case& c : kCases) {
    const RefPtr<Texture> brush = makeBlob(c.size, Color3B::white(), c.softness);
    const float side = float(c.size);
    Canvas fast(kW, kH), plain(kW, kH);
    fast.clear({90, 70, 50, 255});
    plain.clear({90, 70, 50, 255});
    SeededRandom random(5);
    for (int stroke = 0; stroke < 3; ++stroke) {
      const float x0 = random.nextUnit() * kW, y0 = random.nextUnit() * kH;
      const float x1 = random.nextUnit() * kW, y1 = random.nextUnit() * kH;
      const float length = std::hypot(x1 - x0, y1 - y0);
      for (int k = 0; k < length; ++k) {
        const float f = k / length;
        const AffineTransform t = AffineTransform::scaling(c.squeeze, 1) *
                                  nodeTransform(x0 + f * (x1 - x0), y0 + f * (y1 - y0), side, side, c.scale,
                                                c.scale, float(random.next() % 361));
        fast.drawTexture(*brush, t, {.blend = BlendMode::Erase});
        PlainCompositor::drawReference(*plain.texture(), *brush, {0, 0, side, side}, t,
                                       {.blend = BlendMode::Erase});
      }
    }
    // Averaged over the pixels either way touched, so the untouched rest cannot dilute a fault.
    double total = 0;
    int touched = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const int a = fast.pixelAt(x, y).a, b = plain.pixelAt(x, y).a;
        if (a == 255 && b == 255) continue;
        total += std::abs(a - b);
        ++touched;
      }
    }
    ASSERT_GT(touched, 1000) << c.brush;
    EXPECT_LE(total / touched, 0.01 * 255)
        << c.brush << " brush of " << c.size << " at scale " << c.scale << ", squeezed " << c.squeeze;
  }
}

}  // namespace
}  // namespace stage
