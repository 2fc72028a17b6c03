/*
 * Records a frame's draws, fills and clips as a list of ops, compares two such lists to find the
 * pixels that changed, and repaints just those. Recording gives each painting op a clipped pixel
 * footprint and a hash of its look. The comparison pairs equal ops of both frames and turns the
 * footprints of the rest into damage. Redrawing clears the damaged boxes and runs the ops over
 * them in recorded order, so what lies outside keeps its pixels.
 */
#include "engine/scene/display_list.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

#include "engine/render/draw_placement.h"

namespace stage {
namespace {

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
// Hashes the bits, so 0.0 and -0.0 usually hash apart though they compare equal; such a pair
// counts as changed, which costs a redraw but no wrong pixel.
uint64_t mixFloat(uint64_t h, float f) { return mix(h, std::bit_cast<uint32_t>(f)); }

// The design-unit box of whole canvas pixels.
Rect designBox(const PixelBox& b, int canvasHeight) {
  // Pixel rows count down from the top, design units up from the bottom: on a canvas 600 high,
  // rows 10 to 50 become y 550, height 40.
  return {float(b.x0), float(canvasHeight - b.y1), float(b.width()), float(b.height())};
}

bool overlaps(const PixelBox& a, const PixelBox& b) { return !a.intersect(b).empty(); }

// Positions in `sequence` of one longest strictly increasing subsequence (values -1 are skipped).
std::vector<size_t> longestIncreasing(const std::vector<int>& sequence) {
  // For 2, 0, 1: the 0 replaces the 2 as the best run of length 1, then the 1 extends it, giving
  // the run 0, 1. The values at tails stay strictly increasing, as the binary search requires.
  std::vector<size_t> tails;  // tails[k]: position ending the best run of length k + 1
  std::vector<size_t> previous(sequence.size(), SIZE_MAX);
  for (size_t i = 0; i < sequence.size(); ++i) {
    if (sequence[i] < 0) continue;
    auto at = std::lower_bound(tails.begin(), tails.end(), sequence[i],
                               [&](size_t t, int v) { return sequence[t] < v; });
    if (at != tails.begin()) previous[i] = *(at - 1);
    if (at == tails.end())
      tails.push_back(i);
    else
      *at = i;
  }
  std::vector<size_t> run;
  // Follows the links back from the end of the longest run, so positions come out last first.
  for (size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = previous[i]) run.push_back(i);
  return run;
}

}  // namespace

DisplayList DisplayList::record(Canvas& canvas, const std::function<void(Canvas&)>& drawFrame) {
  DisplayList list(canvas.width(), canvas.height());
  canvas.setRecorder(&list);
  drawFrame(canvas);
  // Detached before returning, so the canvas keeps no pointer to this local list.
  canvas.setRecorder(nullptr);
  return list;
}

bool DisplayList::Op::sameLook(const Op& o) const {
  // The hash turns most mismatches away at once; the fields settle collisions. The footprint is
  // not hashed, so the same draw under another clip is told apart here.
  return hash == o.hash && kind == o.kind && generation == o.generation && area == o.area &&
         toCanvas == o.toCanvas && style.opacity == o.style.opacity && style.tint == o.style.tint &&
         style.blend == o.style.blend && color == o.color && footprint == o.footprint;
}

void DisplayList::addPainting(Op op) {
  op.footprint = op.footprint.intersect(clipBox());
  if (op.footprint.empty()) return;
  uint64_t h = mix(uint64_t(op.kind), op.generation);
  for (float f : {op.area.minX(), op.area.minY(), op.area.size.width, op.area.size.height, op.toCanvas.a,
                  op.toCanvas.b, op.toCanvas.c, op.toCanvas.d, op.toCanvas.tx, op.toCanvas.ty})
    h = mixFloat(h, f);
  h = mix(h, uint64_t(op.style.opacity) | uint64_t(op.style.tint.r) << 8 | uint64_t(op.style.tint.g) << 16 |
                 uint64_t(op.style.tint.b) << 24 | uint64_t(op.style.blend) << 32);
  h = mix(h, uint64_t(op.color.r) | uint64_t(op.color.g) << 8 | uint64_t(op.color.b) << 16 |
                 uint64_t(op.color.a) << 24);
  op.hash = h;
  ops_.push_back(std::move(op));
}

void DisplayList::recordDraw(const Texture& texture, const Rect& region, const AffineTransform& toCanvas,
                             const DrawStyle& style) {
  if (!texture.image() || style.opacity == 0) return;
  const DrawPlacement placement = DrawPlacement::compute(texture.width(), texture.height(), region, toCanvas,
                                                         height_, texture.contentBox());
  if (!placement.drawable) return;
  Op op(Kind::Draw, region);
  // The reference keeps the picture alive for as long as the list may be redrawn or replayed.
  op.texture = RefPtr<Texture>(const_cast<Texture*>(&texture));
  op.generation = texture.generation();
  op.toCanvas = toCanvas;
  op.style = style;
  op.footprint = placement.destBox;
  addPainting(std::move(op));
}

void DisplayList::recordFill(const Rect& box, Color4B color) {
  if (color.a == 0) return;
  Op op(Kind::Fill, box);
  op.color = color;
  op.footprint = pixelBoxOf(box, height_);
  addPainting(std::move(op));
}

void DisplayList::recordPushClip(const Rect& box) {
  // Kept already cut by the clips around it, while the op stores the box as given for redraw and
  // replay.
  clips_.push_back(pixelBoxOf(box, height_).intersect(clipBox()));
  ops_.emplace_back(Kind::PushClip, box);
}

void DisplayList::recordPopClip() {
  if (clips_.empty()) return;  // the canvas ignores it too
  clips_.pop_back();
  ops_.emplace_back(Kind::PopClip, Rect{});
}

std::vector<const DisplayList::Op*> DisplayList::paintings() const {
  // These point into ops_, so they hold only until another op is recorded.
  std::vector<const Op*> out;
  out.reserve(ops_.size());
  for (const Op& op : ops_)
    if (op.kind == Kind::Draw || op.kind == Kind::Fill) out.push_back(&op);
  return out;
}

void DisplayList::matchUnchanged(const std::vector<const Op*>& before, const std::vector<const Op*>& after,
                                 std::vector<bool>& keptBefore, std::vector<bool>& keptAfter) {
  // Each later draw takes the first unclaimed earlier one with the same look; of those pairs, the longest
  // run that keeps the drawing order stays, so every pixel outside the damage sees the same draws in
  // the same order as before.
  std::unordered_map<uint64_t, std::vector<int>> byHash;
  // Filled from the back, so the earliest unclaimed draw sits at the end of its bucket.
  for (int i = int(before.size()) - 1; i >= 0; --i) byHash[before[size_t(i)]->hash].push_back(i);
  std::vector<int> partner(after.size(), -1);
  for (size_t i = 0; i < after.size(); ++i) {
    auto found = byHash.find(after[i]->hash);
    if (found == byHash.end()) continue;
    std::vector<int>& candidates = found->second;  // unclaimed, latest first
    for (auto c = candidates.rbegin(); c != candidates.rend(); ++c) {
      if (!before[size_t(*c)]->sameLook(*after[i])) continue;
      partner[i] = *c;
      // A reverse iterator's base lies one place past its element, so stepping on first makes
      // base() point at the claimed entry itself.
      candidates.erase(std::next(c).base());
      break;
    }
  }
  keptBefore.assign(before.size(), false);
  keptAfter.assign(after.size(), false);
  // Before A B C, after C A B: the partners are 2, 0, 1, so A and B stay and C is damage in both
  // frames, although its look is the same.
  for (size_t i : longestIncreasing(partner)) {
    keptAfter[i] = true;
    keptBefore[size_t(partner[i])] = true;
  }
}

DamageRegion DisplayList::changesSince(const DisplayList& before) const {
  DamageRegion damage;
  if (before.width_ != width_ || before.height_ != height_) {
    damage.add(bounds());
    return damage;
  }
  const std::vector<const Op*> old = before.paintings(), now = paintings();
  std::vector<bool> keptOld, keptNow;
  matchUnchanged(old, now, keptOld, keptNow);
  // A sprite that moved adds its old footprint here, to uncover what was behind it, and its new
  // one below.
  for (size_t i = 0; i < old.size(); ++i)
    if (!keptOld[i]) damage.add(old[i]->footprint);
  for (size_t i = 0; i < now.size(); ++i)
    if (!keptNow[i]) damage.add(now[i]->footprint);
  return damage;
}

void DisplayList::replay(DrawRecorder& into) const {
  for (const Op& op : ops_) {
    switch (op.kind) {
      case Kind::Draw:
        into.recordDraw(*op.texture, op.area, op.toCanvas, op.style);
        break;
      case Kind::Fill:
        into.recordFill(op.area, op.color);
        break;
      case Kind::PushClip:
        into.recordPushClip(op.area);
        break;
      case Kind::PopClip:
        into.recordPopClip();
        break;
    }
  }
}

void DisplayList::redraw(Canvas& canvas, const DamageRegion& area) const {
  if (area.empty()) return;
  constexpr Color4B kBlack{0, 0, 0, 255};
  const std::vector<PixelBox> boxes = area.boxes(bounds());
  // Opaque black wipes the old pixels first; see-through draws would otherwise blend over the
  // previous frame.
  for (const PixelBox& box : boxes) canvas.fillRect(designBox(box, height_), kBlack);
  // Draw by draw, each over the damaged boxes it reaches: the boxes are disjoint, so every pixel sees
  // the same draws in the same order as drawn box by box, with one set-up per draw where it can.
  int depth = 0;  // the frame's own clips
  for (const Op& op : ops_) {
    switch (op.kind) {
      case Kind::Draw:
      case Kind::Fill:
        paintWithin(canvas, op, boxes);
        break;
      case Kind::PushClip:
        canvas.pushClip(op.area);
        ++depth;
        break;
      case Kind::PopClip:
        canvas.popClip();
        --depth;
        break;
    }
  }
  // A frame may end with clips still open; closing them leaves the canvas's clip stack as it was
  // found.
  for (; depth > 0; --depth) canvas.popClip();
}

void DisplayList::paintWithin(Canvas& canvas, const Op& op, const std::vector<PixelBox>& boxes) const {
  auto paint = [&] {
    if (op.kind == Kind::Draw)
      canvas.drawTextureRegion(*op.texture, op.area, op.toCanvas, op.style);
    else
      canvas.fillRect(op.area, op.color);
  };
  // Boxes come in bands from the top, so the first that can reach the op is found by its bottom edge.
  const auto first = std::partition_point(boxes.begin(), boxes.end(),
                                          [&](const PixelBox& b) { return b.y1 <= op.footprint.y0; });
  auto last = first;
  // The boxes are disjoint, so no pixel counts twice and the sum equals the footprint's area just
  // when all of it is damaged: 10x4 and 10x6 shares fill a 10x10 footprint.
  int64_t damaged = 0;
  for (; last != boxes.end() && last->y0 < op.footprint.y1; ++last) {
    const PixelBox shared = last->intersect(op.footprint);
    if (!shared.empty()) damaged += int64_t(shared.width()) * shared.height();
  }
  if (damaged == 0) return;
  if (damaged == int64_t(op.footprint.width()) * op.footprint.height()) {
    paint();  // wholly damaged: its own clip already keeps it to its footprint
    return;
  }
  for (auto box = first; box != last; ++box) {
    if (!overlaps(*box, op.footprint)) continue;
    canvas.pushClip(designBox(*box, height_));
    paint();
    canvas.popClip();
  }
}

}  // namespace stage
