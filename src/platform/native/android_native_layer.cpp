#include "platform/native/android_native_layer.h"

#include "platform/engine/log.h"
#include "platform/native/jni_text.h"

#include <SDL_system.h>
#include <jni.h>

#include <string>

namespace burrow::native {
namespace {

jstring ToJava(JNIEnv* env, std::string_view text) {
  const std::u16string units = Utf8ToUtf16(text);
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string FromJava(JNIEnv* env, jstring text) {
  if (!text) return {};
  const jsize length = env->GetStringLength(text);
  const jchar* units = env->GetStringChars(text, nullptr);
  if (!units) return {};
  std::string out = Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length)));
  env->ReleaseStringChars(text, units);
  return out;
}

// Clears a pending Java exception so the next JNI call is legal; true when there was one.
bool ClearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionDescribe();  // to logcat, with the Java stack
  env->ExceptionClear();
  return true;
}

class AndroidNativeLayer : public NativeLayer {
 public:
  std::string_view backend() const override { return "android"; }

 protected:
  // The name is a checked Java identifier by now (NativeLayer::Call).
  void Send(std::string_view method, std::optional<std::string_view> argument) override {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) {
      log::Error("native {}: no JNI environment on this thread", method);
      return;
    }
    // Every local reference below is released with the frame, on every path.
    if (env->PushLocalFrame(4) != 0) {
      ClearException(env);
      log::Error("native {}: out of JNI local references", method);
      return;
    }
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!activity) {
      ClearException(env);
      log::Error("native {}: no current activity", method);
      env->PopLocalFrame(nullptr);
      return;
    }
    const std::string name(method);
    jclass type = env->GetObjectClass(activity);
    jmethodID id = env->GetMethodID(type, name.c_str(), argument ? "(Ljava/lang/String;)V" : "()V");
    if (!id || ClearException(env)) {
      log::Error("native {}: the activity has no method {}({})", method, name, argument ? "String" : "");
    } else {
      if (argument) env->CallVoidMethod(activity, id, ToJava(env, *argument));
      else env->CallVoidMethod(activity, id);
      if (ClearException(env)) log::Error("native {}: the activity's method threw", method);
    }
    env->PopLocalFrame(nullptr);
  }
};

}  // namespace

std::shared_ptr<NativeLayer> MakeAndroidNativeLayer() { return std::make_shared<AndroidNativeLayer>(); }

}  // namespace burrow::native

// The activity's callbacks into the game: queued, then delivered on the main thread.
extern "C" JNIEXPORT void JNICALL Java_org_burrow_game_BurrowActivity_nativeSendMessage(JNIEnv* env, jclass,
                                                                                       jstring node, jstring method,
                                                                                       jstring argument) {
  using namespace burrow::native;
  PostMessage({FromJava(env, node), FromJava(env, method), FromJava(env, argument)});
}

// The display cut-out's insets, in pixels of the window.
extern "C" JNIEXPORT void JNICALL Java_org_burrow_game_BurrowActivity_nativeSetSafeArea(JNIEnv*, jclass, jint left,
                                                                                       jint top, jint right,
                                                                                       jint bottom) {
  burrow::native::PostSafeArea(
      {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom)});
}
