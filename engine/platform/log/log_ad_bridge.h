#pragma once

#include <cstdio>

#include "engine/platform/ad_bridge.h"

namespace stage {

// The desktop's ad bridge: there is no Java side, so each call is one line on a stream (stdout).
class LogAdBridge final : public AdBridge {
 public:
  // `out` must stay open while the bridge is used.
  explicit LogAdBridge(std::FILE* out = stdout) : out_(out) {}

  void callVoid(std::string_view method) override;
  void callVoidInt(std::string_view method, int arg) override;
  // Logs the call and answers nullopt, as a Java side without the method would.
  std::optional<std::string> callString(std::string_view method) override;

 private:
  std::FILE* out_;
};

}  // namespace stage
