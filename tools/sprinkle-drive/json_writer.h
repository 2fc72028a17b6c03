#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace drive {

// Builds one line of JSON; commas between members and elements are placed automatically.
class JsonWriter {
 public:
  // Opens and closes an object or an array; every call returns the writer for chaining.
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // The name of the next member of the current object.
  JsonWriter& key(std::string_view name);
  // Text, escaped; bytes that are not UTF-8 become U+FFFD so that the line stays valid JSON.
  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  // Times: double precision, shortest round-trip form; non-finite numbers print as null.
  JsonWriter& value(double number);
  // Coordinates: 32-bit floats, shortest form that reads back as the same float.
  JsonWriter& value(float number);
  // Whole numbers, flags and null as JSON writes them.
  JsonWriter& value(int64_t number);
  JsonWriter& value(int number) { return value(int64_t(number)); }
  JsonWriter& value(uint32_t number) { return value(int64_t(number)); }
  JsonWriter& value(bool flag);
  JsonWriter& null();

  // The JSON written so far.
  const std::string& str() const { return out_; }

 private:
  void separate();
  std::string out_;
  bool needComma_ = false;
};

}  // namespace drive
