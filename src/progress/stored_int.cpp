#include "progress/stored_int.h"

#include "platform/prefs/prefs_store.h"

namespace burrow::progress {

StoredInt ReadStoredInt(const PrefsStore& prefs, std::string_view key, std::int32_t min, std::int32_t max) {
  if (!prefs.HasKey(key)) return {};
  // A string where a number belongs reads as the default, which no range admits twice.
  const std::int32_t first = prefs.GetInt(key, min);
  const std::int32_t second = prefs.GetInt(key, max);
  if (first != second || first < min || first > max) return {0, true, false};
  return {first, true, true};
}

}  // namespace burrow::progress
