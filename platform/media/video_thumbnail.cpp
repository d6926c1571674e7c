/*
 * Makes one still picture from a video file by playing it until a suitable frame turns up. Each
 * request is a ThumbnailJob that waits for the media backend, opens the file, seeks once the media
 * is loaded and takes the first frame near the wanted time. Success, decoder errors, end of media
 * and the timeout all meet in finish, where done_ lets only the first one through. The job owns
 * itself through self_ until then, and inFlight counts the jobs that still exist.
 */
#include "platform/media/video_thumbnail.h"

#include <QImage>

#include <chrono>
#include <memory>

#include "platform/foundation/run_loop.h"
#include "platform/media/multimedia_backend_p.h"
#include "platform/media/multimedia_loader_p.h"
#include "platform/ui/image_p.h"

namespace vlm::media {
namespace {

std::size_t inFlight = 0;
// A file that neither decodes nor fails within this long gives no thumbnail.
constexpr foundation::Duration kGiveUpAfter = std::chrono::seconds(20);

// One thumbnail: plays the video silently up to the wanted time and keeps the first frame
// from there on. The decoder comes once the media backend has loaded.
class ThumbnailJob : public std::enable_shared_from_this<ThumbnailJob>,
                     public backend::PlayerClient {
  public:
    explicit ThumbnailJob(std::function<void(std::optional<ui::Image>)> completion)
        : completion_(std::move(completion)) {
        ++inFlight;
    }
    // The count drops when the job is destroyed, which is after its completion has run, not when
    // the frame is found.
    ~ThumbnailJob() override { --inFlight; }
    ThumbnailJob(const ThumbnailJob&) = delete;
    ThumbnailJob& operator=(const ThumbnailJob&) = delete;

    void start(const std::string& path) {
        // The timer and the loader callback hold the job weakly, so neither prolongs its life;
        // self_ alone keeps it going once makeVideoThumbnail returns.
        std::weak_ptr<ThumbnailJob> weak = weak_from_this();
        self_ = shared_from_this();
        giveUp_ = foundation::RunLoop::main().schedule(kGiveUpAfter, [weak] {
            if (auto job = weak.lock())
                job->finish(std::nullopt);
        });
        whenMultimediaBackendLoaded([weak, path](backend::Backend* loaded) {
            if (auto job = weak.lock())
                job->open(loaded, path);
        });
    }

  private:
    void open(backend::Backend* loaded, const std::string& path) {
        // The timeout may have come while the backend was loading; without this test a finished
        // job would still start a decoder.
        if (done_)
            return;
        if (loaded == nullptr)
            return finish(std::nullopt);
        player_ = loaded->makePlayer(this);
        player_->setSourceFile(QString::fromStdString(path));
    }

    // backend::PlayerClient:
    void mediaStatusChanged(backend::MediaStatus status) override {
        switch (status) {
            case backend::MediaStatus::Loaded: {
                // Milliseconds: a duration of 12700 gives 12 whole seconds and a wanted time of
                // 6000. A video shorter than a second gives 0, its beginning.
                const auto wholeSeconds = player_->duration() / 1000;
                wantedMs_ = wholeSeconds * 500;
                player_->setPosition(wantedMs_);
                player_->play();
                break;
            }
            case backend::MediaStatus::Invalid:
            case backend::MediaStatus::EndOfMedia:
                finish(std::nullopt);
                break;
            default:
                break;
        }
    }
    void errorOccurred(const QString&) override { finish(std::nullopt); }
    void playbackChanged() override {}
    void frameArrived(const QImage& frame, qint64 startTime) override {
        // startTime is in microseconds, wantedMs_ in milliseconds. Frames up to 40 ms early are
        // accepted: with 6000 wanted, one at 5960000 passes and one at 5950000 is dropped.
        if (frame.isNull() || startTime / 1000 + 40 < wantedMs_)
            return;
        auto impl = std::make_shared<ui::Image::Impl>();
        impl->image = frame;
        finish(ui::Image(impl));
    }

    void finish(std::optional<ui::Image> image) {
        if (done_)
            return;
        // Set before the player is stopped, so that reports caused by stopping it, or frames
        // already queued, find the job finished.
        done_ = true;
        foundation::RunLoop::main().cancel(giveUp_);
        if (player_)
            player_->stop();
        // The job (and its decoder) goes on a later turn, never inside the decoder's call.
        auto self = std::move(self_);
        foundation::RunLoop::main().post([self, image = std::move(image)] {
            auto completion = std::move(self->completion_);
            if (completion)
                completion(image);
        });
    }

    std::function<void(std::optional<ui::Image>)> completion_;
    std::unique_ptr<backend::MediaPlayer> player_;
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
