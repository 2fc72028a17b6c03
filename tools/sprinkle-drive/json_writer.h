#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace drive {

// Builds one line of JSON; commas between members and elements are placed automatically.
class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // The name of the next member of the current object.
  JsonWriter& key(std::string_view name);
  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  // Times: double precision, shortest round-trip form; non-finite numbers print as null.
  JsonWriter& value(double number);
  // Coordinates: 32-bit floats, shortest form that reads back as the same float.
  JsonWriter& value(float number);
  JsonWriter& value(int64_t number);
  JsonWriter& value(int number) { return value(int64_t(number)); }
  JsonWriter& value(uint32_t number) { return value(int64_t(number)); }
  JsonWriter& value(bool flag);
  JsonWriter& null();

  const std::string& str() const { return out_; }

 private:
  void separate();
  std::string out_;
  bool needComma_ = false;
};

}  // namespace drive
