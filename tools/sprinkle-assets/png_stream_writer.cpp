/*
 * Streams rows of pixels through zlib into the chunks of a PNG file. The constructor opens the
 * file and writes the header, append() takes the bands from top to bottom, and finish() closes the
 * stream once the rows are complete. Compressed data leaves through deflateInto(), which hands
 * each filled piece of `output_` to writeChunk(). The flag `failed_` is never cleared, so one
 * error turns later bands away and makes finish() return false.
 */
#include "tools/sprinkle-assets/png_stream_writer.h"

#include <pixman.h>
#include <zlib.h>

#include <cstring>

namespace assets {
namespace {

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kChunkBytes = 64u << 10;
constexpr uint8_t kNoFilter = 0;

void putBigEndian(uint8_t* at, uint32_t value) {
  at[0] = uint8_t(value >> 24);
  at[1] = uint8_t(value >> 16);
  at[2] = uint8_t(value >> 8);
  at[3] = uint8_t(value);
}

}  // namespace

struct PngStreamWriter::Compressor {
  z_stream stream{};
};

PngStreamWriter::PngStreamWriter(const std::string& path, int width, int height)
    : path_(path),
      file_(std::fopen(path.c_str(), "wb")),
      width_(width),
      height_(height),
      compressor_(std::make_unique<Compressor>()),
      output_(kChunkBytes) {
  failed_ =
      !file_ || width <= 0 || height <= 0 || deflateInit(&compressor_->stream, Z_DEFAULT_COMPRESSION) != Z_OK;
  if (failed_) return;
  std::fwrite(kSignature, 1, sizeof kSignature, file_);
  // The last three bytes stay zero: deflate compression, the standard filter set and no
  // interlacing.
  uint8_t header[13] = {};
  putBigEndian(header, uint32_t(width));
  putBigEndian(header + 4, uint32_t(height));
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  writeChunk("IHDR", header, sizeof header);
}

PngStreamWriter::~PngStreamWriter() {
  deflateEnd(&compressor_->stream);
  if (file_) std::fclose(file_);
}

void PngStreamWriter::writeChunk(const char type[4], const uint8_t* data, size_t size) {
  uint8_t head[8];
  putBigEndian(head, uint32_t(size));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  // With a null buffer zlib's crc32() returns its start value, which would lose the checksum of
  // the type, so an empty chunk such as IEND skips this call.
  if (size) crc = crc32(crc, data, uInt(size));
  uint8_t tail[4];
  putBigEndian(tail, uint32_t(crc));
  if (std::fwrite(head, 1, 8, file_) != 8 || (size && std::fwrite(data, 1, size, file_) != size) ||
      std::fwrite(tail, 1, 4, file_) != 4)
    failed_ = true;
}

void PngStreamWriter::deflateInto(const uint8_t* data, size_t size, bool last) {
  z_stream& stream = compressor_->stream;
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = uInt(size);
  int status = Z_OK;
  // A full buffer may mean that more output is waiting, so the loop goes round again; the last
  // call also repeats until the stream's end is written.
  do {
    stream.next_out = output_.data();
    stream.avail_out = uInt(output_.size());
    status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
    const size_t produced = output_.size() - stream.avail_out;
    if (produced) writeChunk("IDAT", output_.data(), produced);
  } while (stream.avail_out == 0 || (last && status != Z_STREAM_END && status >= 0));
  // Z_BUF_ERROR only means that no progress was possible, as when the round before used up the
  // input and filled the buffer exactly.
  if (status < 0 && status != Z_BUF_ERROR) failed_ = true;
}

void PngStreamWriter::append(const stage::Texture& band) {
  if (failed_ || !band.image() || band.width() != width_ || rowsWritten_ + band.height() > height_) {
    failed_ = true;
    return;
  }
  const auto* pixels = reinterpret_cast<const uint32_t*>(pixman_image_get_data(band.image()));
  const int stride = pixman_image_get_stride(band.image()) / 4;
  // One filter byte, then three bytes a pixel: a width of 2 gives 7 bytes, the second pixel in
  // bytes 4 to 6.
  std::vector<uint8_t> row(1 + size_t(width_) * 3);
  row[0] = kNoFilter;
  for (int y = 0; y < band.height(); ++y) {
    for (int x = 0; x < width_; ++x) {
      const uint32_t p = pixels[size_t(y) * stride + x];
      row[1 + x * 3] = uint8_t(p >> 16);
      row[2 + x * 3] = uint8_t(p >> 8);
      row[3 + x * 3] = uint8_t(p);
    }
    deflateInto(row.data(), row.size(), false);
  }
  rowsWritten_ += band.height();
}

bool PngStreamWriter::finish() {
  if (!failed_ && rowsWritten_ == height_) {
    deflateInto(nullptr, 0, true);
    writeChunk("IEND", nullptr, 0);
  } else {
    failed_ = true;
  }
  // Closing flushes what is still buffered, so its failure counts too; the null pointer then keeps
  // the destructor from closing again.
  if (file_ && std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_) std::fprintf(stderr, "sprinkle-assets: cannot write \"%s\"\n", path_.c_str());
  return !failed_;
}

}  // namespace assets
