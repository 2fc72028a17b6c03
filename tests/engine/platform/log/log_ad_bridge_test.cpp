#include "engine/platform/log/log_ad_bridge.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace stage {
namespace {

// The text a bridge wrote into a temporary file.
std::string readAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(LogAdBridge, WritesOneLinePerCallAndAnswersNoString) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  ASSERT_TRUE(file);
  LogAdBridge bridge(file.get());
  bridge.callVoid("bannerAdTop");
  bridge.callVoidInt("showRectangleBanner", -4);
  EXPECT_EQ(bridge.callString("bannerHeight"), std::nullopt);
  // A name that is not NUL-terminated where the view ends.
  bridge.callVoid(std::string_view("moreAppsXYZ", 8));
  EXPECT_EQ(readAll(file.get()),
            "ad: bannerAdTop()\nad: showRectangleBanner(-4)\nad: bannerHeight()\nad: moreApps()\n");
}

}  // namespace
}  // namespace stage
