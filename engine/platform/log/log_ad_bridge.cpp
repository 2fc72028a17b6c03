/*
 * Prints each ad call as one line and flushes it at once, so the log is complete up to the last
 * call even after a crash.
 */
#include "engine/platform/log/log_ad_bridge.h"

namespace stage {
namespace {

// The precision of %.*s must be an int; it bounds names that have no NUL at their end.
int width(std::string_view s) { return static_cast<int>(s.size()); }

}  // namespace

void LogAdBridge::callVoid(std::string_view method) {
  std::fprintf(out_, "ad: %.*s()\n", width(method), method.data());
  std::fflush(out_);
}

void LogAdBridge::callVoidInt(std::string_view method, int arg) {
  std::fprintf(out_, "ad: %.*s(%d)\n", width(method), method.data(), arg);
  std::fflush(out_);
}

std::optional<std::string> LogAdBridge::callString(std::string_view method) {
  callVoid(method);
  return std::nullopt;
}

}  // namespace stage
