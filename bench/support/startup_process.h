#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vlm::bench {

// The monotonic clock in nanoseconds: one clock for every process of the machine.
std::int64_t monotonicNs();

// One run of a child process and the key=value figures it printed on its standard output
// (every whitespace-separated "key=number" token of every line; a later one wins).
struct ChildRun {
    int exitCode = -1;
    std::int64_t spawnedAtNs = 0;  // monotonic, just before the process was spawned
    std::map<std::string, double> figures;

    bool has(const std::string& key) const { return figures.count(key) > 0; }
    double figure(const std::string& key) const;
    // Milliseconds from the spawn to the moment the child printed under key (monotonic ns).
    double millisecondsUntil(const std::string& key) const;
};

// Starts program with arguments (argv[0] is program) and the process environment with
// overrides ("NAME=value"), reads its output to the end and waits for it. The child's
// standard error goes nowhere.
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environmentOverrides);

// A new, empty data folder for one launch, removed again with the object.
class FreshHome {
  public:
    FreshHome();
    ~FreshHome();
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The executable of this process.
std::string currentExecutable();

double median(std::vector<double> values);

}  // namespace vlm::bench
