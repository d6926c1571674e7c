#pragma once

#include <future>

namespace vlm::testing {

// Holds back the stand-in's replies that wait on released() until release(). Released at the
// latest when it goes, so no server thread waits on after the case.
class HeldReplies {
  public:
    HeldReplies() : released_(release_.get_future().share()) {}
    ~HeldReplies() { release(); }
    HeldReplies(const HeldReplies&) = delete;
    HeldReplies& operator=(const HeldReplies&) = delete;

    void release() {
        if (!done_) {
            done_ = true;
            release_.set_value();
        }
    }
    std::shared_future<void> released() const { return released_; }

  private:
    std::promise<void> release_;
    std::shared_future<void> released_;
    bool done_ = false;
};

}  // namespace vlm::testing
