#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stage {

// Calls static methods of the app's Java ad class by name and JNI signature.
class AdBridge {
 public:
  virtual ~AdBridge() = default;

  // Calls a static void method taking no argument ("()V").
  virtual void callVoid(std::string_view method) = 0;
  // Calls a static void method taking one int ("(I)V").
  virtual void callVoidInt(std::string_view method, int arg) = 0;
  // Calls a static method returning a string ("()Ljava/lang/String;"); nullopt when the method is
  // missing, throws or returns null.
  virtual std::optional<std::string> callString(std::string_view method) = 0;
};

}  // namespace stage
