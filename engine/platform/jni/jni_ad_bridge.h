#pragma once

#include <jni.h>

#include <string>

#include "engine/platform/ad_bridge.h"

namespace stage {

// The Java class the bridge calls, a build setting in JNI form ("org/sprinkle/ads/AdBridge").
inline constexpr const char* kDefaultAdClass = SPRINKLE_AD_CLASS;

// Calls static methods of the app's Java ad class through JNI, on the thread that calls it (which the
// JVM must know: the app's main thread). A method that is missing or throws is logged on stderr in one
// line and skipped; its exception is cleared so that later calls still work.
class JniAdBridge final : public AdBridge {
 public:
  // `vm` must outlive the bridge; `classPath` is in JNI form, slashes between the package parts.
  explicit JniAdBridge(JavaVM* vm, std::string classPath = kDefaultAdClass);

  void callVoid(std::string_view method) override;
  void callVoidInt(std::string_view method, int arg) override;
  std::optional<std::string> callString(std::string_view method) override;

 private:
  struct Call;

  JavaVM* vm_;
  std::string classPath_;
};

// Turns the JVM's modified UTF-8 (NUL as two bytes, characters beyond U+FFFF as two three-byte
// surrogates) into standard UTF-8.
std::string modifiedUtf8ToUtf8(std::string_view text);

}  // namespace stage
