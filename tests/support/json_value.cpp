/*
 * Turns JSON text into a tree of values in one pass from left to right. The reader holds a view of
 * the text and a single position that its methods move forward; the character there picks the
 * method for the next value, and arrays and objects come back to that choice for their parts. A
 * failure travels up the calls as false and ends as an empty optional, so a half-filled value
 * never reaches the caller. Strings are copied out, so the text need only live as long as the
 * parse.
 */
#include "tests/support/json_value.h"

#include <cstdlib>

namespace stage::testing {

// A recursive-descent reader over the whole text; any fault makes the parse fail.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  std::optional<JsonValue> document() {
    JsonValue value;
    if (!read(value, 0)) return std::nullopt;
    skipSpace();
    // Only white space may follow the value, so "1 2" is refused here.
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  // Deeper nesting than any answer of the driver is refused rather than recursed into.
  static constexpr int kDeepest = 256;

  void skipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  // Leading space is skipped even when the character does not match; the character itself is
  // consumed only on a match.
  bool take(char c) {
    skipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  bool read(JsonValue& out, int depth) {
    // The outermost value has depth 0 and each container adds 1, so a value at depth 257 is
    // refused.
    if (depth > kDeepest) return false;
    skipSpace();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return readObject(out, depth);
    if (c == '[') return readArray(out, depth);
    if (c == '"') {
      out.kind_ = JsonValue::Kind::String;
      return readString(out.text_);
    }
    // Nothing is set for null, so `out` must come in freshly made, as it does from each caller.
    if (word("null")) return true;
    if (word("true") || word("false")) {
      out.kind_ = JsonValue::Kind::Bool;
      // `c` was read before word() moved the position, so it still tells true from false.
      out.flag_ = c == 't';
      return true;
    }
    return readNumber(out);
  }

  bool readNumber(JsonValue& out) {
    // strtod needs a terminated string, which a view is not. The limit of 64 characters avoids
    // copying the rest of the text for each number.
    const std::string rest(text_.substr(at_, 64));
    char* end = nullptr;
    out.number_ = std::strtod(rest.c_str(), &end);
    // Whatever no other branch recognised ends up here, so a stray character is refused because
    // strtod consumes nothing.
    if (end == rest.c_str()) return false;
    at_ += size_t(end - rest.c_str());
    out.kind_ = JsonValue::Kind::Number;
    return true;
  }

  bool readString(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char e = text_[at_++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          if (at_ + 4 > text_.size()) return false;
          const unsigned code =
              unsigned(std::strtoul(std::string(text_.substr(at_, 4)).c_str(), nullptr, 16));
          // The code becomes UTF-8: 00e9 gives the bytes c3 a9.
          at_ += 4;
          appendUtf8(out, code);
          break;
        }
        // A quote, a backslash or a slash stands for itself.
        default:
          out += e;
      }
    }
    return false;
  }

  // Surrogate pairs do not occur in the driver's answers; a lone one is kept as its own code point.
  static void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xc0 | (code >> 6));
      out += char(0x80 | (code & 0x3f));
    } else {
      // Four hex digits reach ffff at most, so three bytes are enough: 20ac gives e2 82 ac.
      out += char(0xe0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3f));
      out += char(0x80 | (code & 0x3f));
    }
  }

  bool readArray(JsonValue& out, int depth) {
    ++at_;
    out.kind_ = JsonValue::Kind::Array;
    // The loop below expects a value first, so the empty array is handled here. For the same
    // reason "[1,]" fails: after the comma, read() meets the bracket.
    if (take(']')) return true;
    do {
      JsonValue item;
      if (!read(item, depth + 1)) return false;
      out.items_.push_back(std::move(item));
    } while (take(','));
    return take(']');
  }

  bool readObject(JsonValue& out, int depth) {
    ++at_;
    out.kind_ = JsonValue::Kind::Object;
    if (take('}')) return true;
    do {
      // readString() steps over the opening quote without looking, so the space must be skipped
      // and the quote checked first.
      skipSpace();
      std::string name;
      if (at_ >= text_.size() || text_[at_] != '"' || !readString(name) || !take(':')) return false;
      JsonValue member;
      if (!read(member, depth + 1)) return false;
      // When a name occurs twice, the later value wins.
      out.members_[name] = std::move(member);
    } while (take(','));
    return take('}');
  }

  std::string_view text_;
  size_t at_ = 0;
};

std::optional<JsonValue> JsonValue::parse(std::string_view text) { return JsonReader(text).document(); }

const JsonValue& JsonValue::operator[](const std::string& name) const {
  // The shared null outlives every call, so the returned reference stays valid and lookups chain:
  // v["a"]["b"] is null when "a" is absent.
  static const JsonValue kNull;
  const auto found = members_.find(name);
  return found == members_.end() ? kNull : found->second;
}

}  // namespace stage::testing
