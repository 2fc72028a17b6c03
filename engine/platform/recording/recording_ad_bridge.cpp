/*
 * Turns each ad call into a timed entry through record(), in the order the calls come; string
 * methods then give the preset answer, which stays for later calls.
 */
#include "engine/platform/recording/recording_ad_bridge.h"

#include <utility>

namespace stage {

RecordingAdBridge::RecordingAdBridge(Clock clock) : clock_(std::move(clock)) {}

std::vector<AdCall> RecordingAdBridge::takeCalls() { return std::exchange(calls_, {}); }

void RecordingAdBridge::record(std::string_view method, std::optional<int> arg) {
  // An empty clock would throw when called, so it stamps 0 instead.
  calls_.push_back({clock_ ? clock_() : 0.0, std::string(method), arg});
}

void RecordingAdBridge::callVoid(std::string_view method) { record(method, std::nullopt); }

void RecordingAdBridge::callVoidInt(std::string_view method, int arg) { record(method, arg); }

std::optional<std::string> RecordingAdBridge::callString(std::string_view method) {
  record(method, std::nullopt);
  return answer_;
}

}  // namespace stage
