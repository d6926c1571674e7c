/*
 * Runs the demo API server in a forked child and talks to it over two pipes, a line at a time. The
 * child first writes its root address, then its base address, and the parent waits for both before
 * it publishes the instance. After that a fault command is answered with "ok" once it is set, so
 * the caller knows the next request meets it.
 */
#include "bench/support/demo_api_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <stdexcept>

#include "devserver/demo.h"
#include "devserver/server.h"

namespace vlm::bench {
namespace {

bool readLine(int fd, std::string& line) {
    line.clear();
    char c = 0;
    // One byte per read, so nothing after the newline is taken from the next line. Text cut short
    // by the end of the pipe returns false.
    while (::read(fd, &c, 1) == 1) {
        if (c == '\n')
            return true;
        line += c;
    }
    return false;
}

bool writeLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The server process: announces its addresses, then takes "<fault number> <command>" lines
// until the benchmark's process closes the pipe or ends.
[[noreturn]] void serve(int commands, int answers) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    devserver::Server server;
    devserver::installDemoData(server);
    try {
        server.start();
    } catch (const std::exception&) {
        ::_exit(1);
    }
    writeLine(answers, server.rootAddress());
    writeLine(answers, server.baseAddress());
    std::string line;
    while (readLine(commands, line)) {
        // Splits at the first space: "2 a/b" gives fault 2 for the command "a/b". A line without a
        // space ends the server.
        const auto space = line.find(' ');
        if (space == std::string::npos)
            break;
        server.setFault(line.substr(space + 1),
                        static_cast<devserver::Fault>(std::stoi(line.substr(0, space))));
        writeLine(answers, "ok");
    }
    server.stop();
    ::_exit(0);
}

DemoApiProcess*& instance() {
    static DemoApiProcess* process = nullptr;
    return process;
}

}  // namespace

DemoApiProcess& DemoApiProcess::start() {
    int commands[2];
    int answers[2];
    if (::pipe(commands) != 0 || ::pipe(answers) != 0)
        throw std::runtime_error("no pipe for the demo API process");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("the demo API process could not start");
    // The child drops its own copy of the command pipe's write end; while it held one, readLine
    // would never see the end of the pipe when the parent closes its end.
    if (child == 0) {
        ::close(commands[1]);
        ::close(answers[0]);
        serve(commands[0], answers[1]);
    }
    ::close(commands[0]);
    ::close(answers[1]);
    auto* process = new DemoApiProcess;
    process->toServer_ = commands[1];
    process->fromServer_ = answers[0];
    if (!readLine(process->fromServer_, process->root_) ||
        !readLine(process->fromServer_, process->base_))
        throw std::runtime_error("the demo API process did not start");
    instance() = process;
    return *process;
}

// Needs a start() that has succeeded, as the pointer is null until then.
DemoApiProcess& DemoApiProcess::running() {
    return *instance();
}

void DemoApiProcess::setFault(const std::string& command, devserver::Fault fault) {
    if (ask(std::to_string(static_cast<int>(fault)) + " " + command) != "ok")
        throw std::runtime_error("the demo API process did not take the fault");
}

std::string DemoApiProcess::ask(const std::string& line) {
    std::string answer;
    if (!writeLine(toServer_, line) || !readLine(fromServer_, answer))
        return {};
    return answer;
}

}  // namespace vlm::bench
