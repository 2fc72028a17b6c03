#pragma once

#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/render/canvas.h"
#include "engine/render/particle_description.h"
#include "engine/scene/node.h"

namespace stage {

// A particle system: the node's position is the source, its scale and rotation shape the particles'
// offsets and sizes. Live particles stay where they are in the world when the node moves, so an
// emitter carried by a moving sprite leaves a trail. Anchor (0.5, 0.5).
class ParticleEmitter : public Node {
 public:
  // An emitter of the named plist from the current engine's asset folders and pictures; a missing or
  // corrupt file gives an emitter that emits nothing.
  static RefPtr<ParticleEmitter> create(const std::string& plistName);
  // An emitter of a description in memory, drawing `texture` (may be null: nothing drawn); `seed` fixes
  // its random draws.
  static RefPtr<ParticleEmitter> createWithDescription(ParticleDescription description,
                                                       RefPtr<Texture> texture, uint64_t seed);
  ParticleEmitter(ParticleDescription description, RefPtr<Texture> texture, uint64_t seed);

  // The plist the emitter was made from ("" for one made in memory).
  const std::string& descriptionName() const { return name_; }
  // When set, the emitter leaves its parent once it has stopped and its last particle has died.
  void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
  // Seconds of emission from the start; -1 emits for ever.
  void setDuration(float seconds) { description_.duration = seconds; }
  // Stops emitting; live particles run out their lives.
  void stopSystem();
  // Particles alive now.
  size_t particleCount() const { return particles_.size(); }
  // True while the emitter still starts new particles.
  bool isActive() const { return active_; }

  void update(double dt) override;
  void draw(Canvas& canvas, const AffineTransform& toCanvas) override;
  // The particles' draws of the emitter's picture, in drawing order, as draw() makes them.
  void appendDraws(const AffineTransform& toCanvas, std::vector<PlacedDraw>& draws) const;
  void onEnter() override;

 private:
  struct Particle {
    Vec2 origin;  // the source in world units when the particle was born
    Vec2 offset;  // from the origin, in the emitter's units
    Vec2 velocity;
    float radialAcceleration, tangentialAcceleration;
    float angle, spin, radius, radiusDelta;  // radius mode; angle and spin (per second) in radians
    Color4F color, colorDelta;
    float size, sizeDelta;
    float rotation, rotationDelta;
    float timeToLive;
  };

  void emit(Vec2 worldSource);
  void advance(Particle& p, float dt) const;
  float vary(float value, float variance) { return value + variance * random_.nextSigned(); }

  std::string name_;
  ParticleDescription description_;
  RefPtr<Texture> texture_;
  SeededRandom random_;
  std::vector<Particle> particles_;
  bool active_ = true;
  bool autoRemove_ = false;
  double elapsed_ = 0;
  double emitCredit_ = 0;
};

}  // namespace stage
