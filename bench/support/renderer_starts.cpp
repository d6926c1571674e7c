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
#include <utility>
#include <vector>

namespace vlm::bench {
namespace {

// A renderer lives far longer than this (its own start takes longer), and a look walks every
// thread of the process: looking more often would take the tour's own processor time.
constexpr auto kLookEvery = std::chrono::milliseconds(20);
constexpr const char* kRendererSwitch = "--type=renderer";
constexpr const char* kZygoteSwitch = "--type=zygote";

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

std::string commandLine(long pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    return {(std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()};
}

bool hasSwitch(const std::string& command, const char* name) {
    return command.find(name) != std::string::npos;
}

// The renderers among the descendants of root: those started with the renderer switch, and
// those a zygote forked (they keep the zygote's command line).
std::vector<long> renderersUnder(long root) {
    std::vector<long> renderers;
    std::vector<std::pair<long, bool>> pending;  // a process, and whether a zygote forked it
    for (long child : childrenOf(root))
        pending.emplace_back(child, false);
    while (!pending.empty()) {
        const auto [pid, forkedByZygote] = pending.back();
        pending.pop_back();
        const std::string command = commandLine(pid);
        if (forkedByZygote || hasSwitch(command, kRendererSwitch))
            renderers.push_back(pid);
        for (long child : childrenOf(pid))
            pending.emplace_back(child, hasSwitch(command, kZygoteSwitch));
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
