#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stage::testing {

// One value read from JSON text: what the automation driver answers, read back by test clients.
class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  // Reads one complete JSON text; nullopt when it is not valid JSON.
  static std::optional<JsonValue> parse(std::string_view text);

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool boolean() const { return flag_; }
  double number() const { return number_; }
  const std::string& text() const { return text_; }
  const std::vector<JsonValue>& items() const { return items_; }
  // The member `name` of an object, or a null value when there is none.
  const JsonValue& operator[](const std::string& name) const;
  bool has(const std::string& name) const { return members_.contains(name); }

 private:
  friend class JsonReader;
  Kind kind_ = Kind::Null;
  bool flag_ = false;
  double number_ = 0;
  std::string text_;
  std::vector<JsonValue> items_;
  std::map<std::string, JsonValue> members_;
};

}  // namespace stage::testing
