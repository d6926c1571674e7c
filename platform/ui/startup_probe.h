#pragma once

#include <cstdint>
#include <functional>

class QWidget;

namespace vlm::ui {

// Start-up measurements, for the executable's bench options, and the moment of the first
// frame, after which the executable makes the application and the web engine starts.

// Calls done once, at the first paint of a top-level window, with the moment of that paint
// on the monotonic clock in nanoseconds (one clock for every process of the machine, so a
// parent that started this process can subtract its own reading).
void whenFirstWindowPaints(std::function<void(std::int64_t monotonicNs)> done);

// Calls done at each paint of a top-level window from now on, with the moment as above, until
// done returns true.
void whenWindowPaints(std::function<bool(std::int64_t monotonicNs)> done);

// Calls painted once, at the first paint of widget (never if the widget goes first).
void whenFirstPainted(QWidget& widget, std::function<void()> painted);

// Milliseconds from the start of this process (the kernel's start time, in clock ticks) to
// now.
double millisecondsSinceProcessStart();

// Processor time this process has used so far (all threads, user and system), in ms: the
// cost of the start-up apart from how busy the machine is.
double processorMillisecondsUsed();

struct ProcessMemory {
    long residentKb = 0;           // this process now (VmRSS)
    long peakResidentKb = 0;       // this process at its peak (VmHWM)
    int webEngineProcesses = 0;    // the web engine's helper processes started by this one
    long webEngineResidentKb = 0;  // their resident memory together
    bool webEngineMapped = false;  // the web engine's libraries are loaded in this process
};

ProcessMemory currentProcessMemory();

}  // namespace vlm::ui
