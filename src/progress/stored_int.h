// Integers read back from the preferences store with a check of their range: absent is
// nothing, present but wrong (out of range, or a string) is marked so the caller can say so.
#pragma once

#include <cstdint>
#include <string_view>

namespace burrow {
class PrefsStore;
}

namespace burrow::progress {

struct StoredInt {
  std::int32_t value = 0;
  bool present = false;
  bool valid = true;  // false: present, but not an integer within the range
};

StoredInt ReadStoredInt(const PrefsStore& prefs, std::string_view key, std::int32_t min, std::int32_t max);

}  // namespace burrow::progress
