#pragma once

// Private to platform/: a process's entry in /proc as the start-up probe reads it.

#include <istream>
#include <string>

namespace vlm::ui {

struct ProcessEntry {
    long parent = 0;
    std::string name;
    long long startTicks = 0;
};

// Name, parent and start time of a process from its /proc/<pid>/stat; false when the text
// cannot be read (the process may have ended since the file was opened) or is not such an
// entry.
bool readProcessStat(std::istream& stat, ProcessEntry& entry);

}  // namespace vlm::ui
