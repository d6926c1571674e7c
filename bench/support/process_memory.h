#pragma once

// Memory of this process together with the web engine's processes it started, each
// physical page counted once: the proportional set sizes (PSS) of
// /proc/<pid>/smaps_rollup, summed.

namespace vlm::bench {

struct ProcessTreeMemory {
    long proportionalKb = 0;  // this process and its web engine processes together
    long engineKb = 0;        // of that, the web engine processes
    int engineProcesses = 0;  // web engine processes running now
};

ProcessTreeMemory processTreeMemory();

}  // namespace vlm::bench
