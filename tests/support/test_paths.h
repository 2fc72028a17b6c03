#pragma once

#include <string>

namespace stage::testing {

// The placeholder asset pack the build generated.
std::string assetPackDir();
// The repository's root folder (test fixtures live under tests/).
std::string sourceDir();
// The build folder (programs, scratch output).
std::string binaryDir();

}  // namespace stage::testing
