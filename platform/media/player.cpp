#include "platform/media/player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QUrl>
#include <QVideoSink>

#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/player_p.h"
#include "platform/net/http_client.h"
#include "platform/ui/image_decode.h"

namespace vlm::media {
namespace {

// Why a fetched reply holds no video; none when it does.
std::optional<std::string> fetchFailure(const net::HttpResponse& response) {
    if (response.transportError) {
        return *response.transportError;
    }
    if (response.status < 200 || response.status > 299) {
        return "HTTP " + std::to_string(response.status);
    }
    if (response.body.empty()) {
        return "empty reply";
    }
    return std::nullopt;
}

}  // namespace

void selectMediaBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) {
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    }
}

Player::Impl::Impl() {
    selectMediaBackend();
    mediaPlayer = new QMediaPlayer();
    // Without a sound device (a headless machine) the video plays silently.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        mediaPlayer->setAudioOutput(new QAudioOutput(mediaPlayer));
    }
    QObject::connect(mediaPlayer, &QMediaPlayer::mediaStatusChanged,
                     [this](QMediaPlayer::MediaStatus changed) { mediaStatusChanged(changed); });
    QObject::connect(mediaPlayer, &QMediaPlayer::errorOccurred,
                     [this](QMediaPlayer::Error, const QString& text) {
                         fail("cannot decode: " + text.toStdString());
                     });
    QObject::connect(mediaPlayer, &QMediaPlayer::playbackStateChanged,
                     [this](QMediaPlayer::PlaybackState) { notify(PlayerEvent::Changed); });
}

Player::Impl::~Impl() {
    // Stopping in the media player's destructor must not reach a half-destroyed player.
    QObject::disconnect(mediaPlayer, nullptr, nullptr, nullptr);
    delete mediaPlayer.data();
}

void Player::Impl::fetch(const std::weak_ptr<Player>& self) {
    net::HttpRequest request;
    request.url = address;
    request.maxBodyBytes = kMaxVideoBytes;
    net::HttpClient::send(std::move(request), [self](const net::HttpResponse& response) {
        const auto player = self.lock();
        if (!player) {
            return;
        }
        if (const auto why = fetchFailure(response)) {
            player->impl().fail(*why);
        } else {
            player->impl().videoArrived(response.body);
        }
    });
}

void Player::Impl::videoArrived(std::string bytes) {
    if (ui::exceedsPixelLimit(bytes))
        return fail("a picture over the pixel limit");
    video.setData(QByteArray::fromStdString(bytes));
    video.open(QIODevice::ReadOnly);
    // The address is only a name for the decoder's format guess (without its query, which
    // may be signed); the bytes come from memory.
    mediaPlayer->setSourceDevice(&video,
                                 QUrl(QString::fromStdString(net::loggableAddress(address))));
}

void Player::Impl::mediaStatusChanged(QMediaPlayer::MediaStatus mediaStatus) {
    if (status == Status::Failed) {
        return;
    }
    switch (mediaStatus) {
        case QMediaPlayer::LoadedMedia:
            if (status == Status::Loading) {
                status = Status::ReadyToPlay;
                notify(PlayerEvent::Changed);
                startWhenWanted();
            }
            break;
        case QMediaPlayer::EndOfMedia:
            wantsToPlay = false;
            notify(PlayerEvent::PlayedToEnd);
            break;
        case QMediaPlayer::InvalidMedia:
            fail("cannot decode");
            break;
        default:
            break;
    }
}

void Player::Impl::fail(const std::string& why) {
    if (status == Status::Failed) {
        return;
    }
    status = Status::Failed;
    error = why;
    wantsToPlay = false;
    mediaPlayer->stop();
    foundation::log("Player: " + net::loggableAddress(address) + " failed: " + why);
    notify(PlayerEvent::Failed);
}

void Player::Impl::startWhenWanted() {
    if (wantsToPlay && status == Status::ReadyToPlay) {
        mediaPlayer->play();
    }
}

void Player::Impl::notify(PlayerEvent event) {
    // A listener may add another; iterate over what was registered when the event came.
    const auto current = listeners;
    for (const auto& [owner, listener] : current) {
        listener(event);
    }
    if (event == PlayerEvent::PlayedToEnd && didPlayToEnd) {
        didPlayToEnd();
    }
    if (event == PlayerEvent::Failed && failure) {
        failure(error);
    }
}

void Player::Impl::setVideoSink(QVideoSink* sink) {
    mediaPlayer->setVideoSink(sink);
}

void Player::Impl::setListener(const void* owner, std::function<void(PlayerEvent)> listener) {
    for (auto& [registered, kept] : listeners) {
        if (registered == owner) {
            kept = std::move(listener);
            return;
        }
    }
    listeners.emplace_back(owner, std::move(listener));
}

Player::Player() : impl_(std::make_unique<Impl>()) {}

Player::~Player() = default;

std::shared_ptr<Player> Player::make(const std::string& address) {
    std::shared_ptr<Player> player(new Player());
    player->impl_->address = address;
    if (net::isLoadableAddress(address)) {
        player->impl_->fetch(player);
        return player;
    }
    // Refused before anything loads: failed at once, reported on a later turn.
    player->impl_->status = Status::Failed;
    player->impl_->error = "address refused";
    foundation::log("Player: refused address " + net::loggableAddress(address));
    foundation::dispatchAsync([weak = std::weak_ptr<Player>(player)] {
        if (const auto kept = weak.lock()) {
            kept->impl().notify(PlayerEvent::Failed);
        }
    });
    return player;
}

const std::string& Player::address() const {
    return impl_->address;
}

Player::Status Player::status() const {
    return impl_->status;
}

const std::string& Player::error() const {
    return impl_->error;
}

void Player::play() {
    if (impl_->status == Status::Failed) {
        return;
    }
    impl_->wantsToPlay = true;
    impl_->startWhenWanted();
    impl_->notify(PlayerEvent::Changed);
}

void Player::pause() {
    impl_->wantsToPlay = false;
    if (impl_->status == Status::ReadyToPlay) {
        impl_->mediaPlayer->pause();
    }
    impl_->notify(PlayerEvent::Changed);
}

bool Player::isPlaying() const {
    return impl_->wantsToPlay;
}

void Player::setDidPlayToEndHandler(std::function<void()> handler) {
    impl_->didPlayToEnd = std::move(handler);
}

void Player::setFailureHandler(std::function<void(const std::string& error)> handler) {
    impl_->failure = std::move(handler);
}

}  // namespace vlm::media
