#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace stage::testing {

// A case's text as a parameterised test's name: letters and digits kept, anything else turned into '_'.
inline std::string testNameOf(std::string_view text) {
  std::string name(text);
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

}  // namespace stage::testing
