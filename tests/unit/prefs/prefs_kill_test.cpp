// A writer killed at random moments: every change is atomic and every acknowledged one stays.
#include "platform/prefs/prefs_store.h"

#include "platform/engine/log.h"
#include "prefs_kill_support.h"
#include "prefs_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace burrow {
namespace {

using testing_prefs::ScratchDir;

// A multiple of 3, so each key keeps its kind of value: key0 integers, key1 strings, key2 integers
// and deletions by turns.
constexpr int kKeys = 12;
// Ends a child that outlives its delay. Thirty rounds give at most about 30 million writes, so n
// still fits the int32 cast below.
constexpr std::uint64_t kMaxWritesPerChild = 1'000'000;

std::string KeyOf(std::uint64_t n) { return "key" + std::to_string(n % kKeys); }

// Write n touches key n % kKeys: integers, long strings (several pages of the file change
// together) and deletions.
using Model = std::map<std::string, std::optional<PrefsValue>>;

std::optional<PrefsValue> ValueOf(std::uint64_t n) {
  switch (n % kKeys % 3) {
    case 0:
      return PrefsValue(static_cast<std::int32_t>(n));
    case 1:
      return PrefsValue("v" + std::to_string(n) + std::string(700, static_cast<char>('a' + n % 26)));
    default:
      // Every second round over the keys deletes: write 2 stores 2 under key2, write 14 (14 / 12 =
      // 1) removes it, write 26 stores 26.
      if ((n / kKeys) % 2 == 1) return std::nullopt;
      return PrefsValue(static_cast<std::int32_t>(n));
  }
}

void Apply(PrefsStore& prefs, std::uint64_t n) {
  std::optional<PrefsValue> value = ValueOf(n);
  if (!value) {
    prefs.DeleteKey(KeyOf(n));
  } else if (const auto* number = std::get_if<std::int32_t>(&*value)) {
    prefs.SetInt(KeyOf(n), *number);
  } else {
    prefs.SetString(KeyOf(n), std::get<std::string>(*value));
  }
}

Model After(std::uint64_t writes) {
  Model model;
  // A deletion is kept as an empty optional, which WithoutDeleted must strip before comparing,
  // because Read leaves absent keys out.
  for (std::uint64_t n = 0; n < writes; ++n) model[KeyOf(n)] = ValueOf(n);
  return model;
}

Model Read(const PrefsStore& prefs) {
  Model model;
  for (int i = 0; i < kKeys; ++i) {
    std::string key = "key" + std::to_string(i);
    if (!prefs.HasKey(key)) continue;
    // Tells the types apart: an integer entry makes GetString return the fallback, which no
    // written string equals, since they begin with 'v'.
    std::string text = prefs.GetString(key, "\x01");
    model[key] = text == "\x01" ? PrefsValue(prefs.GetInt(key)) : PrefsValue(text);
  }
  return model;
}

Model WithoutDeleted(Model model) {
  std::erase_if(model, [](const auto& entry) { return !entry.second.has_value(); });
  return model;
}

TEST(PrefsKillTest, KilledWriterLeavesEachChangeWholeOrNotAtAll) {
  ScratchDir dir;
  const std::filesystem::path path = dir / "prefs.db";
  int interrupted = 0;
  const std::uint64_t done = testing_prefs::KilledWriter().Run(
      30, 20240611, 40'000,
      [&](std::uint64_t from, const std::function<void()>& acknowledge) {
        // Opened after the fork, in the child, because an SQLite connection must not be carried
        // across one.
        PrefsStore prefs(path);
        for (std::uint64_t n = from; n < from + kMaxWritesPerChild; ++n) {
          Apply(prefs, n);
          acknowledge();
        }
      },
      [&](std::uint64_t done, std::uint64_t acked) -> std::uint64_t {
        log::LogCapture capture;
        PrefsStore prefs(path);
        EXPECT_THAT(capture.Lines(), ::testing::IsEmpty());  // never taken for damage
        const Model found = Read(prefs);
        // Consecutive states always differ, as each write changes, adds or removes its key, so a
        // match pins down the exact count. The next child goes on writing from that count.
        if (found == WithoutDeleted(After(done + acked))) return done + acked;
        // The write under way had committed when the kill came.
        if (found == WithoutDeleted(After(done + acked + 1))) return done + acked + 1;
        ADD_FAILURE() << "store matches neither " << done + acked << " nor " << done + acked + 1 << " writes";
        return done + acked;
      },
      interrupted);
  // Without these the test could pass with nothing written, or with children that finished before
  // the kill.
  EXPECT_GT(done, 0u);
  EXPECT_GT(interrupted, 0);
}

}  // namespace
}  // namespace burrow
