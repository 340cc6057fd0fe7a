// A player's records under a game killed at random moments: each finished match's record is
// in the store whole or not at all, never some fields of it.
#include "progress/match_records.h"

#include "platform/engine/log.h"
#include "platform/prefs/prefs_store.h"
#include "../prefs/prefs_kill_support.h"
#include "../prefs/prefs_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


namespace burrow::progress {
namespace {

// Match n: won unless n % 3 == 1, in 10 to 29 seconds: every field keeps changing.
FinishedMatch MatchOf(std::uint64_t n) {
  return {MatchMode::Catch, Difficulty::Hard, n % 3 != 1, 10.0f + static_cast<float>(n % 20)};
}

MatchRecord After(std::uint64_t matches) {
  MatchRecord record;
  for (std::uint64_t n = 0; n < matches; ++n) record = AddMatch(record, MatchOf(n)).record;
  return record;
}

TEST(MatchRecordsKillTest, AKilledGameLeavesEachRecordWholeOrNotAtAll) {
  testing_prefs::ScratchDir dir;
  const std::filesystem::path path = dir / "prefs.db";
  int interrupted = 0;
  const std::uint64_t done = testing_prefs::KilledWriter().Run(
      25, 20270104, 30'000,
      [&](std::uint64_t from, const std::function<void()>& acknowledge) {
        PrefsStore prefs(path);
        MatchRecords records(prefs);
        for (std::uint64_t n = from; n < from + 1'000'000; ++n) {
          records.Add(MatchOf(n));
          acknowledge();
        }
      },
      [&](std::uint64_t done, std::uint64_t acked) -> std::uint64_t {
        log::LogCapture capture;
        PrefsStore prefs(path);
        const MatchRecord found = MatchRecords(prefs).Get(MatchMode::Catch, Difficulty::Hard);
        EXPECT_THAT(capture.Lines(), ::testing::IsEmpty());  // never a half record taken for damage
        if (found == After(done + acked)) return done + acked;
        // The match under way had committed when the kill came.
        if (found == After(done + acked + 1)) return done + acked + 1;
        ADD_FAILURE() << "record matches neither " << done + acked << " nor " << done + acked + 1 << " matches";
        return done + acked;
      },
      interrupted);
  EXPECT_GT(done, 0u);
  EXPECT_GT(interrupted, 0);
}

}  // namespace
}  // namespace burrow::progress
