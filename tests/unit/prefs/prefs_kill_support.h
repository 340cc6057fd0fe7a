// A writer killed at random moments, for the tests that prove what a kill leaves in the store.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace burrow::testing_prefs {

// Each round forks a child that opens the store and writes from the `done`-th write on, calling
// `acknowledge` after each write returns; the parent kills it after a random delay of up to
// `maxDelayUs` and calls `settle(done, acknowledged)`, which returns how many writes are in
// the store now (done + acknowledged, or one more when the write under way had committed) or
// fails the test.
class KilledWriter {
 public:
  using Child = std::function<void(std::uint64_t done, const std::function<void()>& acknowledge)>;
  using Settle = std::function<std::uint64_t(std::uint64_t done, std::uint64_t acknowledged)>;

  KilledWriter() {
    shared_ = mmap(nullptr, sizeof(std::atomic<std::uint64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                   -1, 0);
    if (shared_ == MAP_FAILED) ADD_FAILURE() << "mmap failed";
    acknowledged_ = new (shared_) std::atomic<std::uint64_t>(0);
  }
  ~KilledWriter() { munmap(shared_, sizeof(std::atomic<std::uint64_t>)); }
  KilledWriter(const KilledWriter&) = delete;
  KilledWriter& operator=(const KilledWriter&) = delete;

  // The writes known to be in the store after `rounds` kills; `interrupted` counts the
  // children that died mid-run.
  std::uint64_t Run(int rounds, unsigned seed, int maxDelayUs, const Child& child, const Settle& settle,
                    int& interrupted) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delay_us(0, maxDelayUs);
    std::uint64_t done = 0;
    interrupted = 0;
    for (int kill = 0; kill < rounds && !::testing::Test::HasFatalFailure(); ++kill) {
      SCOPED_TRACE("kill " + std::to_string(kill));
      acknowledged_->store(0);
      const pid_t pid = fork();
      if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        break;
      }
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        child(done, [this] { acknowledged_->fetch_add(1); });
        _exit(0);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
      ::kill(pid, SIGKILL);
      int status = 0;
      if (waitpid(pid, &status, 0) != pid) ADD_FAILURE() << "waitpid failed";
      if (WIFSIGNALED(status)) ++interrupted;
      done = settle(done, acknowledged_->load());
    }
    return done;
  }

 private:
  void* shared_ = nullptr;
  std::atomic<std::uint64_t>* acknowledged_ = nullptr;
};

}  // namespace burrow::testing_prefs
