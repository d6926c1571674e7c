#pragma once

// What the screen benchmarks drive: the phone window with a navigation controller, the
// application's settings pointed at a stand-in host on loopback, the storyboard "Main".

#include <chrono>
#include <functional>
#include <memory>

#include "devserver/server.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace vlm::bench {

struct ScreenStage {
    // routes programs the stand-in before it starts.
    explicit ScreenStage(const std::function<void(devserver::Server&)>& routes = {});
    devserver::Server server;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

// Paints view and what it holds now, as the next frame would show it.
void draw(ui::View& view);

// Lets the work in flight finish: no HTTP transfer open, no posted task pending.
bool settle(std::chrono::milliseconds limit = std::chrono::seconds(60));

// Processes events until condition holds; false when it did not within limit.
bool runUntil(const std::function<bool()>& condition,
              std::chrono::milliseconds limit = std::chrono::seconds(60));

// Wall time of one call, in milliseconds.
double millisecondsOf(const std::function<void()>& work);

}  // namespace vlm::bench
