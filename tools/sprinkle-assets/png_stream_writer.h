#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace assets {

// Writes an opaque RGB PNG file band by band, so that a picture taller than memory allows is never
// held whole: only the compressor's state and one band at a time.
class PngStreamWriter {
 public:
  // Opens `path` for a picture of `width` x `height` pixels and writes the header.
  PngStreamWriter(const std::string& path, int width, int height);
  ~PngStreamWriter();
  PngStreamWriter(const PngStreamWriter&) = delete;
  PngStreamWriter& operator=(const PngStreamWriter&) = delete;

  // Appends the rows of `band` (top row first); it must be as wide as the picture.
  void append(const stage::Texture& band);
  // Ends the file; false with a message on stderr when it could not be written whole.
  bool finish();

 private:
  void writeChunk(const char type[4], const uint8_t* data, size_t size);
  void deflateInto(const uint8_t* data, size_t size, bool last);

  std::string path_;
  std::FILE* file_ = nullptr;
  int width_, height_;
  int rowsWritten_ = 0;
  bool failed_ = false;
  struct Compressor;
  std::unique_ptr<Compressor> compressor_;
  std::vector<uint8_t> output_;
};

}  // namespace assets
