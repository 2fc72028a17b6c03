/*
 * Builds JSON text by appending to one string, with needComma_ as the only state that decides on
 * separators. Values and opening brackets call separate() first; an opening bracket or a key then
 * clears the flag, and a closing bracket sets it. Nesting is not checked, so callers must pair
 * each begin with its end and follow each key with one value.
 */
#include "tools/sprinkle-drive/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace drive {

void JsonWriter::separate() {
  if (needComma_) out_ += ", ";
  needComma_ = true;
}

JsonWriter& JsonWriter::beginObject() {
  separate();
  out_ += '{';
  needComma_ = false;
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  out_ += '}';
  // The closed object is itself a finished element, so whatever follows needs a comma even if the
  // object was empty.
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  separate();
  out_ += '[';
  needComma_ = false;
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  out_ += ']';
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  // Writing the name as a string value gives it the comma and the escaping; the flag is then
  // cleared so that none lands after the colon.
  value(name);
  out_ += ": ";
  needComma_ = false;
  return *this;
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 (a stray, overlong or
// surrogate sequence, or one past U+10FFFF).
size_t utf8SequenceLength(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The narrowed ranges refuse E0 80 80 (overlong), ED A0 80 (a surrogate) and F4 90 80 80 (past
    // U+10FFFF).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size test comes first, so no byte past the end is read.
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

JsonWriter& JsonWriter::value(std::string_view text) {
  separate();
  out_ += '"';
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // Input lines may hold any bytes; the answer must stay valid UTF-8 for strict readers.
      const size_t length = utf8SequenceLength(text.substr(i));
      if (length == 0) {
        // Only one byte is consumed, so ED A0 80 becomes three replacement characters.
        out_ += "\\ufffd";
      } else {
        out_.append(text.substr(i, length));
        // The loop's own increment steps over the last byte.
        i += length - 1;
      }
      continue;
    }
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out_ += buf;
        } else {
          out_ += char(c);
        }
    }
  }
  out_ += '"';
  return *this;
}

namespace {
// Writes the fewest digits that read back as the same T. Keeping float apart from double makes
// 0.1f print as 0.1 and not as 0.10000000149011612.
template <class T>
void appendShortest(std::string& out, T number) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, number);
  out.append(buf, res.ptr);
}
}  // namespace

JsonWriter& JsonWriter::value(double number) {
  // JSON has no NaN or infinity. This returns before separate(), since null() calls it and a
  // second call would add a stray comma.
  if (!std::isfinite(number)) return null();
  separate();
  appendShortest(out_, number);
  return *this;
}

JsonWriter& JsonWriter::value(float number) {
  if (!std::isfinite(number)) return null();
  separate();
  appendShortest(out_, number);
  return *this;
}

JsonWriter& JsonWriter::value(int64_t number) {
  separate();
  out_ += std::to_string(number);
  return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
  separate();
  out_ += flag ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  separate();
  out_ += "null";
  return *this;
}

}  // namespace drive
