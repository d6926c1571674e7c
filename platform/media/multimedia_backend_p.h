#pragma once

// Private to platform/: the media backend (players, the camera) behind a shared library of
// its own, loaded when the application first plays, probes the camera or makes a thumbnail
// (platform/media/multimedia_loader_p.h), so a process that shows no video never maps the
// multimedia libraries. The library links Qt only.

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QIODevice;

namespace vlm::media::backend {

enum class MediaStatus {
    NoMedia,
    Loading,
    Loaded,
    Stalled,
    Buffering,
    Buffered,
    EndOfMedia,
    Invalid
};

// What a media player tells its owner, on the main thread.
class PlayerClient {
  public:
    virtual ~PlayerClient() = default;
    virtual void mediaStatusChanged(MediaStatus status) = 0;
    virtual void errorOccurred(const QString& text) = 0;
    // The playback state, the position or the length changed.
    virtual void playbackChanged() = 0;
    // A frame the decoder produced, already converted to pixels off the main thread.
    // startTime is in microseconds.
    virtual void frameArrived(const QImage& frame, qint64 startTime) = 0;
};

// One decoder. Silent where the machine has no sound device. The player destroys its
// decoder's threads before it goes, so a device it reads must outlive it.
class MediaPlayer {
  public:
    virtual ~MediaPlayer() = default;
    // Bytes from device; name is only a hint for the format guess.
    virtual void setSourceDevice(QIODevice* device, const QUrl& name) = 0;
    virtual void setSourceFile(const QString& path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Milliseconds.
    virtual void setPosition(qint64 position) = 0;
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual MediaStatus mediaStatus() const = 0;
};

// A camera frame, handed over unconverted: call its conversions off the main thread.
struct CameraFrame {
    // The frame's luminance as 8-bit grey where its format carries it apart from the colour
    // (the YUV formats): a copy of those samples only, far cheaper than a conversion. Null for
    // other formats.
    std::function<QImage()> luminance;
    // The frame converted to colour pixels.
    std::function<QImage()> colour;
};

class Camera {
  public:
    virtual ~Camera() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

// The library's one object.
class Backend {
  public:
    virtual ~Backend() = default;
    // Calls into client until the player goes.
    virtual std::unique_ptr<MediaPlayer> makePlayer(PlayerClient* client) = 0;
    virtual bool hasCamera() = 0;
    // The default camera. frameArrived runs on the main thread for each frame (cheaply: the
    // conversion is handed over, not done); error with the camera's text.
    virtual std::unique_ptr<Camera> makeCamera(std::function<void(CameraFrame)> frameArrived,
                                               std::function<void(const QString&)> error) = 0;
    // unused runs each time the last player or camera made here has gone, on the thread
    // that destroyed it.
    virtual void setWhenUnused(std::function<void()> unused) = 0;
};

}  // namespace vlm::media::backend

// The library's one exported function: the backend, made at the first call (on the main
// thread), living as long as the process.
using VlmMultimediaBackendFunction = vlm::media::backend::Backend* (*)();
#define VLM_MULTIMEDIA_BACKEND_SYMBOL "vlmMultimediaBackend"
