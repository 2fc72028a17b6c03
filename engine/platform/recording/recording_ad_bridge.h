#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ad_bridge.h"

namespace stage {

// One Java method call as it was made; arg is set only for methods that take an int.
struct AdCall {
  double t = 0;
  std::string method;
  std::optional<int> arg;
};

// Records every ad call with the time it was made, for tests and the driver.
class RecordingAdBridge final : public AdBridge {
 public:
  // The time to stamp on a call, in seconds (the engine reads no clock of its own).
  using Clock = std::function<double()>;

  explicit RecordingAdBridge(Clock clock);

  // Every call since construction or the last takeCalls(), in order.
  const std::vector<AdCall>& calls() const { return calls_; }
  // Hands over the calls recorded so far and starts a new log.
  std::vector<AdCall> takeCalls();
  // What string methods answer from now on; nullopt (the default) stands for a missing method or null.
  void setStringAnswer(std::optional<std::string> answer) { answer_ = std::move(answer); }

  void callVoid(std::string_view method) override;
  void callVoidInt(std::string_view method, int arg) override;
  std::optional<std::string> callString(std::string_view method) override;

 private:
  void record(std::string_view method, std::optional<int> arg);

  Clock clock_;
  std::optional<std::string> answer_;
  std::vector<AdCall> calls_;
};

}  // namespace stage
