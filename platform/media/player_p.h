#pragma once

// Private to platform/: the Qt side of media::Player, reached by the player screen to show
// the video and follow the player's state.

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/multimedia_backend_p.h"
#include "platform/media/player.h"
#include "platform/media/player_stream_p.h"

namespace vlm::media {

enum class PlayerEvent { Changed, PlayedToEnd, Failed };

// The player's state. The decoder comes from the media backend, whose library is loaded off
// the main thread while the first bytes stream in; the video opens as soon as the decoder is
// there, its reads waiting for the bytes.
struct Player::Impl : backend::PlayerClient {
    Impl() = default;
    ~Impl() override;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void startStreaming(const std::weak_ptr<Player>& self);
    // See detail::makeLocalFilePlayerForBenchmark.
    static std::shared_ptr<Player> makeForLocalFile(const std::string& path);
    void whenBackendLoaded(const std::weak_ptr<Player>& self);
    void backendLoaded(backend::Backend* loaded);
    void streamReady();
    void openVideo();
    void fail(const std::string& why);
    // Whether the decoder is there to be told to play or pause (before it has opened the
    // video too: it acts once it has).
    bool decoderTakesCommands() const;
    void startWhenWanted();
    void notify(PlayerEvent event);

    // backend::PlayerClient:
    void mediaStatusChanged(backend::MediaStatus mediaStatus) override;
    void errorOccurred(const QString& text) override;
    void playbackChanged() override;
    void frameArrived(const QImage& frame, qint64 startTime) override;

    // Sends the video's frames to receiver (one at a time; a later one replaces it, an
    // empty one stops).
    void setFrameReceiver(std::function<void(const QImage&)> receiver);
    // Called after every change, in order of registration; one listener per owner (a later
    // one of the same owner replaces the earlier).
    void setListener(const void* owner, std::function<void(PlayerEvent)> listener);

    std::string address;
    std::string localFile;  // benchmarks only: a file the decoder reads itself
    Status status = Status::Loading;
    std::string error;
    bool wantsToPlay = false;
    // Played to its end, and neither played nor sought since.
    bool playedToEnd = false;
    std::function<void()> didPlayToEnd;
    std::function<void(const std::string&)> failure;
    std::vector<std::pair<const void*, std::function<void(PlayerEvent)>>> listeners;
    std::function<void(const QImage&)> frameReceiver;
    std::unique_ptr<StreamDevice> video;            // the bytes the decoder reads; outlives it
    std::unique_ptr<backend::MediaPlayer> decoder;  // none until the backend has loaded
    int framesShown = 0;
};

namespace detail {

// Benchmarks only (the yardstick of a streamed video): a player for a file on this machine,
// opened and read by the decoder itself rather than streamed in through the HTTP client. It
// bypasses the address gate, so the application never makes one.
std::shared_ptr<Player> makeLocalFilePlayerForBenchmark(const std::string& path);

}  // namespace detail

}  // namespace vlm::media
