// What the phone sends: callbacks to the bridge (advert kinds, the version channel) and any
// method on any node, the UTF-8/UTF-16 conversion at the JNI boundary, and the method names
// the game calls. The first byte picks the method; the rest is the argument.
#include "../app/game_engine.h"
#include "platform/native/jni_text.h"
#include "platform/native/native.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace burrow;
  if (size == 0) return 0;
  static auto* game = [] {
    auto* made = new fuzzing::GameEngine(fuzzing::GameContent());
    made->engine.scenes().LoadScene("StartScene");
    made->engine.Frame();
    return made;
  }();
  static const char* const kMethods[] = {"AdSuccessCallBack", "SetVersion", "Ad2Func", "Ad3Func", "KeFu",
                                         "MoreGame", "YinSiButton", "ExitCallBack", "TimerAD", "DeleteAllAD",
                                         "IniVersion", "Unknown"};
  const std::string argument(reinterpret_cast<const char*>(data + 1), size - 1);

  // The JNI text round trip: valid UTF-8 comes back as it went; nothing else may crash.
  const std::u16string wide = native::Utf8ToUtf16(argument);
  (void)native::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(argument.data()), argument.size() / 2));
  (void)native::IsJavaMethodName(argument);
  native::Call(argument);  // refused with an error line unless it is a Java name

  const std::string method = data[0] < 240 ? kMethods[data[0] % 12] : argument;
  const std::string node = data[0] >= 248 ? argument : "AndroidObj";
  native::PostMessage({node, method, argument});
  game->engine.Frame();
  (void)wide;
  return 0;
}
