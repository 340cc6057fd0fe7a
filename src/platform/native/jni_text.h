// Text at the JNI boundary. Java's own "modified UTF-8" differs from UTF-8 (NUL and characters
// outside the BMP), and handing JNI ill-formed bytes aborts the app under CheckJNI, so strings
// cross as UTF-16 and method names are checked before they are looked up. Ill-formed input
// becomes U+FFFD, never an error.
#pragma once

#include <string>
#include <string_view>

namespace burrow::native {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// An ASCII Java identifier: letters, digits, '_' and '$', not starting with a digit.
bool IsJavaMethodName(std::string_view name);

}  // namespace burrow::native
