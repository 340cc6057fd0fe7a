/*
 * Serves reads from a map in memory and sends every change through Change, which updates that map
 * first and then records the change as unsaved. Outside a batch it saves at once; inside one,
 * EndBatch saves when the count returns to zero. Unsaved changes are dropped only after a
 * successful write, so a failure leaves them queued for the next.
 */
#include "platform/prefs/prefs_store.h"

#include "platform/engine/log.h"
#include "platform/prefs/prefs_file.h"

#include <utility>

namespace burrow {

// Members initialise in declaration order, so path_ and values_ exist before Open reads one and
// fills the other.
PrefsStore::PrefsStore(std::filesystem::path path)
    : path_(std::move(path)), file_(PrefsFile::Open(path_, values_)) {}

// Defined here, where PrefsFile is complete, because unique_ptr needs the full type to delete it.
PrefsStore::~PrefsStore() = default;
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t default_value) const {
  auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  const auto* number = std::get_if<std::int32_t>(&it->second);
  return number ? *number : default_value;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view default_value) const {
  auto it = values_.find(key);
  const std::string* text = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return text ? *text : std::string(default_value);
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::SetInt(std::string_view key, std::int32_t value) { Change(key, PrefsValue(value)); }

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Change(key, PrefsValue(std::string(value)));
}

void PrefsStore::DeleteKey(std::string_view key) { Change(key, std::nullopt); }

bool PrefsStore::IsSaved() const { return file_ && unsaved_.empty(); }

void PrefsStore::Change(std::string_view key, std::optional<PrefsValue> value) {
  if (value) {
    values_.insert_or_assign(std::string(key), *value);
  } else if (auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
  }
  if (!file_) return;  // in memory only; said so when the store opened
  // One entry per key, so the latest change wins: setting a key and then deleting it leaves a
  // single nullopt.
  unsaved_.insert_or_assign(std::string(key), std::move(value));
  if (batches_ == 0) Save();
}

void PrefsStore::EndBatch() {
  if (--batches_ == 0 && file_ && !unsaved_.empty()) Save();
}

// Earlier changes that failed to save go along with this one, so a disk that frees up
// catches up completely and the file never holds a newer change without an older one.
void PrefsStore::Save() {
  std::string reason;
  if (file_->Write(unsaved_, reason)) {
    unsaved_.clear();
    if (save_failing_) log::Info("prefs: saving to {} again", path_.string());
    save_failing_ = false;
    return;
  }
  // Only the first of a row of failures is logged.
  if (!save_failing_)
    log::Error("prefs: cannot save to {} ({}); keeping changes in memory", path_.string(), reason);
  save_failing_ = true;
}

}  // namespace burrow
