#pragma once

#include "engine/platform/ad_bridge.h"

namespace stage {

// The page's ad bridge: there is no Java side, so each call is a line on the browser's console and an
// entry {method, arg} in the page's `sprinkle.ads` list, which tests read.
class WebAdBridge final : public AdBridge {
 public:
  void callVoid(std::string_view method) override;
  void callVoidInt(std::string_view method, int arg) override;
  // Records the call and answers nullopt, as a Java side without the method would.
  std::optional<std::string> callString(std::string_view method) override;
};

}  // namespace stage
