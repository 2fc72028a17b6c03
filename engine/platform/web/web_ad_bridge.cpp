/*
 * Hands each call to the page's script; the hasArg flag tells a call without an argument from one
 * that passes 0.
 */
#include "engine/platform/web/web_ad_bridge.h"

#include <string>

// The page's side, in web_host.js.
extern "C" void stage_web_ad(const char* method, int hasArg, int arg);

namespace stage {

// The copy adds the NUL a string_view may lack and lasts until the call returns.
void WebAdBridge::callVoid(std::string_view method) { stage_web_ad(std::string(method).c_str(), 0, 0); }

void WebAdBridge::callVoidInt(std::string_view method, int arg) {
  stage_web_ad(std::string(method).c_str(), 1, arg);
}

std::optional<std::string> WebAdBridge::callString(std::string_view method) {
  callVoid(method);
  return std::nullopt;
}

}  // namespace stage
