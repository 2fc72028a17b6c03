#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace stage {

template <class Signature>
class Handler;

// A slot for an event handler. Every call runs the one function object assigned (so a mutable lambda
// keeps its state from call to call), and a call keeps that object alive until it returns, even when the
// handler replaces itself or removes what holds it.
template <class R, class... Args>
class Handler<R(Args...)> {
 public:
  Handler() = default;
  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, Handler> && std::is_invocable_r_v<R, F&, Args...>) Handler&
  operator=(F&& function) {
    function_ = std::make_shared<std::function<R(Args...)>>(std::forward<F>(function));
    return *this;
  }

  explicit operator bool() const { return function_ && *function_; }
  R operator()(Args... args) const {
    const std::shared_ptr<std::function<R(Args...)>> running = function_;
    return (*running)(std::forward<Args>(args)...);
  }

 private:
  std::shared_ptr<std::function<R(Args...)>> function_;
};

}  // namespace stage
