// The start-up yardstick: an empty phone-sized Qt Widgets window and nothing else (no code
// or library of ours, no web engine). At the first paint of the window it prints, like the
// application's --bench-startup, first-frame-at-ns (monotonic clock), first-frame-cpu-ms
// (processor time used) and rss-kb, then quits.
#include <sys/resource.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace {

constexpr int kPhoneWidth = 375;
constexpr int kPhoneHeight = 667;

std::int64_t monotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

double processorMilliseconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1000 + static_cast<double>(time.tv_usec) / 1000;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

class FirstPaint : public QWidget {
  protected:
    // Read as the paint begins, as the application's probe reads it.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            std::printf("first-frame-at-ns=%lld first-frame-cpu-ms=%f rss-kb=%ld\n",
                        static_cast<long long>(monotonicNs()), processorMilliseconds(),
                        residentKb());
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QWidget::event(event);
    }

  private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    FirstPaint window;
    window.resize(kPhoneWidth, kPhoneHeight);
    window.show();
    return QApplication::exec();
}
