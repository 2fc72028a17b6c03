#include "tests/support/test_paths.h"

namespace stage::testing {

std::string assetPackDir() { return SPRINKLE_ASSET_PACK_DIR; }
std::string sourceDir() { return SPRINKLE_SOURCE_DIR; }
std::string binaryDir() { return SPRINKLE_BINARY_DIR; }

}  // namespace stage::testing
