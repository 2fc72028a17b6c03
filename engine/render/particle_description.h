#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/vec2.h"
#include "engine/platform/file_utils.h"
#include "engine/render/blend_mode.h"
#include "engine/render/texture.h"

namespace stage {

// What a particle emitter makes, as read from a particle plist (the XML format of the common particle
// design tools). Angles are in degrees, sizes and distances in design units, times in seconds.
struct ParticleDescription {
  // Ceilings on what a file may ask for: far above any real effect (the game's largest keeps 150
  // particles alive, none is wider than a tenth of the screen), far below a frame that stalls on
  // making and drawing particles, or numbers that overflow the drawing's fixed-point arithmetic.
  static constexpr int kMaxParticles = 2000;
  // As wide as the design area: a particle larger than the screen is no particle.
  static constexpr float kMaxParticleSize = 1024;
  // Particles alive at once times the area of the largest, in square design units: about two and a half
  // screens' worth, nine times the game's largest effect (150 particles of up to 38 units across),
  // drawn in a few tens of milliseconds (bench/particles_bench).
  static constexpr double kMaxCoverage = 2e6;
  // Any other number: distances, speeds, accelerations, angles, times and their variances.
  static constexpr float kMaxMagnitude = 1e6f;

  // How particles move: pushed by a speed and accelerations, or circling the source.
  enum class Mode { Gravity, Radius };

  // False for a missing or corrupt file: such a description emits nothing.
  bool valid = false;
  Mode mode = Mode::Gravity;
  int maxParticles = 0;
  // Seconds of emission; -1 for ever.
  float duration = -1;
  float lifespan = 0, lifespanVariance = 0;
  // Direction of emission (gravity mode) or starting angle around the source (radius mode).
  float angle = 0, angleVariance = 0;
  Vec2 sourcePositionVariance;

  // Gravity mode.
  float speed = 0, speedVariance = 0;
  Vec2 gravity;
  float radialAcceleration = 0, radialAccelerationVariance = 0;
  float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

  // Radius mode.
  float maxRadius = 0, maxRadiusVariance = 0;
  float minRadius = 0, minRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;

  // Diameters; a finish size of -1 keeps the start size.
  float startSize = 0, startSizeVariance = 0;
  float finishSize = 0, finishSizeVariance = 0;
  // Spin of each particle, clockwise.
  float rotationStart = 0, rotationStartVariance = 0;
  float rotationEnd = 0, rotationEndVariance = 0;
  Color4F startColor, startColorVariance;
  Color4F finishColor, finishColorVariance;

  // OpenGL blend factors as written in the file, and the blend the canvas uses for them.
  uint32_t blendSource = 1, blendDestination = 0x303;
  BlendMode blend = BlendMode::Normal;

  // The particle picture: embedded in the file, or else named.
  std::string textureFileName;
  RefPtr<Texture> embeddedTexture;

  // Particles started per second: enough to keep maxParticles alive.
  float emissionRate() const { return lifespan > 0 ? float(maxParticles) / lifespan : 0; }

  // The largest description file read: a real one, even with its picture embedded, is well under 1 MB.
  static constexpr size_t kMaxDescriptionBytes = size_t(16) << 20;

  // Where a problem with a file goes, as one line naming the file.
  using Warn = std::function<void(const std::string& message)>;
  // Writes a warning line on stderr.
  static void printWarning(const std::string& message);

  // Reads XML plist bytes; the file's problems, if any, go to `warn` as one line. Numbers beyond what
  // an effect can hold are capped.
  static ParticleDescription parse(const std::vector<uint8_t>& bytes, const std::string& name,
                                   const Warn& warn = printWarning);
  // Reads the named file through the asset search folders; a missing file gives an invalid description.
  static ParticleDescription load(const FileUtils& files, const std::string& name,
                                  const Warn& warn = printWarning);
};

}  // namespace stage
