/*
 * Checks the conversion between UTF-8 and UTF-16 and the filter for Java method names. Good text
 * must survive a round trip, while broken input must turn into U+FFFD instead of failing.
 */
#include "platform/native/jni_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace burrow::native {
namespace {

TEST(JniText, WellFormedTextRoundTrips) {
  // The last entry passes its length, 10, because a plain literal would end at the embedded NUL.
  for (const std::string& text : std::vector<std::string>{"", "1", "AdSuccessCallBack", "此委托没有数据", "zzz更新版本配置", "rabbit \xF0\x9F\x90\x87",
                                 std::string("nul\0inside", 10)}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  }
  // U+1F407 less 0x10000 is 0xF407; its top ten bits give 0xD83D and its low ten 0xDC07.
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x90\x87"), (std::u16string{0xD83D, 0xDC07}));
}

TEST(JniText, IllFormedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  // A whole broken sequence yields one replacement, not one per byte.
  const Case cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},                // a byte no UTF-8 uses
      {"\xE6\xAD", u"\uFFFD"},                  // cut short
      {"\xC0\x80", u"\uFFFD"},                  // overlong NUL (Java's own form)
      {"\xED\xA0\x80", u"\uFFFD"},              // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},          // past U+10FFFF
      {"\x80x", u"\uFFFDx"},                    // a stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8.size();
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xD800, u'b'}), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00}), "\xEF\xBF\xBD");
}

TEST(JavaMethodName, OnlyPlainIdentifiersPass) {
  for (const char* name : {"GameVideo1", "ChaPing", "LumoToAndroidExit", "_x", "a$b"}) EXPECT_TRUE(IsJavaMethodName(name)) << name;
  for (const char* name : {"", "1Game", "Game Video", "Game;V", "(Ljava", "退出", "a/b"})
    EXPECT_FALSE(IsJavaMethodName(name)) << name;
}

}  // namespace
}  // namespace burrow::native
