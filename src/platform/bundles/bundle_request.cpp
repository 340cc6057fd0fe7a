#include "platform/bundles/bundle_request.h"

#include <exception>
#include <thread>

#include "platform/engine/log.h"

namespace burrow {

struct BundleRequest::State {
  RequestControl control;
  BundleOutcome outcome;  // written by the thread before the operation finishes, read only after
  std::thread thread;

  ~State() {
    control.Cancel();
    if (thread.joinable()) thread.join();
  }
};

BundleRequest::BundleRequest(Work work) : state_(std::make_unique<State>()) {
  State* state = state_.get();
  auto run = [state, work = std::move(work)] {
    try {
      state->outcome = work(state->control);
    } catch (const std::exception& e) {
      // An exception must not leave the thread: that would end the process.
      state->outcome = BundleOutcome{nullptr, std::string("bundle request failed: ") + e.what()};
      log::Error(state->outcome.error);
    }
    state->control.Operation()->Finish(state->outcome.bundle != nullptr);
  };
#ifdef BURROW_NO_THREADS
  // No thread to be had (the browser build for a page without shared memory): the request runs
  // here and is done when this returns.
  run();
#else
  state->thread = std::thread(std::move(run));
#endif
}

BundleRequest::~BundleRequest() = default;
BundleRequest::BundleRequest(BundleRequest&&) noexcept = default;
BundleRequest& BundleRequest::operator=(BundleRequest&&) noexcept = default;

// A moved-from request reads as done with nothing in it, never as a null dereference.
bool BundleRequest::IsDone() const { return !state_ || state_->control.Operation()->isDone(); }

float BundleRequest::Progress() const { return state_ ? state_->control.Progress() : 1.0f; }

std::shared_ptr<AsyncOperation> BundleRequest::Operation() const {
  if (state_) return state_->control.Operation();
  auto finished = std::make_shared<AsyncOperation>();
  finished->Finish(false);
  return finished;
}

std::shared_ptr<const Bundle> BundleRequest::Result() const {
  return IsDone() && state_ ? state_->outcome.bundle : nullptr;
}

std::string BundleRequest::Error() const {
  if (!state_) return "empty bundle request";
  return IsDone() ? state_->outcome.error : std::string();
}

void BundleRequest::Wait() {
  if (state_ && state_->thread.joinable()) state_->thread.join();
}

}  // namespace burrow
