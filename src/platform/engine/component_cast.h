// Type tests on components without dynamic_cast on every look-up: the answer for a pair
// (the component's own type, the type asked for) never changes, so it is worked out once
// with dynamic_cast and kept. A failed dynamic_cast walks the class hierarchy comparing type
// names, which made look-ups by type a third of a frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <typeinfo>

namespace burrow::detail {

// Distinct dynamic component types the tables hold; past that, look-ups fall back to dynamic_cast.
inline constexpr std::uint32_t kCastSlots = 1024;
inline constexpr std::uint32_t kNoCastSlot = ~std::uint32_t(0);

// A dense index for a type, keyed by its type_info's address (a second type_info for the same
// type, from another library, only costs a second slot).
std::uint32_t CastSlotOf(const std::type_info& type);

// Per asked-for type T: 0 unknown, 1 not a T, else the pointer offset to the T plus kOffsetBias.
template <class T>
struct CastTable {
  static constexpr std::int32_t kUnknown = 0;
  static constexpr std::int32_t kNotOne = 1;
  static constexpr std::int32_t kOffsetBias = 1 << 30;
  static inline std::atomic<std::int32_t> entries[kCastSlots] = {};
};

template <class T, class From>
T* CachedCast(From* object, std::uint32_t slot) {
  if (slot >= kCastSlots) return dynamic_cast<T*>(object);
  using Table = CastTable<T>;
  std::atomic<std::int32_t>& entry = Table::entries[slot];
  std::int32_t known = entry.load(std::memory_order_relaxed);
  if (known == Table::kUnknown) {
    T* cast = dynamic_cast<T*>(object);
    known = cast ? Table::kOffsetBias + static_cast<std::int32_t>(reinterpret_cast<const char*>(cast) -
                                                                   reinterpret_cast<const char*>(object))
                 : Table::kNotOne;
    entry.store(known, std::memory_order_relaxed);
    return cast;
  }
  if (known == Table::kNotOne) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + (known - Table::kOffsetBias));
}

}  // namespace burrow::detail
