// A writer killed at random moments: every change is atomic and every acknowledged one stays.
#include "platform/prefs/prefs_store.h"

#include "platform/engine/log.h"
#include "prefs_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace burrow {
namespace {

using testing_prefs::ScratchDir;

// Twelve is a multiple of 3, so n % kKeys % 3 gives a key the same kind of change in each round:
// key4 is written by n = 4, 16, 28 and gets a string each time.
constexpr int kKeys = 12;
constexpr std::uint64_t kMaxWritesPerChild = 1'000'000;

std::string KeyOf(std::uint64_t n) { return "key" + std::to_string(n % kKeys); }

// Write n touches key n % kKeys: integers, long strings (several pages of the file change
// together) and deletions.
using Model = std::map<std::string, std::optional<PrefsValue>>;

// Depends on n alone, so the parent can recompute what the child wrote. For key2: n = 2 stores 2,
// n = 14 deletes it (14 / 12 is odd), n = 26 stores 26.
std::optional<PrefsValue> ValueOf(std::uint64_t n) {
  switch (n % kKeys % 3) {
    case 0:
      return PrefsValue(static_cast<std::int32_t>(n));
    case 1:
      // The letter moves on by 12 between two writes of one key, so a mix of old and new pages
      // would not compare equal.
      return PrefsValue("v" + std::to_string(n) + std::string(700, static_cast<char>('a' + n % 26)));
    default:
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

// Replays from write 0, since the file carries over from one child to the next. Deleted keys stay
// as empty entries, which a store cannot show; hence WithoutDeleted before comparing.
Model After(std::uint64_t writes) {
  Model model;
  for (std::uint64_t n = 0; n < writes; ++n) model[KeyOf(n)] = ValueOf(n);
  return model;
}

Model Read(const PrefsStore& prefs) {
  Model model;
  for (int i = 0; i < kKeys; ++i) {
    std::string key = "key" + std::to_string(i);
    if (!prefs.HasKey(key)) continue;
    // The strings written here start with "v", so getting "\x01" back means the key holds an
    // integer.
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
  std::filesystem::path path = dir / "prefs.db";
  // The child bumps this after each write returns; it survives the child's death.
  void* shared = mmap(nullptr, sizeof(std::atomic<std::uint64_t>), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* acknowledged = new (shared) std::atomic<std::uint64_t>(0);

  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delay_us(0, 40'000);
  std::uint64_t done = 0;  // writes known to be in the file
  int interrupted = 0;
  for (int kill = 0; kill < 30; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    acknowledged->store(0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Without this a child would go on writing if the test process died first.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      // Opened after the fork, because a SQLite connection must not be carried into a child
      // process.
      PrefsStore prefs(path);
      for (std::uint64_t n = done; n < done + kMaxWritesPerChild; ++n) {
        Apply(prefs, n);
        acknowledged->fetch_add(1);
      }
      // Skips the exit handlers and buffers copied from the test process.
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped the counter is final and nobody else writes the file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) ++interrupted;

    std::uint64_t acked = acknowledged->load();
    log::LogCapture capture;
    PrefsStore prefs(path);
    EXPECT_THAT(capture.Lines(), ::testing::IsEmpty());  // never taken for damage
    Model found = Read(prefs);
    // With done = 40 and acked = 7 the file must hold writes 0 to 46, or 0 to 47 if the kill fell
    // between the commit and the count.
    if (found == WithoutDeleted(After(done + acked))) {
      done += acked;
    } else if (found == WithoutDeleted(After(done + acked + 1))) {
      done += acked + 1;  // the write under way had committed when the kill came
    } else {
      FAIL() << "store matches neither " << done + acked << " nor " << done + acked + 1 << " writes";
    }
  }
  EXPECT_GT(done, 0u);
  // Children that ran to their own end would prove nothing about kills.
  EXPECT_GT(interrupted, 0);
  munmap(shared, sizeof(std::atomic<std::uint64_t>));
}

}  // namespace
}  // namespace burrow
