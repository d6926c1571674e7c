#pragma once

// Counts the web engine's renderer processes this process starts: a thread looks at the
// process tree every few milliseconds and remembers every renderer it saw, so one that
// started and ended between two steps of a benchmark still counts.

#include <memory>

namespace vlm::bench {

class RendererStarts {
  public:
    RendererStarts();
    ~RendererStarts();
    RendererStarts(const RendererStarts&) = delete;
    RendererStarts& operator=(const RendererStarts&) = delete;

    // The renderers seen since this object was made.
    int count() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vlm::bench
