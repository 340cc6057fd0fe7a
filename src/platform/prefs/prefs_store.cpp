#include "platform/prefs/prefs_store.h"

#include "platform/engine/log.h"
#include "platform/prefs/prefs_file.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace burrow {

// Started with the store, so that asking for a background save costs the caller's frame a
// wake-up, not a new thread.
class PrefsStore::Saver {
 public:
  explicit Saver(std::function<void()> save) : save_(std::move(save)), thread_([this] { Run(); }) {}
  ~Saver() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();  // after the save under way, if any
  }
  Saver(const Saver&) = delete;
  Saver& operator=(const Saver&) = delete;

  void Start() {
    {
      std::lock_guard lock(mutex_);
      due_ = true;
    }
    changed_.notify_all();
  }
  void Finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !due_; });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return due_ || stopping_; });
      if (!due_) return;
      lock.unlock();
      save_();
      lock.lock();
      due_ = false;
      changed_.notify_all();
    }
  }

  std::function<void()> save_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool due_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

PrefsStore::PrefsStore(std::filesystem::path path)
    : path_(std::move(path)), file_(PrefsFile::Open(path_, values_)) {
  if (!file_ || !WritesOffTheMainThread()) return;
  try {
    saver_ = std::make_unique<Saver>([this] { Save(); });
  } catch (const std::system_error&) {
    // No thread to be had: background batches save as they end, like any other.
  }
}

PrefsStore::~PrefsStore() = default;

void PrefsStore::FinishSaving() const {
  if (saver_) saver_->Finish();
}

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

bool PrefsStore::IsSaved() const {
  FinishSaving();
  return file_ && unsaved_.empty();
}

void PrefsStore::Change(std::string_view key, std::optional<PrefsValue> value) {
  if (value) {
    values_.insert_or_assign(std::string(key), *value);
  } else if (auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
  }
  if (!file_) return;  // in memory only; said so when the store opened
  FinishSaving();
  unsaved_.insert_or_assign(std::string(key), std::move(value));
  if (batches_ == 0) Save();
}

void PrefsStore::BeginBatch(Saving saving) {
  if (batches_++ == 0) batchSaving_ = saving;
}

void PrefsStore::EndBatch() {
  if (--batches_ != 0 || !file_) return;
  FinishSaving();
  if (unsaved_.empty()) return;
  if (batchSaving_ == Saving::Now || !saver_) return Save();
  saver_->Start();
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
