// UTF-8 <-> UTF-16 for the JNI boundary. Java's own "modified UTF-8" differs from UTF-8 (NUL
// and characters outside the BMP), and handing it ill-formed bytes aborts the app under
// CheckJNI, so strings cross as UTF-16. Ill-formed input becomes U+FFFD, never an error.
#pragma once

#include <string>
#include <string_view>

namespace burrow::native {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace burrow::native
