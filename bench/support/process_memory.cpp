/*
 * Adds up the proportional memory of this process and the engine processes below it. One pass over
 * /proc records the name and parent of the processes it can read; the engine processes are then
 * picked by name and by a climb through the recorded parents, and only those have their memory
 * read.
 */
#include "bench/support/process_memory.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace vlm::bench {
namespace {

// The kernel cuts process names to 15 characters.
constexpr const char* kEngineProcessName = "QtWebEngineProc";

struct Entry {
    long parent = 0;
    std::string name;
};

// The name stands in parentheses and may itself hold some, so it runs from the first opening to
// the last closing one: "12 (a) b) S 7" gives the name "a) b" and the parent 7.
bool readEntry(const std::filesystem::path& process, Entry& entry) {
    std::ifstream file(process / "stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    entry.name = text.substr(open + 1, close - open - 1);
    std::string state;
    std::istringstream rest(text.substr(close + 1));
    rest >> state >> entry.parent;
    return true;
}

long pssKb(long pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        // The colon keeps longer keys such as Pss_Anon from matching. A process that has ended in
        // the meantime has no file to read and adds 0.
        if (line.rfind("Pss:", 0) == 0)
            return std::stol(line.substr(4));
    }
    return 0;
}

std::map<long, Entry> processes() {
    std::map<long, Entry> found;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = item.path().filename().string();
        Entry entry;
        if (name.find_first_not_of("0123456789") == std::string::npos &&
            readEntry(item.path(), entry))
            found[std::stol(name)] = entry;
    }
    return found;
}

// Climbs from parent to parent until it meets the ancestor. The limit of 16 steps also ends the
// climb should the recorded parents form a circle, which pids reused during the pass could cause.
bool descendsFrom(long pid, long ancestor, const std::map<long, Entry>& all) {
    for (int depth = 0; depth < 16; ++depth) {
        const auto found = all.find(pid);
        if (found == all.end() || found->second.parent <= 1)
            return false;
        if (found->second.parent == ancestor)
            return true;
        pid = found->second.parent;
    }
    return false;
}

}  // namespace

ProcessTreeMemory processTreeMemory() {
    const long self = ::getpid();
    ProcessTreeMemory memory;
    const auto all = processes();
    for (const auto& [pid, entry] : all) {
        if (entry.name != kEngineProcessName || !descendsFrom(pid, self, all))
            continue;
        ++memory.engineProcesses;
        memory.engineKb += pssKb(pid);
    }
    memory.proportionalKb = pssKb(self) + memory.engineKb;
    return memory;
}

}  // namespace vlm::bench
