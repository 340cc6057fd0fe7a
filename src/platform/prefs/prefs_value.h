// The values a preferences store holds, keyed by string, with lookups by string_view that
// allocate nothing (reads happen every frame).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace burrow {

using PrefsValue = std::variant<std::int32_t, std::string>;

struct PrefsKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

template <class T>
using PrefsKeyMap = std::unordered_map<std::string, T, PrefsKeyHash, std::equal_to<>>;

using PrefsValues = PrefsKeyMap<PrefsValue>;
// Writes not yet on disk: a value to store, or nullopt for a deleted key.
using PrefsChanges = PrefsKeyMap<std::optional<PrefsValue>>;

}  // namespace burrow
