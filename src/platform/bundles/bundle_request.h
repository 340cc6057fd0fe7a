// A bundle being loaded or downloaded in the background. The game polls it once per frame on
// the main thread, or a routine waits for it:
//
//   BundleRequest request = bundles.LoadAsync("cube_wall.001");
//   co_await request.Operation();
//   if (auto bundle = request.Result()) ...
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/bundles/bundle.h"
#include "platform/engine/async_operation.h"

namespace burrow {

// What a load or download ends with: a bundle, or the error that its error line showed.
struct BundleOutcome {
  std::shared_ptr<const Bundle> bundle;
  std::string error;
};

// Shared between a request and its work: progress out, cancellation in.
class RequestControl {
 public:
  RequestControl() : operation_(std::make_shared<AsyncOperation>()) {}
  // Below 1 until the work has ended: a routine waiting on the operation sees it done only
  // once the outcome is there to take.
  void SetProgress(float progress) { operation_->ReportProgress(progress < 0.99f ? progress : 0.99f); }
  float Progress() const { return operation_->progress(); }
  void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
  const std::shared_ptr<AsyncOperation>& Operation() const { return operation_; }

 private:
  std::shared_ptr<AsyncOperation> operation_;
  std::atomic<bool> cancelled_{false};
};

class BundleRequest {
 public:
  using Work = std::function<BundleOutcome(RequestControl&)>;

  // Runs `work` on a thread of its own. BundleFolder::LoadAsync and DownloadBundle make these.
  explicit BundleRequest(Work work);
  // Dropping a request that is still running cancels it and waits for its thread to stop.
  ~BundleRequest();
  BundleRequest(BundleRequest&&) noexcept;
  BundleRequest& operator=(BundleRequest&&) noexcept;

  bool IsDone() const;
  // From 0 to 1; 1 once done.
  float Progress() const;
  // Done once the outcome can be taken; a routine can co_await it. succeeded() tells a
  // bundle from an error.
  std::shared_ptr<AsyncOperation> Operation() const;
  // The bundle once done; null while running and after a failure.
  std::shared_ptr<const Bundle> Result() const;
  // Empty while running and after success; otherwise the text of the error line.
  std::string Error() const;
  // Blocks until done (tools and tests; the game polls or waits in a routine).
  void Wait();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace burrow
