#include "engine/platform/jni/jni_ad_bridge.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace stage {
namespace {

constexpr const char* kVoidSignature = "()V";
constexpr const char* kIntSignature = "(I)V";
constexpr const char* kStringSignature = "()Ljava/lang/String;";

// Deletes a local reference when it goes out of scope: the app's main thread never returns to Java
// between calls, so every reference left behind would stay for the life of the process.
template <class T>
class LocalRef {
 public:
  LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  ~LocalRef() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  T get() const { return ref_; }

 private:
  JNIEnv* env_;
  T ref_;
};

// A three-byte sequence of modified UTF-8 decoded, or -1.
long decodeThreeBytes(std::string_view s, size_t i) {
  if (i + 2 >= s.size()) return -1;
  const auto b0 = static_cast<unsigned char>(s[i]), b1 = static_cast<unsigned char>(s[i + 1]),
             b2 = static_cast<unsigned char>(s[i + 2]);
  if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return -1;
  return ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
}

void appendFourBytes(std::string& out, long code) {
  out += static_cast<char>(0xF0 | (code >> 18));
  out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (code & 0x3F));
}

}  // namespace

std::string modifiedUtf8ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) == 0xC0 && i + 1 < s.size() &&
        static_cast<unsigned char>(s[i + 1]) == 0x80) {
      out += '\0';
      i += 2;
      continue;
    }
    const long high = decodeThreeBytes(s, i);
    const long low = high >= 0xD800 && high <= 0xDBFF ? decodeThreeBytes(s, i + 3) : -1;
    if (low >= 0xDC00 && low <= 0xDFFF) {
      appendFourBytes(out, 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
      i += 6;
      continue;
    }
    out += s[i++];
  }
  return out;
}

// One static method call in progress: the environment, the class and the method, with the log line
// for whatever goes wrong.
struct JniAdBridge::Call {
  Call(const JniAdBridge& bridge, std::string_view method, const char* signature)
      : bridge(bridge), method(method), signature(signature) {}

  // Looks the method up; false (after logging and clearing any exception) when it cannot be called.
  bool lookUp() {
    if (!bridge.vm_) return fail("no JVM");
    if (bridge.vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
      env = nullptr;
      return fail("this thread is not attached to the JVM");
    }
    cls = env->FindClass(bridge.classPath_.c_str());
    if (clearedException() || !cls) return fail("class not found");
    const std::string name(method);
    id = env->GetStaticMethodID(cls, name.c_str(), signature);
    if (clearedException() || !id) return fail("method not found");
    return true;
  }

  // After a call: false (after logging and clearing the exception) when the method threw.
  bool returned() { return !clearedException() || fail("threw an exception"); }

  bool clearedException() {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
  }

  bool fail(const char* what) {
    std::fprintf(stderr, "stage: ad call %s.%.*s%s skipped: %s\n", bridge.classPath_.c_str(),
                 static_cast<int>(method.size()), method.data(), signature, what);
    return false;
  }

  ~Call() {
    if (cls) env->DeleteLocalRef(cls);
  }

  const JniAdBridge& bridge;
  std::string_view method;
  const char* signature;
  JNIEnv* env = nullptr;
  jclass cls = nullptr;
  jmethodID id = nullptr;
};

JniAdBridge::JniAdBridge(JavaVM* vm, std::string classPath) : vm_(vm), classPath_(std::move(classPath)) {}

void JniAdBridge::callVoid(std::string_view method) {
  Call call(*this, method, kVoidSignature);
  if (!call.lookUp()) return;
  call.env->CallStaticVoidMethod(call.cls, call.id);
  call.returned();
}

void JniAdBridge::callVoidInt(std::string_view method, int arg) {
  Call call(*this, method, kIntSignature);
  if (!call.lookUp()) return;
  call.env->CallStaticVoidMethod(call.cls, call.id, static_cast<jint>(arg));
  call.returned();
}

std::optional<std::string> JniAdBridge::callString(std::string_view method) {
  Call call(*this, method, kStringSignature);
  if (!call.lookUp()) return std::nullopt;
  JNIEnv* env = call.env;
  LocalRef<jstring> text(env, static_cast<jstring>(env->CallStaticObjectMethod(call.cls, call.id)));
  if (!call.returned() || !text.get()) return std::nullopt;
  const char* chars = env->GetStringUTFChars(text.get(), nullptr);
  if (call.clearedException() || !chars) {
    call.fail("string could not be read");
    return std::nullopt;
  }
  // Modified UTF-8 holds no NUL byte, so the text ends at the first one.
  std::string result = modifiedUtf8ToUtf8(chars);
  env->ReleaseStringUTFChars(text.get(), chars);
  return result;
}

}  // namespace stage
