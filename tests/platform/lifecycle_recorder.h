#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view_controller.h"

namespace vlm::testing {

// A screen that writes each lifecycle callback as "<name>.<callback>" into a shared journal,
// so one comparison shows the order several screens were told things in.
class LifecycleRecorder : public ui::ViewController {
  public:
    using Journal = std::shared_ptr<std::vector<std::string>>;

    static std::shared_ptr<LifecycleRecorder> make(std::string name, Journal journal) {
        auto controller = std::make_shared<LifecycleRecorder>();
        controller->name_ = std::move(name);
        controller->journal_ = std::move(journal);
        return controller;
    }

    void loadView() override {
        note("loadView");
        ViewController::loadView();
    }
    void viewDidLoad() override { note("viewDidLoad"); }
    void viewWillAppear(bool) override { note("viewWillAppear"); }
    void viewDidAppear(bool) override { note("viewDidAppear"); }
    void viewWillDisappear(bool) override { note("viewWillDisappear"); }
    void viewDidDisappear(bool) override { note("viewDidDisappear"); }

  private:
    void note(const std::string& what) { journal_->push_back(name_ + "." + what); }
    std::string name_;
    Journal journal_;
};

inline LifecycleRecorder::Journal makeJournal() {
    return std::make_shared<std::vector<std::string>>();
}

// Takes what the journal holds and empties it.
inline std::vector<std::string> drain(const LifecycleRecorder::Journal& journal) {
    auto entries = std::move(*journal);
    journal->clear();
    return entries;
}

}  // namespace vlm::testing
