#pragma once

#include <string>
#include <vector>

namespace stage::testing {

// The lines of a text (such as captured stderr), without their newlines; none for an empty text.
std::vector<std::string> linesOf(const std::string& text);

}  // namespace stage::testing
