#include "bench/support/renderer_starts.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vlm::bench {
namespace {

constexpr auto kLookEvery = std::chrono::milliseconds(5);
constexpr const char* kRendererSwitch = "--type=renderer";

// The direct children of pid, from each of its threads' list.
std::vector<long> childrenOf(long pid) {
    std::vector<long> children;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream list(task.path() / "children");
        long child = 0;
        while (list >> child)
            children.push_back(child);
    }
    return children;
}

bool isRenderer(long pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    const std::string command((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    return command.find(kRendererSwitch) != std::string::npos;
}

// The renderers among the descendants of root.
std::vector<long> renderersUnder(long root) {
    std::vector<long> renderers;
    std::vector<long> pending = childrenOf(root);
    while (!pending.empty()) {
        const long pid = pending.back();
        pending.pop_back();
        if (isRenderer(pid))
            renderers.push_back(pid);
        for (long child : childrenOf(pid))
            pending.push_back(child);
    }
    return renderers;
}

}  // namespace

struct RendererStarts::Impl {
    mutable std::mutex mutex;
    std::set<long> seen;
    std::atomic<bool> stopping{false};
    std::thread watcher;

    void watch() {
        const long self = ::getpid();
        while (!stopping) {
            const auto renderers = renderersUnder(self);
            {
                std::lock_guard lock(mutex);
                seen.insert(renderers.begin(), renderers.end());
            }
            std::this_thread::sleep_for(kLookEvery);
        }
    }
};

RendererStarts::RendererStarts() : impl_(std::make_unique<Impl>()) {
    impl_->watcher = std::thread([impl = impl_.get()] { impl->watch(); });
}

RendererStarts::~RendererStarts() {
    impl_->stopping = true;
    impl_->watcher.join();
}

int RendererStarts::count() const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<int>(impl_->seen.size());
}

}  // namespace vlm::bench
