#include "platform/media/player.h"

#include <QUrl>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/multimedia_backend_p.h"
#include "platform/media/multimedia_loader_p.h"
#include "platform/media/player_p.h"
#include "platform/media/player_stream_p.h"
#include "platform/net/http_client.h"
#include "platform/ui/image_decode.h"

namespace vlm::media {
namespace {

// Enough of a picture's start to read the size it declares.
constexpr std::size_t kPictureHeaderBytes = 64 * 1024;

}  // namespace

Player::Impl::~Impl() {
    // A decoder thread waiting for bytes must be woken before the decoder joins it; the
    // decoder goes before the bytes it reads.
    if (video)
        video->abort();
    decoder.reset();
}

void Player::Impl::startStreaming(const std::weak_ptr<Player>& self) {
    auto ready = [self] {
        if (const auto player = self.lock())
            player->impl().streamReady();
    };
    auto failed = [self](const std::string& why) {
        if (const auto player = self.lock())
            player->impl().fail(why);
    };
    video = std::make_unique<StreamDevice>(address, std::move(ready), std::move(failed));
    video->start();
    whenBackendLoaded(self);
}

std::shared_ptr<Player> Player::Impl::makeForLocalFile(const std::string& path) {
    std::shared_ptr<Player> player(new Player());
    Impl& impl = player->impl();
    impl.address = "file://" + path;
    impl.localFile = path;
    impl.whenBackendLoaded(player);
    return player;
}

void Player::Impl::whenBackendLoaded(const std::weak_ptr<Player>& self) {
    whenMultimediaBackendLoaded([self](backend::Backend* loaded) {
        if (const auto player = self.lock())
            player->impl().backendLoaded(loaded);
    });
}

void Player::Impl::backendLoaded(backend::Backend* loaded) {
    if (status == Status::Failed)
        return;
    if (loaded == nullptr)
        return fail("the media backend is missing");
    decoder = loaded->makePlayer(this);
    openVideo();
}

// A picture served as a video would be decoded whole: one too large is refused before the
// decoder reads a byte of it.
void Player::Impl::streamReady() {
    if (ui::exceedsPixelLimit(video->headBytes(kPictureHeaderBytes)))
        fail("a picture over the pixel limit");
}

// Opened at once, while the first bytes are still on their way: the decoder's reads wait for
// them, and for the stream to let them through.
void Player::Impl::openVideo() {
    if (status == Status::Failed)
        return;
    if (!localFile.empty()) {
        decoder->setSourceFile(QString::fromStdString(localFile));
    } else {
        // The address is only a name for the decoder's format guess (without its query,
        // which may be signed); the bytes come from the stream.
        decoder->setSourceDevice(video.get(),
                                 QUrl(QString::fromStdString(net::loggableAddress(address))));
    }
    startWhenWanted();
}

void Player::Impl::mediaStatusChanged(backend::MediaStatus mediaStatus) {
    if (status == Status::Failed) {
        return;
    }
    switch (mediaStatus) {
        case backend::MediaStatus::Loaded:
            if (status == Status::Loading) {
                status = Status::ReadyToPlay;
                notify(PlayerEvent::Changed);
                startWhenWanted();
            }
            break;
        case backend::MediaStatus::EndOfMedia:
            wantsToPlay = false;
            playedToEnd = true;
            notify(PlayerEvent::PlayedToEnd);
            break;
        case backend::MediaStatus::Invalid:
            fail("cannot decode");
            break;
        default:
            break;
    }
}

void Player::Impl::errorOccurred(const QString& text) {
    fail("cannot decode: " + text.toStdString());
}

void Player::Impl::playbackChanged() {
    notify(PlayerEvent::Changed);
}

void Player::Impl::frameArrived(const QImage& frame, qint64) {
    ++framesShown;
    if (frameReceiver)
        frameReceiver(frame);
}

void Player::Impl::fail(const std::string& why) {
    if (status == Status::Failed) {
        return;
    }
    status = Status::Failed;
    error = why;
    wantsToPlay = false;
    if (decoder)
        decoder->stop();
    // Nothing more is fetched for a player that cannot play.
    if (video)
        video->abort();
    foundation::log("Player: " + net::loggableAddress(address) + " failed: " + why);
    notify(PlayerEvent::Failed);
}

bool Player::Impl::decoderTakesCommands() const {
    return decoder && status != Status::Failed;
}

// The decoder is told to play as soon as it has the video: it starts once it has opened
// it, without waiting for the main thread to hear that it has.
void Player::Impl::startWhenWanted() {
    if (wantsToPlay && decoderTakesCommands()) {
        decoder->play();
    }
}

void Player::Impl::notify(PlayerEvent event) {
    // A listener may add another; iterate over what was registered when the event came.
    const auto current = listeners;
    for (const auto& [owner, listener] : current) {
        listener(event);
    }
    // A handler may replace itself: it runs from a copy.
    if (event == PlayerEvent::PlayedToEnd && didPlayToEnd) {
        const auto handler = didPlayToEnd;
        handler();
    }
    if (event == PlayerEvent::Failed && failure) {
        const auto handler = failure;
        handler(error);
    }
}

void Player::Impl::setFrameReceiver(std::function<void(const QImage&)> receiver) {
    frameReceiver = std::move(receiver);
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
        player->impl_->startStreaming(player);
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
    impl_->playedToEnd = false;
    impl_->startWhenWanted();
    impl_->notify(PlayerEvent::Changed);
}

void Player::pause() {
    impl_->wantsToPlay = false;
    if (impl_->decoderTakesCommands()) {
        impl_->decoder->pause();
    }
    impl_->notify(PlayerEvent::Changed);
}

bool Player::isPlaying() const {
    return impl_->wantsToPlay;
}

bool Player::isWaitingForData() const {
    if (impl_->status == Status::Failed)
        return false;
    if (impl_->status == Status::Loading)
        return true;
    const auto media = impl_->decoder->mediaStatus();
    return media == backend::MediaStatus::Loading || media == backend::MediaStatus::Stalled ||
           (impl_->video && impl_->video->readerWaiting());
}

// At its end a video is at its whole length, not where its last frame starts.
long long Player::position() const {
    if (impl_->playedToEnd)
        return duration();
    return impl_->decoder ? impl_->decoder->position() : 0;
}

long long Player::duration() const {
    return impl_->decoder ? impl_->decoder->duration() : 0;
}

void Player::seek(long long position) {
    if (impl_->status != Status::ReadyToPlay)
        return;
    const long long length = duration();
    impl_->playedToEnd = false;
    impl_->decoder->setPosition(std::clamp(position, 0LL, length > 0 ? length : 0LL));
}

int Player::framesShown() const {
    return impl_->framesShown;
}

void Player::setDidPlayToEndHandler(std::function<void()> handler) {
    impl_->didPlayToEnd = std::move(handler);
}

void Player::setFailureHandler(std::function<void(const std::string& error)> handler) {
    impl_->failure = std::move(handler);
}

namespace detail {

std::shared_ptr<Player> makeLocalFilePlayerForBenchmark(const std::string& path) {
    return Player::Impl::makeForLocalFile(path);
}

}  // namespace detail

}  // namespace vlm::media
