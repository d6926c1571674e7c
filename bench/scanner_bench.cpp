// The code scanner. Four figures:
//  - one 1280 x 720 camera frame with a QR code through the scanner's whole path (the frame
//    handed to the capture session, decoded off the main thread, the code and its bounds back
//    on the main thread) beside ZXing's reader called directly on the same pixels
//    (ratio = ours / direct; target: at most 1.2);
//  - the read rate over a generated set of QR and EAN-13 pictures (rotated, tilted in
//    perspective, blurred, noisy, low contrast, small modules), ours beside libzbar's on the
//    same pictures (target: ours at least zbar's), with the decode time of each picture;
//  - the reader on a frame without a code, its dearest case (both of its passes);
//  - frames arriving at 30 per second for three seconds: the longest stretch the main thread
//    stayed away from its loop (target: at most 8 ms), and how many frames were dropped.
#include <benchmark/benchmark.h>
// zbar's C++ headers before ZXing's, whose error macros would rename what zbar declares.
#include <zbar.h>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <chrono>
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

std::shared_ptr<Scanner> scanner() {
    static std::shared_ptr<Scanner> made = [] {
        auto created = std::make_shared<Scanner>();
        created->open(created);
        vlm::bench::keepUntilBenchmarksEnd(created);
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

void BM_FrameThroughScannerBesideDirectReader(benchmark::State& state) {
    const std::string text = "VLM-CIFTCI-2026-000123";
    const QImage frame = cameraFrame(codeImage(CodeType::QR, text, 6), {640, 360});
    const vlm::ui::Image image = imageOf(frame);
    auto scan = scanner();
    double ours = 0;
    double direct = 0;
    double reader = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        const int before = scan->delivered;
        clock.start();
        scan->session->injectFrame(image);
        while (scan->delivered == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const double once = clock.nsecsElapsed() / 1e9;
        if (scan->last.empty() || scan->last[0].stringValue != text ||
            scan->last[0].bounds.width <= 0)
            throw std::runtime_error("the scanner did not read the frame");
        ours += once;
        clock.restart();
        const ZXing::ImageView view(frame.constBits(), frame.width(), frame.height(),
                                    ZXing::ImageFormat::BGRX, int(frame.bytesPerLine()));
        auto results = ZXing::ReadBarcodes(view, scannerHints());
        benchmark::DoNotOptimize(results);
        direct += clock.nsecsElapsed() / 1e9;
        if (results.empty())
            throw std::runtime_error("the direct reader did not read the frame");
        // The reader alone, on this thread: what of the whole path is not the decoder's.
        clock.restart();
        benchmark::DoNotOptimize(vlm::media::readCodes(image));
        reader += clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(once);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs * 1e3;
    state.counters["zxing_ms"] = direct / runs * 1e3;
    state.counters["reader_ms"] = reader / runs * 1e3;
    state.counters["ratio"] = ours / direct;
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

void BM_MainThreadAt30FramesPerSecond(benchmark::State& state) {
    auto scan = scanner();
    auto window = vlm::ui::Window::make({0, 0, 375, 667});
    window->addSubview(scan->preview);
    window->makeKeyAndVisible();
    std::vector<vlm::ui::Image> frames;
    for (int index = 0; index < 4; ++index)
        frames.push_back(
            imageOf(cameraFrame(codeImage(CodeType::QR, "kare " + std::to_string(index), 5),
                                {400.0 + 100 * index, 360})));
    const int frameCount = vlm::bench::smokeRun() ? 10 : 90;
    vlm::bench::MainLoopWatchdog watchdog;
    double longest = 0;
    std::size_t dropped = 0;
    for (auto _ : state) {
        const auto droppedBefore = scan->session->droppedFrameCount();
        watchdog.restart();
        QElapsedTimer clock;
        clock.start();
        for (int frame = 0; frame < frameCount; ++frame) {
            scan->session->injectFrame(frames[std::size_t(frame) % frames.size()]);
            while (clock.elapsed() < (frame + 1) * 1000 / 30)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        while (scan->session->isDecoding())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        longest = std::max(longest, watchdog.longestGapMs());
        dropped = scan->session->droppedFrameCount() - droppedBefore;
    }
    state.counters["frames"] = frameCount;
    state.counters["longest_main_ms"] = longest;
    state.counters["dropped"] = double(dropped);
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
BENCHMARK(BM_MainThreadAt30FramesPerSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    return vlm::bench::runOnPlatform(argc, argv);
}
