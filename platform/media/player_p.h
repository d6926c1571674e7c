#pragma once

// Private to platform/: the Qt side of media::Player, reached by the player screen to show
// the video and follow the player's state.

#include <QMediaPlayer>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/player.h"
#include "platform/media/player_stream_p.h"

class QVideoSink;

namespace vlm::media {

// Picks the decoding backend that works without a display server or sound device (the
// FFmpeg one) unless QT_MEDIA_BACKEND already names one. Must run before the first media
// object is made; every maker of one calls it.
void selectMediaBackend();

enum class PlayerEvent { Changed, PlayedToEnd, Failed };

struct Player::Impl {
    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void startStreaming(const std::weak_ptr<Player>& self);
    void openVideo();
    void mediaStatusChanged(QMediaPlayer::MediaStatus mediaStatus);
    void fail(const std::string& why);
    void startWhenWanted();
    void notify(PlayerEvent event);

    // Sends the video's frames to sink (one at a time; a later one replaces it, none stops).
    void setVideoSink(QVideoSink* sink);
    // Called after every change, in order of registration; one listener per owner (a later
    // one of the same owner replaces the earlier).
    void setListener(const void* owner, std::function<void(PlayerEvent)> listener);

    std::string address;
    Status status = Status::Loading;
    std::string error;
    bool wantsToPlay = false;
    std::function<void()> didPlayToEnd;
    std::function<void(const std::string&)> failure;
    std::vector<std::pair<const void*, std::function<void(PlayerEvent)>>> listeners;
    QPointer<QMediaPlayer> mediaPlayer;   // owned; made with the player
    std::unique_ptr<StreamDevice> video;  // the bytes the media player reads
    int framesShown = 0;
    QMetaObject::Connection frameCounting;
};

}  // namespace vlm::media
