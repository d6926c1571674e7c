#include "platform/ui/startup_probe.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/ui/startup_probe_p.h"

namespace vlm::ui {
namespace {

// The kernel cuts process names to 15 characters.
constexpr const char* kWebEngineProcessName = "QtWebEngineProc";
constexpr const char* kWebEngineLibraryName = "libQt6WebEngineCore.so";

std::int64_t clockNs(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Watches the paints of one widget and the widgets inside it (or of every window when there
// is none) until done returns true; it goes with the widget. A widget under an opaque one
// gets no paint of its own, so the first paint inside it is when it is drawn.
class PaintWatcher : public QObject {
  public:
    PaintWatcher(QWidget* widget, std::function<bool(std::int64_t)> done)
        : QObject(widget ? static_cast<QObject*>(widget) : QCoreApplication::instance()),
          widget_(widget),
          done_(std::move(done)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (done_ && event->type() == QEvent::Paint && watches(watched) &&
            done_(clockNs(CLOCK_MONOTONIC))) {
            done_ = nullptr;
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool watches(QObject* watched) const {
        if (!watched->isWidgetType())
            return false;
        const auto* painted = static_cast<QWidget*>(watched);
        return !widget_ || painted == widget_ || widget_->isAncestorOf(painted);
    }

    QWidget* widget_;
    std::function<bool(std::int64_t)> done_;
};

// A field of /proc/<pid>/status in kB, 0 when absent.
long statusKb(const std::filesystem::path& process, const std::string& field) {
    std::ifstream status(process / "status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return 0;
}

bool readStat(const std::filesystem::path& process, ProcessEntry& entry) {
    std::ifstream file(process / "stat");
    return readProcessStat(file, entry);
}

// Whether a library whose file name holds name is loaded in this process.
bool mapsLibrary(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The name sits in parentheses and may itself hold spaces or parentheses. The entry is one
// line, read through the stream's own checks: a process that ends while it is read fails the
// read, where reading the buffer directly would throw.
bool readProcessStat(std::istream& stat, ProcessEntry& entry) {
    std::string text;
    if (!std::getline(stat, text))
        return false;
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return false;
    }
    entry.name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 1));
    std::string field;
    rest >> field >> entry.parent;              // fields 3 (state) and 4 (parent)
    constexpr int kFieldsBeforeStartTime = 17;  // fields 5 to 21
    for (int skipped = 0; skipped < kFieldsBeforeStartTime; ++skipped) {
        rest >> field;
    }
    rest >> entry.startTicks;  // field 22
    return true;
}

void whenFirstWindowPaints(std::function<void(std::int64_t)> done) {
    new PaintWatcher(nullptr, [done = std::move(done)](std::int64_t paintedAt) {
        done(paintedAt);
        return true;
    });
}

void whenWindowPaints(std::function<bool(std::int64_t)> done) {
    new PaintWatcher(nullptr, std::move(done));
}

void whenFirstPainted(QWidget& widget, std::function<void()> painted) {
    new PaintWatcher(&widget, [painted = std::move(painted)](std::int64_t) {
        painted();
        return true;
    });
}

double millisecondsSinceProcessStart() {
    ProcessEntry self;
    if (!readStat("/proc/self", self)) {
        return 0;
    }
    const double startMs =
        static_cast<double>(self.startTicks) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    return static_cast<double>(clockNs(CLOCK_BOOTTIME)) / 1e6 - startMs;
}

double processorMillisecondsUsed() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1000 + static_cast<double>(time.tv_usec) / 1000;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

ProcessMemory currentProcessMemory() {
    ProcessMemory memory;
    memory.residentKb = statusKb("/proc/self", "VmRSS");
    memory.peakResidentKb = statusKb("/proc/self", "VmHWM");
    memory.webEngineMapped = mapsLibrary(kWebEngineLibraryName);

    std::map<long, ProcessEntry> processes;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = item.path().filename().string();
        ProcessEntry entry;
        if (name.find_first_not_of("0123456789") == std::string::npos &&
            readStat(item.path(), entry)) {
            processes[std::stol(name)] = entry;
        }
    }
    const long self = ::getpid();
    for (const auto& [pid, entry] : processes) {
        bool descendant = false;
        for (long parent = entry.parent; parent > 1 && !descendant;) {
            descendant = parent == self;
            const auto up = processes.find(parent);
            parent = up == processes.end() ? 0 : up->second.parent;
        }
        if (descendant && entry.name == kWebEngineProcessName) {
            ++memory.webEngineProcesses;
            memory.webEngineResidentKb +=
                statusKb(std::filesystem::path("/proc") / std::to_string(pid), "VmRSS");
        }
    }
    return memory;
}

}  // namespace vlm::ui
