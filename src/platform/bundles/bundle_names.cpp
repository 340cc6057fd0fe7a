/*
 * Checks entry paths and bundle names and formats text for messages, in functions that keep no
 * state. Letters and digits are ASCII ranges, so the locale has no effect.
 */
#include "platform/bundles/bundle_names.h"

#include <fmt/format.h>

namespace burrow {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsSafeEntryPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
  if (path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0])) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('/', start);
    // The last part runs to the end of the path. Both "a//b" and "a/" yield an empty part and are
    // refused.
    const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool IsBundleName(std::string_view name) {
  // Refusing a leading '.' also rules out "." and "..".
  if (name.empty() || name.size() > 255 || name.front() == '.') return false;
  for (char c : name)
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

std::string_view StemOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t part_start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  // In "a.b/c" the dot is at 1 and the last part starts at 2, so the path is returned whole.
  if (dot == std::string_view::npos || dot <= part_start) return path;
  return path.substr(0, dot);
}

std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // Where char is signed, UTF-8 bytes would be negative and count as control bytes without this
    // cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f)
      out += fmt::format("\\x{:02x}", byte);
    else
      out += c;
  }
  out += '\'';
  return out;
}

}  // namespace burrow
