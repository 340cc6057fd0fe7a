#include "frontend/native_calls.h"

#include "platform/engine/log.h"
#include "platform/native/native.h"

namespace burrow::frontend::native_calls {

namespace {

void Send(const char* logLine, const char* method) {
  log::Info("{}", logLine);
  native::Call(method);
}

}  // namespace

void Interstitial() { Send("插屏广告", "ChaPing"); }
void QuitGame() { Send("退出游戏", "QuitGame"); }
void PrivacyPolicy() { Send("隐私政策", "Hide"); }
void CustomerService() { Send("联系客服", "KeFu"); }
void MoreGames() { Send("更多精彩", "MoreGame"); }

}  // namespace burrow::frontend::native_calls
