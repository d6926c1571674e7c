#pragma once

// The embedded demo API in a process of its own, for a benchmark that measures the
// application's memory: the real API runs on another machine, so the demo's replies (the
// pictures and documents it makes when it starts) are no part of the application's figures.

#include <string>

#include "devserver/faults.h"

namespace vlm::bench {

class DemoApiProcess {
  public:
    // Starts the server process (forked, so before any thread of this process starts: call it
    // before the platform) and waits until it listens. Throws std::runtime_error when it
    // cannot. The server ends with this process.
    static DemoApiProcess& start();
    // The process started above.
    static DemoApiProcess& running();

    const std::string& rootAddress() const { return root_; }
    const std::string& baseAddress() const { return base_; }
    // As devserver::Server::setFault; returns once the server has it.
    void setFault(const std::string& command, devserver::Fault fault);

  private:
    DemoApiProcess() = default;
    std::string ask(const std::string& line);

    int toServer_ = -1;
    int fromServer_ = -1;
    std::string root_;
    std::string base_;
};

}  // namespace vlm::bench
