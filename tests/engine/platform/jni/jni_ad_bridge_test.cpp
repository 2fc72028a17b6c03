#include "engine/platform/jni/jni_ad_bridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace stage {
namespace {

using namespace std::string_literals;
using ::testing::HasSubstr;

// One JVM for the test program (JNI allows one per process), running the Java side built into the
// build tree. Checked JNI makes a call with a pending exception fatal and reports local references
// beyond a frame's capacity; the JVM's messages are collected here instead of going to stdout.
class Jvm {
 public:
  static Jvm& get() {
    static Jvm jvm;
    return jvm;
  }
  JavaVM* vm() const { return vm_; }
  JNIEnv* env() const { return env_; }
  // The JVM's messages since the last take.
  static std::string takeMessages() { return std::exchange(messages(), {}); }

 private:
  Jvm() {
    std::string classPath = "-Djava.class.path="s + SPRINKLE_JAVA_CLASSES_DIR;
    JavaVMOption options[] = {
        {classPath.data(), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&collect)},
    };
    JavaVMInitArgs args{JNI_VERSION_1_6, static_cast<jint>(std::size(options)), options, JNI_FALSE};
    if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &args) != JNI_OK) {
      std::fprintf(stderr, "the JVM did not start\n");
      std::abort();
    }
  }

  static std::string& messages() {
    static std::string text;
    return text;
  }
  static jint JNICALL collect(FILE*, const char* format, va_list args) {
    char line[1024];
    const int n = std::vsnprintf(line, sizeof line, format, args);
    messages() += line;
    return n;
  }

  JavaVM* vm_ = nullptr;
  JNIEnv* env_ = nullptr;
};

// The Java ad class's test switches and log, reached through JNI directly.
class JavaSide {
 public:
  explicit JavaSide(JNIEnv* env) : env_(env), cls_(env->FindClass(kDefaultAdClass)) {
    if (!cls_) {
      env->ExceptionDescribe();
      std::abort();
    }
  }
  ~JavaSide() { env_->DeleteLocalRef(cls_); }

  // The calls the Java side saw since the last take, separated by spaces.
  std::string takeCalls() {
    auto text = static_cast<jstring>(callStatic("takeCalls", "()Ljava/lang/String;"));
    const char* chars = env_->GetStringUTFChars(text, nullptr);
    std::string result(chars);
    env_->ReleaseStringUTFChars(text, chars);
    env_->DeleteLocalRef(text);
    return result;
  }
  void setFailing(bool on) { callStatic("setFailing", "(Z)V", static_cast<jboolean>(on)); }
  // nullopt sets a null string.
  void setBannerHeight(const std::optional<std::u16string>& text) {
    jstring value =
        text ? env_->NewString(reinterpret_cast<const jchar*>(text->data()), jsize(text->size())) : nullptr;
    callStatic("setBannerHeight", "(Ljava/lang/String;)V", value);
    if (value) env_->DeleteLocalRef(value);
  }

 private:
  template <class... Args>
  jobject callStatic(const char* name, const char* signature, Args... args) {
    jmethodID id = env_->GetStaticMethodID(cls_, name, signature);
    EXPECT_NE(id, nullptr) << name;
    jobject result = nullptr;
    if (signature[std::char_traits<char>::length(signature) - 1] == 'V') {
      env_->CallStaticVoidMethod(cls_, id, args...);
    } else {
      result = env_->CallStaticObjectMethod(cls_, id, args...);
    }
    EXPECT_FALSE(env_->ExceptionCheck()) << name;
    return result;
  }

  JNIEnv* env_;
  jclass cls_;
};

// Each test runs in a local frame of the default capacity, so references the bridge leaves behind
// show as a JVM warning; it starts and ends with no JVM message and nothing pending.
class JniAdBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(env->PushLocalFrame(16), JNI_OK);
    java.takeCalls();
    java.setFailing(false);
    java.setBannerHeight(u"0");
    Jvm::takeMessages();
  }
  void TearDown() override {
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(Jvm::takeMessages(), "");
    env->PopLocalFrame(nullptr);
  }

  // What the bridge writes on stderr while `action` runs.
  static std::string stderrOf(const std::function<void()>& action) {
    ::testing::internal::CaptureStderr();
    action();
    return ::testing::internal::GetCapturedStderr();
  }

  JNIEnv* env = Jvm::get().env();
  JavaSide java{env};
  JniAdBridge bridge{Jvm::get().vm()};
};

TEST_F(JniAdBridgeTest, CallsReachJavaInOrderWithTheirArguments) {
  for (const char* method :
       {"moreApps", "interstitialAd", "bannerAdTop", "bannerAdBottom", "hideBanner", "rectangleBannerHide"}) {
    bridge.callVoid(method);
  }
  bridge.callVoidInt("showRectangleBanner", 1);
  bridge.callVoidInt("showRectangleBanner", -2147483647 - 1);
  EXPECT_EQ(bridge.callString("bannerHeight"), "0");
  EXPECT_EQ(java.takeCalls(),
            "moreApps interstitialAd bannerAdTop bannerAdBottom hideBanner rectangleBannerHide "
            "showRectangleBanner(1) showRectangleBanner(-2147483648) bannerHeight");
}

// A call that cannot be made: the kind of call, the method, and the words of its log line.
struct SkippedCase {
  const char* label;
  std::function<void(AdBridge&)> call;
  const char* logged;
};

void PrintTo(const SkippedCase& c, std::ostream* os) { *os << '"' << c.logged << '"'; }

class SkippedCall : public JniAdBridgeTest, public ::testing::WithParamInterface<SkippedCase> {};

TEST_P(SkippedCall, IsLoggedInOneLineAndTheNextCallStillWorks) {
  const std::string log = stderrOf([&] { GetParam().call(bridge); });
  EXPECT_THAT(log, HasSubstr(GetParam().logged));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_FALSE(env->ExceptionCheck());

  java.setFailing(false);
  bridge.callVoid("moreApps");
  EXPECT_EQ(bridge.callString("bannerHeight"), "0");
  EXPECT_EQ(java.takeCalls(), GetParam().label + "moreApps bannerHeight"s);
}

// The label is what the Java side saw before the good calls: nothing, or the call that threw.
INSTANTIATE_TEST_SUITE_P(
    Calls, SkippedCall,
    ::testing::Values(
        SkippedCase{"", [](AdBridge& b) { b.callVoid("noSuchAd"); }, "noSuchAd()V skipped: method not found"},
        SkippedCase{"", [](AdBridge& b) { b.callVoidInt("moreApps", 3); },
                    "moreApps(I)V skipped: method not found"},
        SkippedCase{"", [](AdBridge& b) { EXPECT_EQ(b.callString("moreApps"), std::nullopt); },
                    "moreApps()Ljava/lang/String; skipped: method not found"},
        SkippedCase{"", [](AdBridge& b) { b.callVoid("showRectangleBanner"); },
                    "showRectangleBanner()V skipped: method not found"},
        SkippedCase{"", [](AdBridge& b) { b.callVoid(""); }, "()V skipped: method not found"},
        SkippedCase{
            "",
            [](AdBridge&) { JniAdBridge(Jvm::get().vm(), "org/sprinkle/ads/Missing").callVoid("moreApps"); },
            "org/sprinkle/ads/Missing.moreApps()V skipped: class not found"},
        SkippedCase{"", [](AdBridge&) { JniAdBridge(nullptr).callVoid("moreApps"); },
                    "moreApps()V skipped: no JVM"},
        SkippedCase{"moreApps ",
                    [](AdBridge& b) {
                      JavaSide(Jvm::get().env()).setFailing(true);
                      b.callVoid("moreApps");
                    },
                    "moreApps()V skipped: threw an exception"},
        SkippedCase{"showRectangleBanner(1) ",
                    [](AdBridge& b) {
                      JavaSide(Jvm::get().env()).setFailing(true);
                      b.callVoidInt("showRectangleBanner", 1);
                    },
                    "showRectangleBanner(I)V skipped: threw an exception"},
        SkippedCase{"bannerHeight ",
                    [](AdBridge& b) {
                      JavaSide(Jvm::get().env()).setFailing(true);
                      EXPECT_EQ(b.callString("bannerHeight"), std::nullopt);
                    },
                    "bannerHeight()Ljava/lang/String; skipped: threw an exception"}));

// A string the Java side answers (nullopt: null) and what the bridge gives back.
struct StringCase {
  std::optional<std::u16string> java;
  std::optional<std::string> expected;
};

// The expected bytes in hex, so that test names stay on one line.
void PrintTo(const StringCase& c, std::ostream* os) {
  if (!c.expected) {
    *os << "null";
    return;
  }
  *os << "bytes";
  for (unsigned char byte : *c.expected) *os << ' ' << std::hex << int(byte);
}

class StringAnswer : public JniAdBridgeTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(StringAnswer, ArrivesAsUtf8) {
  java.setBannerHeight(GetParam().java);
  EXPECT_EQ(bridge.callString("bannerHeight"), GetParam().expected);
  EXPECT_EQ(java.takeCalls(), "bannerHeight");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StringAnswer,
    ::testing::Values(StringCase{u"250", "250"}, StringCase{std::nullopt, std::nullopt}, StringCase{u"", ""},
                      StringCase{u"H\u00f6he \u2713", "H\xc3\xb6he \xe2\x9c\x93"},
                      // Beyond U+FFFF the JVM's own encoding differs from UTF-8.
                      StringCase{u"\U0001F600 \U0010FFFF", "\xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf"},
                      StringCase{u"a\0b"s, "a\0b"s},
                      // A lone surrogate has no UTF-8 form; its three bytes pass through.
                      StringCase{u"\xd800x"s, "\xed\xa0\x80x"}));

// Local references left behind would pile up over calls; checked JNI reports a frame of 16 that grows
// past about 50.
TEST_F(JniAdBridgeTest, LeavesNoLocalReferenceBehind) {
  // The check itself is live: 60 references kept in this frame are reported.
  for (int i = 0; i < 60; ++i) env->NewStringUTF("kept");
  java.takeCalls();
  EXPECT_THAT(Jvm::takeMessages(), HasSubstr("JNI local refs"));
  env->PopLocalFrame(nullptr);
  ASSERT_EQ(env->PushLocalFrame(16), JNI_OK);

  JniAdBridge missingClass(Jvm::get().vm(), "org/sprinkle/ads/Missing");
  stderrOf([&] {
    for (int i = 0; i < 50; ++i) {
      bridge.callVoid("moreApps");
      bridge.callVoidInt("showRectangleBanner", i);
      bridge.callString("bannerHeight");
      bridge.callVoid("noSuchAd");
      missingClass.callVoid("moreApps");
    }
    java.setBannerHeight(std::nullopt);
    for (int i = 0; i < 50; ++i) bridge.callString("bannerHeight");
    java.setFailing(true);
    for (int i = 0; i < 50; ++i) {
      bridge.callVoid("moreApps");
      bridge.callString("bannerHeight");
    }
    java.setFailing(false);
  });
  java.takeCalls();
  EXPECT_EQ(Jvm::takeMessages(), "");
}

}  // namespace
}  // namespace stage
