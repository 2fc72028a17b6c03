/*
 * Builds particle plist text for tests, along with the bytes it can embed. The setters store
 * ready-made XML elements in one map by key, so setting a key again replaces its value, and they
 * return the builder for chaining. xml() wraps the map's entries in the plist frame, and write()
 * puts that text into a file. embed() passes picture bytes through base64(), after gzip() if
 * asked, and stores the result as a string.
 */
#include "tests/support/particle_plist.h"

#include <zlib.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace stage::testing {

ParticlePlist::ParticlePlist() {
  real("duration", -1)
      .integer("maxParticles", 60)
      .real("particleLifespan", 1)
      .real("particleLifespanVariance", 0);
  real("angle", 90).real("angleVariance", 0).real("speed", 0).real("speedVariance", 0);
  real("gravityx", 0).real("gravityy", 0).integer("emitterType", 0);
  real("startParticleSize", 8).real("startParticleSizeVariance", 0).real("finishParticleSize", 8);
  // Forms 16 keys, for example startColorRed with 1 and startColorVarianceRed with 0: Variance
  // goes before the channel name.
  for (const char* part : {"startColor", "finishColor"}) {
    for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
      real(std::string(part) + channel, 1);
      real(std::string(part) + "Variance" + channel, 0);
    }
  }
  real("sourcePositionx", 300).real("sourcePositiony", 200);
  real("sourcePositionVariancex", 0).real("sourcePositionVariancey", 0);
  integer("blendFuncSource", 1).integer("blendFuncDestination", 771);
  string("textureFileName", "particle.png");
}

ParticlePlist& ParticlePlist::real(const std::string& key, double value) {
  // to_chars ignores the locale, as a plist file must.
  char text[64];
  // Gives the shortest text that reads back as the same double, such as 0.5 or -1. That fits in 64
  // characters, so the error code is not checked.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  elements_[key] = "<real>" + std::string(text, end) + "</real>";
  return *this;
}

ParticlePlist& ParticlePlist::integer(const std::string& key, int64_t value) {
  elements_[key] = "<integer>" + std::to_string(value) + "</integer>";
  return *this;
}

ParticlePlist& ParticlePlist::emptyInteger(const std::string& key) {
  elements_[key] = "<integer/>";
  return *this;
}

ParticlePlist& ParticlePlist::string(const std::string& key, const std::string& value) {
  elements_[key] = "<string>" + value + "</string>";
  return *this;
}

ParticlePlist& ParticlePlist::embed(const std::vector<uint8_t>& pictureBytes, bool compress) {
  // The parameter is not named gzip as in the header, since that would hide the function called
  // here.
  return string("textureImageData", base64(compress ? gzip(pictureBytes) : pictureBytes));
}

ParticlePlist& ParticlePlist::remove(const std::string& key) {
  elements_.erase(key);
  return *this;
}

std::string ParticlePlist::xml() const {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, element] : elements_) out << "\t<key>" << key << "</key>\n\t" << element << "\n";
  out << "</dict>\n</plist>\n";
  return out.str();
}

void ParticlePlist::write(const std::string& path) const { std::ofstream(path, std::ios::binary) << xml(); }

std::string base64(const std::vector<uint8_t>& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Packs up to three bytes into 24 bits, with zeros for those past the end. The bytes 77 and 97
    // give the six-bit groups 19, 22 and 4, so T, W, E and one padding sign.
    const uint32_t n = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // Sized after the init, since the bound depends on the stream's settings; this room lets a
  // single Z_FINISH call complete the output.
  std::vector<uint8_t> out(deflateBound(&stream, uLong(bytes.size())) + 32);
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = uInt(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators keep the whitespace bytes that formatted reading would skip. A file
  // that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace stage::testing
