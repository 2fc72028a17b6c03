/*
 * Writes a 44-byte header and then the samples, byte by byte in little-endian order, so the file
 * does not depend on the host's byte order or on struct padding.
 */
#include "tools/sprinkle-assets/wav_writer.h"

#include <cstdio>
#include <fstream>

namespace assets {
namespace {

void put32(std::ofstream& out, uint32_t v) {
  const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  out.write(b, 4);
}

void put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {char(v), char(v >> 8)};
  out.write(b, 2);
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // Counts all that follows this field: 100 samples give 36 + 200 = 236.
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<uint32_t>(sampleRate));
  // Bytes per second, followed by bytes per sample frame and bits per sample.
  put32(out, static_cast<uint32_t>(sampleRate) * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, dataBytes);
  for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
  if (!out) {
    std::fprintf(stderr, "sprinkle-assets: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace assets
