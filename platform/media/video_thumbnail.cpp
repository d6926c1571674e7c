#include "platform/media/video_thumbnail.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <chrono>
#include <memory>

#include "platform/foundation/run_loop.h"
#include "platform/media/player_p.h"
#include "platform/ui/image_p.h"

namespace vlm::media {
namespace {

std::size_t inFlight = 0;
// A file that neither decodes nor fails within this long gives no thumbnail.
constexpr foundation::Duration kGiveUpAfter = std::chrono::seconds(20);

// One thumbnail: plays the video silently up to the wanted time and keeps the first frame
// from there on.
class ThumbnailJob : public std::enable_shared_from_this<ThumbnailJob> {
  public:
    explicit ThumbnailJob(std::function<void(std::optional<ui::Image>)> completion)
        : completion_(std::move(completion)) {
        ++inFlight;
    }
    ~ThumbnailJob() {
        if (player_) {
            QObject::disconnect(player_, nullptr, nullptr, nullptr);
            QObject::disconnect(sink_, nullptr, nullptr, nullptr);
            player_->deleteLater();
            sink_->deleteLater();
        }
        --inFlight;
    }
    ThumbnailJob(const ThumbnailJob&) = delete;
    ThumbnailJob& operator=(const ThumbnailJob&) = delete;

    void start(const std::string& path) {
        selectMediaBackend();
        player_ = new QMediaPlayer();
        sink_ = new QVideoSink();
        player_->setVideoSink(sink_);
        std::weak_ptr<ThumbnailJob> weak = weak_from_this();
        self_ = shared_from_this();
        QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, player_,
                         [weak](QMediaPlayer::MediaStatus status) {
                             if (auto job = weak.lock())
                                 job->statusChanged(status);
                         });
        QObject::connect(player_, &QMediaPlayer::errorOccurred, player_,
                         [weak](QMediaPlayer::Error, const QString&) {
                             if (auto job = weak.lock())
                                 job->finish(std::nullopt);
                         });
        QObject::connect(sink_, &QVideoSink::videoFrameChanged, sink_,
                         [weak](const QVideoFrame& frame) {
                             if (auto job = weak.lock())
                                 job->frameArrived(frame);
                         });
        giveUp_ = foundation::RunLoop::main().schedule(kGiveUpAfter, [weak] {
            if (auto job = weak.lock())
                job->finish(std::nullopt);
        });
        player_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    }

  private:
    void statusChanged(QMediaPlayer::MediaStatus status) {
        switch (status) {
            case QMediaPlayer::LoadedMedia: {
                const auto wholeSeconds = player_->duration() / 1000;
                wantedMs_ = wholeSeconds * 500;
                player_->setPosition(wantedMs_);
                player_->play();
                break;
            }
            case QMediaPlayer::InvalidMedia:
            case QMediaPlayer::EndOfMedia:
                finish(std::nullopt);
                break;
            default:
                break;
        }
    }

    void frameArrived(const QVideoFrame& frame) {
        if (!frame.isValid() || frame.startTime() / 1000 + 40 < wantedMs_)
            return;
        QImage image = frame.toImage();
        if (image.isNull())
            return;
        auto impl = std::make_shared<ui::Image::Impl>();
        impl->image = std::move(image);
        finish(ui::Image(impl));
    }

    void finish(std::optional<ui::Image> image) {
        if (done_)
            return;
        done_ = true;
        foundation::RunLoop::main().cancel(giveUp_);
        if (player_)
            player_->stop();
        auto self = std::move(self_);
        foundation::RunLoop::main().post([self, image = std::move(image)] {
            auto completion = std::move(self->completion_);
            if (completion)
                completion(image);
        });
    }

    std::function<void(std::optional<ui::Image>)> completion_;
    QPointer<QMediaPlayer> player_;
    QPointer<QVideoSink> sink_;
    std::shared_ptr<ThumbnailJob> self_;  // alive until finished
    std::uint64_t giveUp_ = 0;
    qint64 wantedMs_ = 0;
    bool done_ = false;
};

}  // namespace

void makeVideoThumbnail(const std::string& path,
                        std::function<void(std::optional<ui::Image>)> completion) {
    auto job = std::make_shared<ThumbnailJob>(std::move(completion));
    job->start(path);
}

std::size_t thumbnailsInFlight() {
    return inFlight;
}

}  // namespace vlm::media
