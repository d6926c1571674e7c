// The code scanner. Four figures:
//  - one 1280 x 720 camera frame with a QR code through the scanner's whole path (the frame
//    handed to the capture session, decoded off the main thread, the code and its bounds back
//    on the main thread) beside ZXing's reader called directly on the same pixels on a worker
//    thread, in alternate rounds after a warm-up (ratio = ours / direct; target: at most 1.2);
//  - the read rate over a generated set of QR and EAN-13 pictures (rotated, tilted in
//    perspective, blurred, noisy, low contrast, small modules), ours beside libzbar's on the
//    same pictures (target: ours at least zbar's), with the decode time of each picture;
//  - the reader on a frame without a code, its dearest case (both of its passes);
//  - frames arriving at 30 per second for three seconds: the longest stretch the main thread
//    stayed away from its loop (target: at most 8 ms) and its processor time per frame, each
//    beside the same stretch without frames, and how many frames were dropped.
#include <benchmark/benchmark.h>
// zbar's C++ headers before ZXing's, whose error macros would rename what zbar declares.
#include <zbar.h>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QTransform>

#include <time.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/bench_main.h"
#include "bench/support/main_loop_watchdog.h"
#include "platform/media/camera_probe.h"
#include "platform/media/capture_session.h"
#include "platform/media/code_reader.h"
#include "platform/media/qr_generator.h"
#include "platform/ui/image_p.h"
#include "platform/ui/window.h"

namespace {

using vlm::media::CodeType;

constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 720;

QImage codeImage(CodeType type, const std::string& text, int pixelsPerModule) {
    const vlm::ui::Image generated = vlm::media::generateCode(type, text, 2);
    const QImage& code = vlm::ui::qImageOf(generated);
    return code.scaled(code.width() * pixelsPerModule, code.height() * pixelsPerModule,
                       Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A camera frame: a grey-brown scene with the code in it.
QImage cameraFrame(const QImage& code, QPointF centre, const QTransform& tilt = {}) {
    QImage frame(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    frame.fill(QColor(120, 110, 95));
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(centre);
    painter.setTransform(tilt, true);
    painter.drawImage(QPointF(-code.width() / 2.0, -code.height() / 2.0), code);
    return frame;
}

// The session that every scanner screen uses, on the picture source, with a listener that
// notes when codes come back.
struct Scanner : vlm::media::CaptureMetadataOutputDelegate {
    std::shared_ptr<vlm::media::CaptureSession> session;
    std::shared_ptr<vlm::ui::View> preview;
    int delivered = 0;
    std::vector<vlm::media::MachineReadableCode> last;

    Scanner() { vlm::media::setCameraAccessForTesting(vlm::media::CameraAccess::NoCamera); }
    void open(const std::shared_ptr<Scanner>& self) {
        session = vlm::media::CaptureSession::make();
        session->addVideoInput();
        session->setMetadataOutput(self, {CodeType::QR, CodeType::DataMatrix, CodeType::EAN8,
                                          CodeType::EAN13, CodeType::PDF417});
        preview = session->previewView();
        preview->setFrame({0, 0, 375, 667});
        session->startRunning();
    }
    void captureOutput(const std::vector<vlm::media::MachineReadableCode>& codes) override {
        ++delivered;
        last = codes;
    }
};

// The scanner on screen, as a scanner screen shows it: its preview in a window.
std::shared_ptr<Scanner> scanner() {
    static std::shared_ptr<Scanner> made = [] {
        auto created = std::make_shared<Scanner>();
        created->open(created);
        auto window = vlm::ui::Window::make({0, 0, 375, 667});
        window->addSubview(created->preview);
        window->makeKeyAndVisible();
        vlm::bench::keepUntilBenchmarksEnd(created);
        vlm::bench::keepUntilBenchmarksEnd(window);
        return created;
    }();
    return made;
}

vlm::ui::Image imageOf(QImage pixels) {
    auto impl = std::make_shared<vlm::ui::Image::Impl>();
    impl->image = std::move(pixels);
    return vlm::ui::Image(impl);
}

ZXing::DecodeHints scannerHints() {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix |
                     ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::EAN13 |
                     ZXing::BarcodeFormat::PDF417);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setMaxNumberOfSymbols(1);
    return hints;
}

// Runs the main loop until done() holds, waiting in it for the next event as the application
// does (never spinning); throws past the limit.
void waitInMainLoop(const std::function<bool()>& done) {
    bool late = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&late] { late = true; });
    limit.start(10000);
    while (!done()) {
        if (late)
            throw std::runtime_error("the scanner did not finish a frame");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The yardstick: ZXing's reader called directly on a thread that lives on and waits for work,
// as the scanner's decoder thread does, timed around the reader's call alone.
class DirectReader {
  public:
    DirectReader() {
        context_.moveToThread(&thread_);
        thread_.start();
    }
    ~DirectReader() {
        thread_.quit();
        thread_.wait();
    }
    DirectReader(const DirectReader&) = delete;
    DirectReader& operator=(const DirectReader&) = delete;

    double secondsToRead(const QImage& frame, const std::string& text) {
        double seconds = 0;
        bool read = false;
        QMetaObject::invokeMethod(
            &context_,
            [&] {
                QElapsedTimer clock;
                clock.start();
                const ZXing::ImageView view(frame.constBits(), frame.width(), frame.height(),
                                            ZXing::ImageFormat::BGRX, int(frame.bytesPerLine()));
                const auto results = ZXing::ReadBarcodes(view, scannerHints());
                seconds = double(clock.nsecsElapsed()) / 1e9;
                read = !results.empty() && results[0].text() == text;
            },
            Qt::BlockingQueuedConnection);
        if (!read)
            throw std::runtime_error("the direct reader did not read the frame");
        return seconds;
    }

  private:
    QThread thread_;
    QObject context_;
};

// Ours: from the frame's arrival on the main thread to its code and bounds delivered there,
// the main thread waiting in its loop meanwhile.
double secondsThroughScanner(Scanner& scan, const vlm::ui::Image& frame, const std::string& text) {
    waitInMainLoop([&] { return !scan.session->isDecoding(); });
    const int before = scan.delivered;
    QElapsedTimer clock;
    clock.start();
    scan.session->injectFrame(frame);
    waitInMainLoop([&] { return scan.delivered > before; });
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (scan.last.empty() || scan.last[0].stringValue != text || scan.last[0].bounds.width <= 0)
        throw std::runtime_error("the scanner did not read the frame");
    return seconds;
}

void BM_FrameThroughScannerBesideDirectReader(benchmark::State& state) {
    const std::string text = "VLM-CIFTCI-2026-000123";
    const QImage frame = cameraFrame(codeImage(CodeType::QR, text, 6), {640, 360});
    const vlm::ui::Image image = imageOf(frame);  // the same pixels for both sides
    auto scan = scanner();
    DirectReader direct;
    for (int warmUp = 0; warmUp < 5; ++warmUp) {
        secondsThroughScanner(*scan, image, text);
        direct.secondsToRead(frame, text);
    }
    double ours = 0;
    double yardstick = 0;
    std::vector<double> roundRatios;
    bool oursFirst = true;
    for (auto _ : state) {
        double once = 0;
        double directOnce = 0;
        if (oursFirst) {
            once = secondsThroughScanner(*scan, image, text);
            directOnce = direct.secondsToRead(frame, text);
        } else {
            directOnce = direct.secondsToRead(frame, text);
            once = secondsThroughScanner(*scan, image, text);
        }
        oursFirst = !oursFirst;
        ours += once;
        yardstick += directOnce;
        roundRatios.push_back(once / directOnce);
        state.SetIterationTime(once);
    }
    const auto runs = static_cast<double>(state.iterations());
    std::sort(roundRatios.begin(), roundRatios.end());
    state.counters["ours_ms"] = ours / runs * 1e3;
    state.counters["zxing_ms"] = yardstick / runs * 1e3;
    state.counters["ratio"] = ours / yardstick;
    // The middle round's ratio: what a round costs where the machine's load did not strike.
    state.counters["ratio_median"] = roundRatios[roundRatios.size() / 2];
}

// The generated set: QR and EAN-13 codes, each picture given one of six troubles.
struct Picture {
    QImage grey;
    std::string text;
};

QImage troubled(const QImage& code, int trouble, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0, 1);
    QTransform tilt;
    QImage frame;
    switch (trouble) {
        case 0:  // rotated
            tilt.rotate(10 + 70 * unit(random));
            frame = cameraFrame(code, {640, 360}, tilt);
            break;
        case 1: {  // tilted in perspective
            const QPolygonF square({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
            const double lean = 0.08 + 0.12 * unit(random);
            const QPolygonF leaning({{lean, 0}, {1 - lean, lean / 2}, {1, 1}, {0, 1 - lean / 2}});
            QTransform::quadToQuad(square, leaning, tilt);
            QTransform scale = QTransform::fromScale(1.0 / code.width(), 1.0 / code.height()) *
                               tilt * QTransform::fromScale(code.width(), code.height());
            frame = cameraFrame(code, {640, 360}, scale);
            break;
        }
        case 2: {  // blurred: drawn small, then stretched back smoothly
            frame = cameraFrame(code, {640, 360});
            const double factor = 0.3 + 0.2 * unit(random);
            frame = frame
                        .scaled(int(kFrameWidth * factor), int(kFrameHeight * factor),
                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .scaled(kFrameWidth, kFrameHeight, Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation);
            break;
        }
        default:
            frame = cameraFrame(code, {640, 360});
            break;
    }
    QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
    if (trouble == 3) {  // noisy
        std::normal_distribution<double> noise(0, 28);
        for (int y = 0; y < grey.height(); ++y) {
            uchar* row = grey.scanLine(y);
            for (int x = 0; x < grey.width(); ++x)
                row[x] = uchar(std::clamp(row[x] + noise(random), 0.0, 255.0));
        }
    } else if (trouble == 4) {  // low contrast: black and white within 70 levels
        for (int y = 0; y < grey.height(); ++y) {
            uchar* row = grey.scanLine(y);
            for (int x = 0; x < grey.width(); ++x)
                row[x] = uchar(100 + row[x] * 70 / 255);
        }
    }
    return grey;
}

const std::vector<Picture>& pictureSet() {
    static const std::vector<Picture> set = [] {
        std::mt19937 random(20260301);
        std::vector<Picture> pictures;
        const int count = vlm::bench::smokeRun() ? 24 : 324;
        for (int index = 0; index < count; ++index) {
            const bool qr = index % 2 == 0;
            const int trouble = (index / 2) % 6;
            const int module = trouble == 5 ? 2 : 3 + int(random() % 3);  // 5: small modules
            std::string text;
            if (qr) {
                text = "VLM-URUN-" + std::to_string(100000 + random() % 900000);
            } else {
                text = std::to_string(869000000000ULL + random() % 1000000000ULL);
                int sum = 0;
                for (std::size_t digit = 0; digit < 12; ++digit)
                    sum += (text[digit] - '0') * (digit % 2 ? 3 : 1);
                text += char('0' + (10 - sum % 10) % 10);
            }
            const QImage code = codeImage(qr ? CodeType::QR : CodeType::EAN13, text, module);
            pictures.push_back({troubled(code, trouble, random), text});
        }
        return pictures;
    }();
    return set;
}

bool zbarReads(zbar::zbar_image_scanner_t* zbarScanner, const Picture& picture) {
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, unsigned(picture.grey.width()),
                              unsigned(picture.grey.height()));
    QImage packed = picture.grey.copy();  // zbar wants rows without padding
    if (packed.bytesPerLine() != packed.width())
        packed = packed.convertToFormat(QImage::Format_Grayscale8);
    std::vector<uchar> bytes;
    for (int y = 0; y < packed.height(); ++y)
        bytes.insert(bytes.end(), packed.constScanLine(y),
                     packed.constScanLine(y) + packed.width());
    zbar::zbar_image_set_data(image, bytes.data(), bytes.size(), nullptr);
    bool read = false;
    if (zbar::zbar_scan_image(zbarScanner, image) > 0) {
        for (auto symbol = zbar::zbar_image_first_symbol(image); symbol;
             symbol = zbar::zbar_symbol_next(symbol))
            read = read || picture.text == zbar::zbar_symbol_get_data(symbol);
    }
    zbar::zbar_image_destroy(image);
    return read;
}

void BM_ReadRateBesideZbar(benchmark::State& state) {
    const auto& pictures = pictureSet();
    zbar::zbar_image_scanner_t* zbarScanner = zbar::zbar_image_scanner_create();
    zbar::zbar_image_scanner_set_config(zbarScanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
    int ours = 0;
    int zbarRead = 0;
    double oursSeconds = 0;
    double zbarSeconds = 0;
    double oursLongest = 0;
    for (auto _ : state) {
        ours = 0;
        zbarRead = 0;
        for (const auto& picture : pictures) {
            QElapsedTimer clock;
            clock.start();
            const auto codes =
                vlm::media::readCodes(picture.grey.constBits(), picture.grey.width(),
                                      picture.grey.height(), int(picture.grey.bytesPerLine()));
            const double once = clock.nsecsElapsed() / 1e9;
            oursSeconds += once;
            oursLongest = std::max(oursLongest, once);
            ours += !codes.empty() && codes[0].stringValue == picture.text;
            clock.restart();
            zbarRead += zbarReads(zbarScanner, picture);
            zbarSeconds += clock.nsecsElapsed() / 1e9;
        }
    }
    zbar::zbar_image_scanner_destroy(zbarScanner);
    state.counters["pictures"] = double(pictures.size());
    state.counters["ours_read_pct"] = 100.0 * ours / double(pictures.size());
    state.counters["zbar_read_pct"] = 100.0 * zbarRead / double(pictures.size());
    const double decodes = double(pictures.size()) * double(state.iterations());
    state.counters["ours_ms_per_picture"] = oursSeconds / decodes * 1e3;
    state.counters["ours_longest_ms"] = oursLongest * 1e3;
    state.counters["zbar_ms_per_picture"] = zbarSeconds / decodes * 1e3;
}

// A camera frame with no code in it (a plain scene with sensor noise): what every frame costs
// the reader while the camera looks at nothing, its dearest case.
void BM_FrameWithoutCode(benchmark::State& state) {
    QImage frame(kFrameWidth, kFrameHeight, QImage::Format_Grayscale8);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 12);
    for (int y = 0; y < frame.height(); ++y) {
        uchar* row = frame.scanLine(y);
        for (int x = 0; x < frame.width(); ++x)
            row[x] =
                uchar(std::clamp(110 + 40 * ((x / 160 + y / 120) % 2) + noise(random), 0.0, 255.0));
    }
    for (auto _ : state) {
        const auto codes = vlm::media::readCodes(frame.constBits(), frame.width(), frame.height(),
                                                 int(frame.bytesPerLine()));
        if (!codes.empty())
            throw std::runtime_error("the reader found a code in a frame without one");
    }
}

double mainThreadCpuMs() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

// The main thread for a stretch as long as frameCount frames at 30 a second, waiting in its
// loop, fed by a 30 Hz timer: with frames the timer hands each to the session, as a camera's
// arrive. Gives the longest stretch the main thread stayed away from its loop (every
// main-thread step of a frame: the arrival, the preview's paint, the codes' delivery) and the
// main thread's processor time per frame.
struct MainThreadStretch {
    double longestMs = 0;
    double cpuMsPerFrame = 0;
};

MainThreadStretch runAt30FramesPerSecond(Scanner& scan, const std::vector<vlm::ui::Image>& frames,
                                         int frameCount, vlm::bench::MainLoopWatchdog& watchdog) {
    waitInMainLoop([&] { return !scan.session->isDecoding(); });
    int arrived = 0;
    QTimer camera;
    camera.setTimerType(Qt::PreciseTimer);
    QObject::connect(&camera, &QTimer::timeout, [&] {
        if (!frames.empty())
            scan.session->injectFrame(frames[std::size_t(arrived) % frames.size()]);
        if (++arrived == frameCount)
            camera.stop();
    });
    watchdog.restart();
    const double cpuBefore = mainThreadCpuMs();
    camera.start(1000 / 30);
    waitInMainLoop([&] { return arrived == frameCount && !scan.session->isDecoding(); });
    return {watchdog.longestGapMs(), (mainThreadCpuMs() - cpuBefore) / frameCount};
}

// Frames at 30 a second beside the yardstick of the same stretch without frames (the loop
// and its watchdog alone, on the same loaded machine), in alternate rounds.
void BM_MainThreadAt30FramesPerSecond(benchmark::State& state) {
    auto scan = scanner();
    std::vector<vlm::ui::Image> frames;
    for (int index = 0; index < 4; ++index)
        frames.push_back(
            imageOf(cameraFrame(codeImage(CodeType::QR, "kare " + std::to_string(index), 5),
                                {400.0 + 100 * index, 360})));
    const int frameCount = vlm::bench::smokeRun() ? 10 : 90;
    vlm::bench::MainLoopWatchdog watchdog;
    MainThreadStretch withFrames;  // longest of all rounds, processor time summed
    MainThreadStretch idle;
    auto add = [](MainThreadStretch& total, const MainThreadStretch& round) {
        total.longestMs = std::max(total.longestMs, round.longestMs);
        total.cpuMsPerFrame += round.cpuMsPerFrame;
    };
    const auto droppedBefore = scan->session->droppedFrameCount();
    bool framesFirst = true;
    for (auto _ : state) {
        if (!framesFirst)
            add(idle, runAt30FramesPerSecond(*scan, {}, frameCount, watchdog));
        add(withFrames, runAt30FramesPerSecond(*scan, frames, frameCount, watchdog));
        if (framesFirst)
            add(idle, runAt30FramesPerSecond(*scan, {}, frameCount, watchdog));
        framesFirst = !framesFirst;
    }
    const auto rounds = static_cast<double>(state.iterations());
    state.counters["frames"] = frameCount * rounds;
    state.counters["longest_main_ms"] = withFrames.longestMs;
    state.counters["idle_longest_ms"] = idle.longestMs;
    state.counters["main_cpu_ms_per_frame"] = withFrames.cpuMsPerFrame / rounds;
    state.counters["idle_cpu_ms_per_frame"] = idle.cpuMsPerFrame / rounds;
    state.counters["dropped"] = double(scan->session->droppedFrameCount() - droppedBefore);
}

}  // namespace

BENCHMARK(BM_FrameThroughScannerBesideDirectReader)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vlm::bench::iterations(30))
    ->UseManualTime();
BENCHMARK(BM_ReadRateBesideZbar)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FrameWithoutCode)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vlm::bench::iterations(20));
BENCHMARK(BM_MainThreadAt30FramesPerSecond)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vlm::bench::iterations(2));

int main(int argc, char** argv) {
    vlm::bench::runOnPlatform(argc, argv);
}
