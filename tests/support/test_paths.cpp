/*
 * Takes the source and build folders from compile-time macros and the asset folder from the tools'
 * default.
 */
#include "tests/support/test_paths.h"

#include "tools/common/program_options.h"

namespace stage::testing {

std::string assetPackDir() { return tools::defaultAssetRoot(); }
std::string sourceDir() { return SPRINKLE_SOURCE_DIR; }
std::string binaryDir() { return SPRINKLE_BINARY_DIR; }

}  // namespace stage::testing
