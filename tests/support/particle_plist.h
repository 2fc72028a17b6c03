#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace stage::testing {

// Builds a particle plist as the common particle design tools write it: a still, white, opaque
// emitter of 60 particles living 1 s, emitting for ever with normal blending, until keys are changed.
class ParticlePlist {
 public:
  ParticlePlist();

  // Sets a key to a number written as <real>.
  ParticlePlist& real(const std::string& key, double value);
  // Sets a key to a number written as <integer> (or an empty <integer/> with `empty`).
  ParticlePlist& integer(const std::string& key, int64_t value);
  ParticlePlist& emptyInteger(const std::string& key);
  ParticlePlist& string(const std::string& key, const std::string& value);
  // Embeds a picture file's bytes as textureImageData, gzip-compressed unless `gzip` is false.
  ParticlePlist& embed(const std::vector<uint8_t>& pictureBytes, bool gzip = true);
  ParticlePlist& remove(const std::string& key);

  std::string xml() const;
  // Writes the XML into a file.
  void write(const std::string& path) const;

 private:
  std::map<std::string, std::string> elements_;
};

// Helpers for embedded data.
std::string base64(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFile(const std::string& path);

}  // namespace stage::testing
