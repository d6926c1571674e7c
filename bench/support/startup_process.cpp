/*
 * Launches a child process for a benchmark and turns what it prints into named numbers. runChild
 * builds the argument and environment arrays, spawns the program with its standard output on a
 * pipe, drains the pipe until it closes, reaps the child and only then parses the text. Spawn time
 * and printed moments can be subtracted because both are meant to be readings of the monotonic
 * clock. The remaining helpers give a launch a temporary folder, find the running executable and
 * reduce repeated measurements to a median.
 */
#include "bench/support/startup_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace vlm::bench {
namespace {

// The process environment with overrides applied, as "NAME=value" texts.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    // Names are compared whole, up to the first '=', so an override of PATH leaves PATHEXT
    // inherited.
    std::vector<std::string> result;
    auto overridden = [&](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('='));
        return std::any_of(overrides.begin(), overrides.end(), [&](const std::string& other) {
            return other.substr(0, other.find('=')) == name;
        });
    };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!overridden(*entry)) {
            result.emplace_back(*entry);
        }
    }
    result.insert(result.end(), overrides.begin(), overrides.end());
    return result;
}

// The pointers borrow the strings' own buffers: texts must outlive the result and stay unmodified
// until the spawn is done.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    // The null entry marks the end of the array, as argv and envp require.
    pointers.push_back(nullptr);
    return pointers;
}

void readFigures(const std::string& output, std::map<std::string, double>& figures) {
    std::istringstream tokens(output);
    std::string token;
    while (tokens >> token) {
        const auto equals = token.find('=');
        if (equals == std::string::npos || equals == 0) {
            continue;
        }
        char* end = nullptr;
        const std::string value = token.substr(equals + 1);
        const double number = std::strtod(value.c_str(), &end);
        // The number must fill the whole value: "t=12.5" is stored, while "t=12ms" and "t=" are
        // skipped.
        if (!value.empty() && end == value.c_str() + value.size()) {
            figures[token.substr(0, equals)] = number;
        }
    }
}

}  // namespace

std::int64_t monotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

double ChildRun::figure(const std::string& key) const {
    const auto found = figures.find(key);
    return found == figures.end() ? 0 : found->second;
}

// A key that was never printed counts as 0, which gives a negative result; has() tells the cases
// apart.
double ChildRun::millisecondsUntil(const std::string& key) const {
    return (figure(key) - static_cast<double>(spawnedAtNs)) / 1e6;
}

ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environmentOverrides) {
    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = environmentWith(environmentOverrides);
    auto argv = pointersTo(argumentTexts);
    auto envp = pointersTo(environmentTexts);

    int output[2];
    // Close-on-exec keeps both original descriptors out of the child; the copy dup2 makes on
    // standard output stays open.
    if (::pipe2(output, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // The child's log would drown the figures.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    ChildRun run;
    pid_t child = 0;
    run.spawnedAtNs = monotonicNs();
    // The result is itself the error number, and program is taken as a path, with no search
    // through PATH.
    const int spawned =
        ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        throw std::runtime_error("cannot start " + program);
    }

    // Reading comes before waiting: a child that fills the pipe would block, and waitpid would
    // never return. End of file arrives once every write end is closed, hence the close of
    // output[1] above.
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(output[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(output[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit code and reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    readFigures(text, run.figures);
    return run;
}

FreshHome::FreshHome() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vlm-bench-home-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a data folder");
    }
    path_ = pattern;
}

FreshHome::~FreshHome() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, as a destructor must not let an
    // exception out.
    std::filesystem::remove_all(path_, ignored);
}

std::string currentExecutable() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count averages the two middle values: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace vlm::bench
