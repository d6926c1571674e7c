// The media side of the platform's players, thumbnails and camera, built as a shared library
// of its own and loaded on first use (platform/media/multimedia_loader.cpp). It links Qt and
// its multimedia module only.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/media/multimedia_backend_p.h"

namespace vlm::media::backend {
namespace {

// Held by each player and camera for its whole life, destructor included.
using Use = std::shared_ptr<void>;

MediaStatus statusOf(QMediaPlayer::MediaStatus status) {
    switch (status) {
        case QMediaPlayer::NoMedia:
            return MediaStatus::NoMedia;
        case QMediaPlayer::LoadingMedia:
            return MediaStatus::Loading;
        case QMediaPlayer::LoadedMedia:
            return MediaStatus::Loaded;
        case QMediaPlayer::StalledMedia:
            return MediaStatus::Stalled;
        case QMediaPlayer::BufferingMedia:
            return MediaStatus::Buffering;
        case QMediaPlayer::BufferedMedia:
            return MediaStatus::Buffered;
        case QMediaPlayer::EndOfMedia:
            return MediaStatus::EndOfMedia;
        case QMediaPlayer::InvalidMedia:
            return MediaStatus::Invalid;
    }
    return MediaStatus::Invalid;
}

// Hands the sink's frames to the main thread, converted to pixels on the thread that
// rendered them. The decoder's threads may still render while the player goes: the relay is
// cut under its lock first, so no frame reaches a player that is gone.
class FrameRelay {
  public:
    explicit FrameRelay(QObject* mainContext, PlayerClient* client)
        : context_(mainContext), client_(client) {}

    void relay(const QVideoFrame& frame) {
        if (!frame.isValid())
            return;
        std::lock_guard lock(mutex_);
        if (context_ == nullptr)
            return;
        QImage pixels = frame.toImage();
        const qint64 startTime = frame.startTime();
        PlayerClient* client = client_;
        QMetaObject::invokeMethod(
            context_,
            [client, pixels = std::move(pixels), startTime] {
                client->frameArrived(pixels, startTime);
            },
            Qt::QueuedConnection);
    }

    void cut() {
        std::lock_guard lock(mutex_);
        context_ = nullptr;
    }

  private:
    std::mutex mutex_;
    QObject* context_;
    PlayerClient* client_;
};

// A decoder on a thread of its own. The decoder's threads hold its locks while they wait for
// the bytes of a streamed video, and those bytes arrive on the main thread: a call into the
// decoder from the main thread (a seek, a pause, even its position) could wait for a lock
// that is only let go once the main thread delivers, and both would stop. So the main thread
// never calls the decoder directly: commands are queued to the decoder's thread, and what
// the owner reads (status, position, length) is what the decoder last reported.
class QtMediaPlayer : public MediaPlayer {
  public:
    QtMediaPlayer(PlayerClient* client, Use use) : use_(std::move(use)), client_(client) {
        thread_.setObjectName(QStringLiteral("vlm-media-player"));
        anchor_.moveToThread(&thread_);
        thread_.start();
        // Made on its thread, so that the decoder's timers and objects live there; the tap
        // that made it does not wait for that, and the commands queue up behind it.
        QMetaObject::invokeMethod(
            &anchor_, [this] { makePlayer(); }, Qt::QueuedConnection);
    }

    ~QtMediaPlayer() override {
        relay_->cut();
        // The owner has woken any read that waits for bytes, so the decoder's threads end.
        QMetaObject::invokeMethod(
            &anchor_,
            [this, main = mainContext_.thread()] {
                QObject::disconnect(player_, nullptr, &mainContext_, nullptr);
                delete player_;
                anchor_.moveToThread(main);
            },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    QtMediaPlayer(const QtMediaPlayer&) = delete;
    QtMediaPlayer& operator=(const QtMediaPlayer&) = delete;

    void setSourceDevice(QIODevice* device, const QUrl& name) override {
        command([device, name](QMediaPlayer& player) { player.setSourceDevice(device, name); });
    }
    void setSourceFile(const QString& path) override {
        command([path](QMediaPlayer& player) { player.setSource(QUrl::fromLocalFile(path)); });
    }
    void play() override {
        command([](QMediaPlayer& player) { player.play(); });
    }
    void pause() override {
        command([](QMediaPlayer& player) { player.pause(); });
    }
    void stop() override {
        command([](QMediaPlayer& player) { player.stop(); });
    }
    void setPosition(qint64 position) override {
        position_ = position;
        command([position](QMediaPlayer& player) { player.setPosition(position); });
    }
    qint64 position() const override { return position_; }
    qint64 duration() const override { return duration_; }
    MediaStatus mediaStatus() const override { return status_; }

  private:
    // On the decoder's thread.
    void makePlayer() {
        player_ = new QMediaPlayer();
        auto* sink = new QVideoSink(player_);
        if (!QMediaDevices::audioOutputs().isEmpty())
            player_->setAudioOutput(new QAudioOutput(player_));
        player_->setVideoSink(sink);
        QObject::connect(
            sink, &QVideoSink::videoFrameChanged, sink,
            [relay = relay_](const QVideoFrame& frame) { relay->relay(frame); },
            Qt::DirectConnection);
        // Reported on the main thread, in the order the decoder said it.
        QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, &mainContext_,
                         [this](QMediaPlayer::MediaStatus status) {
                             status_ = statusOf(status);
                             client_->mediaStatusChanged(status_);
                         });
        QObject::connect(
            player_, &QMediaPlayer::errorOccurred, &mainContext_,
            [this](QMediaPlayer::Error, const QString& text) { client_->errorOccurred(text); });
        QObject::connect(player_, &QMediaPlayer::playbackStateChanged, &mainContext_,
                         [this](QMediaPlayer::PlaybackState) { client_->playbackChanged(); });
        QObject::connect(player_, &QMediaPlayer::positionChanged, &mainContext_,
                         [this](qint64 position) {
                             position_ = position;
                             client_->playbackChanged();
                         });
        QObject::connect(player_, &QMediaPlayer::durationChanged, &mainContext_,
                         [this](qint64 duration) {
                             duration_ = duration;
                             client_->playbackChanged();
                         });
    }

    // Runs on the decoder's thread, after the player is made there.
    void command(std::function<void(QMediaPlayer&)> call) {
        QMetaObject::invokeMethod(
            &anchor_, [this, call = std::move(call)] { call(*player_); }, Qt::QueuedConnection);
    }

    Use use_;  // first, so it goes last
    PlayerClient* client_;
    QObject mainContext_;  // the main thread's receiver of the decoder's reports
    std::shared_ptr<FrameRelay> relay_ = std::make_shared<FrameRelay>(&mainContext_, client_);
    QThread thread_;
    QObject anchor_;  // moved to the decoder's thread: runs the queued commands there
    QMediaPlayer* player_ = nullptr;  // the decoder's thread only
    MediaStatus status_ = MediaStatus::NoMedia;
    qint64 position_ = 0;
    qint64 duration_ = 0;
};

// Where a frame's luminance lies: the plane, the first sample's byte in a row, and the bytes
// from one sample to the next. None for formats that mix it with the colour.
struct LuminanceLayout {
    int plane = -1;
    int offset = 0;
    int step = 1;
};

LuminanceLayout luminanceLayout(QVideoFrameFormat::PixelFormat format) {
    switch (format) {
        case QVideoFrameFormat::Format_NV12:
        case QVideoFrameFormat::Format_NV21:
        case QVideoFrameFormat::Format_YUV420P:
        case QVideoFrameFormat::Format_YUV422P:
        case QVideoFrameFormat::Format_YV12:
        case QVideoFrameFormat::Format_IMC1:
        case QVideoFrameFormat::Format_IMC2:
        case QVideoFrameFormat::Format_IMC3:
        case QVideoFrameFormat::Format_IMC4:
        case QVideoFrameFormat::Format_Y8:
            return {0, 0, 1};
        case QVideoFrameFormat::Format_YUYV:
            return {0, 0, 2};
        case QVideoFrameFormat::Format_UYVY:
            return {0, 1, 2};
        default:
            return {};
    }
}

QImage luminanceOf(QVideoFrame frame) {
    const LuminanceLayout layout = luminanceLayout(frame.pixelFormat());
    if (layout.plane < 0 || !frame.map(QVideoFrame::ReadOnly))
        return {};
    QImage grey(frame.width(), frame.height(), QImage::Format_Grayscale8);
    const uchar* plane = frame.bits(layout.plane);
    const int rowBytes = frame.bytesPerLine(layout.plane);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* from = plane + std::ptrdiff_t(y) * rowBytes + layout.offset;
        uchar* to = grey.scanLine(y);
        if (layout.step == 1) {
            std::memcpy(to, from, std::size_t(grey.width()));
        } else {
            for (int x = 0; x < grey.width(); ++x)
                to[x] = from[std::ptrdiff_t(x) * layout.step];
        }
    }
    frame.unmap();
    return grey;
}

class QtCamera : public Camera {
  public:
    QtCamera(std::function<void(CameraFrame)> frameArrived,
             std::function<void(const QString&)> error, Use use)
        : use_(std::move(use)), camera_(QMediaDevices::defaultVideoInput()) {
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
        // Queued to the main thread where the sink renders elsewhere; the frame is only
        // wrapped there, converted by whoever calls the conversion.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &context_,
                         [frameArrived = std::move(frameArrived)](const QVideoFrame& frame) {
                             frameArrived({[frame] { return luminanceOf(frame); },
                                           [frame]() mutable { return frame.toImage(); }});
                         });
        QObject::connect(
            &camera_, &QCamera::errorOccurred, &context_,
            [error = std::move(error)](QCamera::Error, const QString& text) { error(text); });
    }
    ~QtCamera() override {
        QObject::disconnect(&sink_, nullptr, nullptr, nullptr);
        camera_.stop();
    }
    QtCamera(const QtCamera&) = delete;
    QtCamera& operator=(const QtCamera&) = delete;

    void start() override { camera_.start(); }
    void stop() override { camera_.stop(); }

  private:
    // Destroyed in reverse: the session lets go of the camera and the sink first.
    Use use_;  // first, so it goes last
    QObject context_;
    QVideoSink sink_;
    QCamera camera_;
    QMediaCaptureSession session_;
};

class QtBackend : public Backend {
  public:
    std::unique_ptr<MediaPlayer> makePlayer(PlayerClient* client) override {
        return std::make_unique<QtMediaPlayer>(client, use());
    }
    bool hasCamera() override { return !QMediaDevices::videoInputs().isEmpty(); }
    std::unique_ptr<Camera> makeCamera(std::function<void(CameraFrame)> frameArrived,
                                       std::function<void(const QString&)> error) override {
        return std::make_unique<QtCamera>(std::move(frameArrived), std::move(error), use());
    }
    void setWhenUnused(std::function<void()> unused) override { whenUnused_ = std::move(unused); }

  private:
    // Shared by the players and cameras alive; the last one to go calls whenUnused_.
    Use use() {
        Use shared = inUse_.lock();
        if (!shared) {
            shared = Use(nullptr, [this](void*) {
                if (whenUnused_)
                    whenUnused_();
            });
            inUse_ = shared;
        }
        return shared;
    }

    std::weak_ptr<void> inUse_;
    std::function<void()> whenUnused_;
};

}  // namespace
}  // namespace vlm::media::backend

extern "C" __attribute__((visibility("default"))) vlm::media::backend::Backend*
vlmMultimediaBackend() {
    static vlm::media::backend::QtBackend backend;
    return &backend;
}
