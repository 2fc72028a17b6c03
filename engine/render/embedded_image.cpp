/*
 * Unpacks a picture in stages: text to bytes, gzip data to PNG bytes when the gzip signature is
 * present, and PNG bytes to a texture. Each stage runs only if the one before it succeeded, and a
 * failure ends the decode with a null texture. The helpers return optional buffers, so partly
 * decoded bytes never reach the next stage.
 */
#include "engine/render/embedded_image.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/png_codec.h"

namespace stage {
namespace {

// An embedded picture larger than this is taken as corrupt rather than inflated further.
constexpr size_t kMaxInflatedBytes = 16u << 20;
constexpr size_t kInflateStep = 64u << 10;

// The table is built at compile time. Characters outside the alphabet hold -1, since 0 is the
// value of 'A'.
constexpr std::array<int8_t, 256> kBase64Values = [] {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < kAlphabet.size(); ++i) values[uint8_t(kAlphabet[i])] = int8_t(i);
  return values;
}();

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Whitespace is skipped; anything after the first '=' must be padding or whitespace.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0;
  bool padding = false;
  for (const char c : text) {
    if (isSpace(c)) continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    // The cast to uint8_t keeps characters above 127 from becoming negative indexes where char is
    // signed.
    const int value = kBase64Values[uint8_t(c)];
    // Data after padding is refused, so two padded texts joined together do not decode as one.
    if (value < 0 || padding) return std::nullopt;
    bits = bits << 6 | uint32_t(value);
    if (++count == 4) {
      out.push_back(uint8_t(bits >> 16));
      out.push_back(uint8_t(bits >> 8));
      out.push_back(uint8_t(bits));
      bits = 0;
      count = 0;
    }
  }
  // A single leftover character carries six bits, too few for a byte.
  if (count == 1) return std::nullopt;
  // Two leftover characters hold 12 bits, of which the low four are dropped: "QQ" gives 16 << 6 |
  // 16 = 1040, and 1040 >> 4 is 65. Three hold 18 bits and drop two.
  if (count == 2) out.push_back(uint8_t(bits >> 4));
  if (count == 3) {
    out.push_back(uint8_t(bits >> 10));
    out.push_back(uint8_t(bits >> 2));
  }
  return out;
}

bool isGzip(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
}

std::optional<std::vector<uint8_t>> gunzip(const std::vector<uint8_t>& packed, std::string& problem) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
  // format.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    problem = "cannot start gzip decoding";
    return std::nullopt;
  }
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = uInt(packed.size());
  std::vector<uint8_t> out;
  int status = Z_OK;
  while (status == Z_OK) {
    // The limit is a whole number of steps, so testing before each step keeps the output from ever
    // growing past it.
    if (out.size() >= kMaxInflatedBytes) {
      problem = "gzip data inflates beyond the size limit";
      break;
    }
    const size_t used = out.size();
    out.resize(used + kInflateStep);
    // The output pointer is set again on each turn because resize may have moved the buffer.
    stream.next_out = out.data() + used;
    stream.avail_out = uInt(kInflateStep);
    status = inflate(&stream, Z_NO_FLUSH);
    // Cuts off the part of the step that inflate left unused, so the next turn appends right after
    // the real data.
    out.resize(out.size() - stream.avail_out);
    // No progress with input left over means the stream is truncated.
    if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)) {
      problem = "gzip data is truncated";
      break;
    }
  }
  inflateEnd(&stream);
  // Only Z_STREAM_END proves that the stream was complete and its checksum matched; output
  // gathered before any other status is discarded.
  if (status != Z_STREAM_END) {
    if (problem.empty()) problem = "gzip data is corrupt";
    return std::nullopt;
  }
  return out;
}

}  // namespace

RefPtr<Texture> decodeEmbeddedImage(std::string_view base64, std::string& problem) {
  auto bytes = decodeBase64(base64);
  // Empty or all-whitespace text decodes to an empty buffer without an error, so it needs its own
  // test.
  if (!bytes || bytes->empty()) {
    problem = "embedded image is not base64";
    return nullptr;
  }
  // A PNG begins with byte 0x89, so a plain one cannot be mistaken for gzip.
  if (isGzip(*bytes)) {
    bytes = gunzip(*bytes, problem);
    if (!bytes) return nullptr;
  }
  RefPtr<Texture> texture = decodePng(*bytes);
  if (!texture) problem = "embedded image is not a PNG";
  return texture;
}

}  // namespace stage
