// Reading a UI component's named choices ("alignment": "MiddleCenter") from content.
#pragma once

#include "platform/engine/content.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace burrow {

// The value named by `key`, `fallback` when absent; a ContentError listing the names when the
// text is none of them.
template <class E, std::size_t N>
E ParseNamed(const ContentFields& fields, std::string_view key, const std::array<std::pair<const char*, E>, N>& names,
             E fallback) {
  if (!fields.Has(key)) return fallback;
  const std::string value = fields.String(key);
  for (const auto& [name, e] : names)
    if (value == name) return e;
  std::string known;
  for (const auto& [name, e] : names) known += std::string(known.empty() ? "" : ", ") + name;
  fields.Fail(key, "unknown value \"" + value + "\" (expected " + known + ")");
}

}  // namespace burrow
