/*
 * Simulates short-lived particles from a description and draws each as a copy of one texture. An
 * update moves the living particles, drops the expired, emits new ones as time allows and may at
 * last take the emitter out of its parent. emit turns start and end values into rates per second,
 * which advance then applies. A particle stores its birthplace in world space and its motion as an
 * offset from it, so moving the emitter leaves earlier particles behind.
 */
#include "engine/scene/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/action/action.h"
#include "engine/platform/engine.h"
#include "engine/render/canvas.h"

namespace stage {
namespace {

constexpr float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// Radius-mode particles sit opposite their angle, as the particle design tools draw them.
Vec2 polarOffset(float angle, float radius) { return Vec2{-std::cos(angle), -std::sin(angle)} * radius; }

float clampUnit(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Clamping first keeps the value within the byte before the cast; rounding makes 0.5 come out as
// 128.
uint8_t tintLevel(float channel) { return uint8_t(std::lround(clampUnit(channel) * 255.0f)); }

}  // namespace

RefPtr<ParticleEmitter> ParticleEmitter::create(const std::string& plistName) {
  Engine& engine = currentEngine();
  // Every burst loads its file again: a bad file is named once, not once per burst.
  ParticleDescription description = ParticleDescription::load(
      engine.files(), plistName, [&engine](const std::string& message) { engine.warnOnce(message); });
  // An embedded texture wins over a named file. With neither, texture_ is null and the emitter
  // runs but draws nothing.
  RefPtr<Texture> texture = description.embeddedTexture;
  if (!texture && description.valid && !description.textureFileName.empty()) {
    texture = engine.textures().get(description.textureFileName);
  }
  // Each emitter its own seed, so bursts fired together differ; the engine's source keeps runs repeatable.
  auto emitter =
      makeRef<ParticleEmitter>(std::move(description), std::move(texture), engine.particleRandom().next());
  emitter->name_ = plistName;
  return emitter;
}

RefPtr<ParticleEmitter> ParticleEmitter::createWithDescription(ParticleDescription description,
                                                               RefPtr<Texture> texture, uint64_t seed) {
  return makeRef<ParticleEmitter>(std::move(description), std::move(texture), seed);
}

ParticleEmitter::ParticleEmitter(ParticleDescription description, RefPtr<Texture> texture, uint64_t seed)
    : description_(std::move(description)), texture_(std::move(texture)), random_(seed) {
  setAnchorPoint({0.5f, 0.5f});
  // With an invalid description nothing is emitted, so the first update goes straight to the
  // auto-remove test.
  active_ = description_.valid;
  particles_.reserve(size_t(description_.maxParticles));
  scheduleUpdate();
}

void ParticleEmitter::onEnter() {
  Node::onEnter();
  // Leaving a parent unschedules updates; coming back must bring them back.
  scheduleUpdate();
}

void ParticleEmitter::stopSystem() {
  // Only emission ends here; living particles go on moving in update until their time runs out.
  active_ = false;
  emitCredit_ = 0;
}

void ParticleEmitter::update(double dt) {
  const auto step = float(dt);
  // Runs before emission, so a new particle is first drawn in its starting state, not already aged
  // by dt.
  for (Particle& p : particles_) advance(p, step);
  std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= kTimeTolerance; });

  if (active_) {
    const auto limit = size_t(description_.maxParticles);
    const float rate = description_.emissionRate();
    // A rate of zero or less gives interval 0, and the loop below then fills the emitter up to its
    // limit in one update.
    const double interval = rate > 0 ? 1.0 / rate : 0;
    // Credit grows only while there is room, so time spent at the limit is not made up later by a
    // burst. At rate 10 the interval is 0.1: starting from no credit, a dt of 0.25 emits two
    // particles and carries 0.05 over, given room for both and a tolerance below 0.05.
    if (particles_.size() < limit) emitCredit_ += dt;
    const Vec2 source = nodeToWorldTransform().apply(Vec2{0, 0});
    while (particles_.size() < limit && emitCredit_ + kTimeTolerance >= interval) {
      emit(source);
      emitCredit_ -= interval;
      if (interval == 0) emitCredit_ = 0;
    }
    elapsed_ += dt;
    // Tested after the loop, so even a duration of 0 gets one chance to emit. A negative duration
    // sets no end.
    if (description_.duration >= 0 && elapsed_ + kTimeTolerance >= description_.duration) stopSystem();
  }

  // Must stay the last statement: leaving the parent may drop the last reference and destroy this
  // emitter.
  if (!active_ && particles_.empty() && autoRemove_ && parent()) removeFromParent();
}

void ParticleEmitter::emit(Vec2 worldSource) {
  const ParticleDescription& d = description_;
  Particle p{};
  p.origin = worldSource;
  p.timeToLive = std::max(0.0f, vary(d.lifespan, d.lifespanVariance));
  // Keeps the divisions below finite when the lifespan is 0. The particle keeps its timeToLive of
  // 0 and is dropped by the next update.
  const float life = std::max(p.timeToLive, 1e-6f);
  // Braces evaluate x before y, so a seed gives the same offset again; as plain function arguments
  // the two calls would have no fixed order.
  p.offset = {d.sourcePositionVariance.x * random_.nextSigned(),
              d.sourcePositionVariance.y * random_.nextSigned()};

  const Color4F start{clampUnit(vary(d.startColor.r, d.startColorVariance.r)),
                      clampUnit(vary(d.startColor.g, d.startColorVariance.g)),
                      clampUnit(vary(d.startColor.b, d.startColorVariance.b)),
                      clampUnit(vary(d.startColor.a, d.startColorVariance.a))};
  const Color4F finish{clampUnit(vary(d.finishColor.r, d.finishColorVariance.r)),
                       clampUnit(vary(d.finishColor.g, d.finishColorVariance.g)),
                       clampUnit(vary(d.finishColor.b, d.finishColorVariance.b)),
                       clampUnit(vary(d.finishColor.a, d.finishColorVariance.a))};
  p.color = start;
  p.colorDelta = {(finish.r - start.r) / life, (finish.g - start.g) / life, (finish.b - start.b) / life,
                  (finish.a - start.a) / life};

  p.size = std::max(0.0f, vary(d.startSize, d.startSizeVariance));
  // A finish size of exactly -1 means "keep the start size": sizeDelta becomes 0 and the finish
  // variance is not used.
  const float endSize =
      d.finishSize == -1 ? p.size : std::max(0.0f, vary(d.finishSize, d.finishSizeVariance));
  p.sizeDelta = (endSize - p.size) / life;
  p.rotation = vary(d.rotationStart, d.rotationStartVariance);
  p.rotationDelta = (vary(d.rotationEnd, d.rotationEndVariance) - p.rotation) / life;

  const float direction = radians(vary(d.angle, d.angleVariance));
  if (d.mode == ParticleDescription::Mode::Gravity) {
    const float speed = vary(d.speed, d.speedVariance);
    p.velocity = Vec2{std::cos(direction), std::sin(direction)} * speed;
    p.radialAcceleration = vary(d.radialAcceleration, d.radialAccelerationVariance);
    p.tangentialAcceleration = vary(d.tangentialAcceleration, d.tangentialAccelerationVariance);
  } else {
    p.radius = vary(d.maxRadius, d.maxRadiusVariance);
    // The radius runs from the maximum to the minimum: 100 to 20 over 2 seconds gives -40 per
    // second.
    p.radiusDelta = (vary(d.minRadius, d.minRadiusVariance) - p.radius) / life;
    p.angle = direction;
    p.spin = radians(vary(d.rotatePerSecond, d.rotatePerSecondVariance));
    // Replaces the source offset chosen above; in this mode angle and radius alone decide the
    // place.
    p.offset = polarOffset(p.angle, p.radius);
  }
  particles_.push_back(p);
}

void ParticleEmitter::advance(Particle& p, float dt) const {
  p.timeToLive -= dt;
  // The same test as the erase in update, so a particle left unmoved here is removed right after.
  if (p.timeToLive <= kTimeTolerance) return;
  if (description_.mode == ParticleDescription::Mode::Gravity) {
    const float distance = p.offset.length();
    // A particle exactly on its origin has no outward direction; the zero vector avoids dividing
    // by zero and leaves gravity as the only pull.
    const Vec2 outward = distance > 0 ? p.offset / distance : Vec2{};
    const Vec2 radial = outward * p.radialAcceleration;
    // The outward direction turned by a quarter: (1, 0) becomes (0, 1).
    const Vec2 tangential = Vec2{-outward.y, outward.x} * p.tangentialAcceleration;
    // Velocity changes before the offset uses it: from rest, a pull of -100 over 0.1 seconds gives
    // velocity -10 and moves the particle by -1 in this same step.
    p.velocity += (radial + tangential + description_.gravity) * dt;
    p.offset += p.velocity * dt;
  } else {
    p.angle += p.spin * dt;
    p.radius += p.radiusDelta * dt;
    p.offset = polarOffset(p.angle, p.radius);
  }
  p.color = {clampUnit(p.color.r + p.colorDelta.r * dt), clampUnit(p.color.g + p.colorDelta.g * dt),
             clampUnit(p.color.b + p.colorDelta.b * dt), clampUnit(p.color.a + p.colorDelta.a * dt)};
  p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
  p.rotation += p.rotationDelta * dt;
}

void ParticleEmitter::draw(Canvas& canvas, const AffineTransform& toCanvas) {
  if (!texture_) return;
  std::vector<PlacedDraw> draws;
  appendDraws(toCanvas, draws);
  for (const PlacedDraw& d : draws) canvas.drawTexture(*texture_, d.toCanvas, d.style);
}

void ParticleEmitter::appendDraws(const AffineTransform& toCanvas, std::vector<PlacedDraw>& draws) const {
  if (!texture_ || texture_->width() == 0 || particles_.empty()) return;
  const AffineTransform worldToLocal = worldToNodeTransform();
  const float w = float(texture_->width()), h = float(texture_->height());
  const AffineTransform centre = AffineTransform::translation(-w / 2, -h / 2);
  const float nodeOpacity = float(opacity()) / 255.0f;
  DrawStyle style;
  style.blend = description_.blend;
  for (const Particle& p : particles_) {
    // Particle alpha 0.5 at node opacity 128 gives 64. Values that round to 0 are skipped, as they
    // would add a draw that shows nothing.
    const auto alpha = uint8_t(std::lround(p.color.a * nodeOpacity * 255.0f));
    if (alpha == 0 || p.size <= 0) continue;
    style.opacity = alpha;
    style.tint = {tintLevel(p.color.r), tintLevel(p.color.g), tintLevel(p.color.b)};
    // toCanvas includes the emitter's current transform, so the birthplace is first taken back
    // through its inverse. If the emitter has moved from x 100 to 130, a particle born at 100
    // starts from local -30. The offset is added in local units, so it still turns and scales with
    // the emitter.
    const Vec2 at = worldToLocal.apply(p.origin) + p.offset;
    // The longer side of the texture becomes the particle's size: 64 x 32 at size 16 gives scale
    // 0.25, drawn as 16 x 8.
    const float scale = p.size / std::max(w, h);
    const AffineTransform placement = AffineTransform::translation(at.x, at.y) *
                                      AffineTransform::rotationClockwise(p.rotation) *
                                      AffineTransform::scaling(scale, scale) * centre;
    draws.push_back({toCanvas * placement, style});
  }
}

}  // namespace stage
