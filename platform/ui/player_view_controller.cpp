/*
 * Shows a video full screen and keeps its controls in step with a player that may be set before or
 * after the view loads. Frames go from the player to a surface object under the video view, which
 * stores the latest one and repaints. Player events arrive at a listener that refreshes the
 * controls, while taps and timeline moves act on the player and then refresh them too. The view
 * must be loaded before the controls are touched, so a player set earlier is attached at the end
 * of loading.
 */
#include "platform/ui/player_view_controller.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/media/player.h"
#include "platform/media/player_p.h"
#include "platform/ui/application.h"
#include "platform/ui/view_p.h"
#include "platform/ui/weak_action.h"
#include "platform/ui/web_engine_loader_p.h"

namespace vlm::ui {
namespace {

constexpr const char* kPlayTitle = "Oynat";
constexpr const char* kPauseTitle = "Duraklat";
constexpr const char* kCloseTitle = "Kapat";
constexpr const char* kErrorText = "Video oynatılamadı.";
constexpr const char* kLoadingText = "Yükleniyor…";
// The slider counts in fractions of the length rather than in time, so its range stays fixed
// whatever the video. In a 200 second video one step is 0.2 seconds.
constexpr int kTimelineSteps = 1000;

// "m:ss", or "h:mm:ss" from an hour on.
std::string clockText(long long milliseconds) {
    // Negative times count as zero and part seconds are dropped: 59,999 ms gives "0:59", and
    // 3,725,000 ms is 3725 seconds, giving "1:02:05".
    const long long seconds = std::max(0LL, milliseconds) / 1000;
    char text[32];
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    }
    return text;
}

std::shared_ptr<Label> makeClockLabel(const std::string& name, Rect frame, unsigned autoresizing) {
    auto label = Label::make(frame);
    label->setName(name);
    label->setText(clockText(0));
    label->setTextColor(Color::whiteColor());
    label->setFont(Font::system(13));
    label->setTextAlignment(TextAlignment::Center);
    label->setAutoresizingMask(autoresizing);
    return label;
}

// Looks among direct children, where buildTimeline puts the slider. The result is null for a view
// without one, and callers use it unchecked, so the timeline must be built first.
QSlider* sliderOf(const View& view) {
    return view.impl().widget()->findChild<QSlider*>(QString(), Qt::FindDirectChildrenOnly);
}

std::shared_ptr<Button> makeControl(const std::string& name, const std::string& title, Rect frame,
                                    unsigned autoresizing) {
    auto button = Button::make(frame, Button::Type::System);
    button->setName(name);
    button->setTitle(title);
    button->setTitleColor(Color::whiteColor());
    button->setTitleFont(Font::boldSystem(16));
    button->setBackgroundColor(Color::white(0.2, 0.8));
    button->layer().cornerRadius = 8;
    // The corner radius is written straight into the layer, so the button has to be told of the
    // change afterwards.
    button->layerDidChange();
    button->setAutoresizingMask(autoresizing);
    return button;
}

// The frame a video view shows: the latest the player sent, already converted to pixels.
class VideoSurface : public QObject {
  public:
    // The view's widget is the QObject parent and deletes the surface with itself, which is why
    // the plain pointer back to it stays valid. The object name is how frameReceiverOf finds the
    // surface later.
    explicit VideoSurface(QWidget* view) : QObject(view), view_(view) {
        setObjectName(QStringLiteral("videoSurface"));
    }
    void show(const QImage& frame) {
        current = frame;
        view_->update();
    }
    QImage current;

  private:
    QWidget* view_;  // the parent
};

// A view showing the video: the current frame, scaled to fit and centred on black. Frames
// are painted by the view itself, so the picture shows in any window system, off screen and
// in a grabbed image alike. It needs nothing of the media backend, so the screen shows at
// once while the backend loads.
std::shared_ptr<View> makeVideoView(Rect frame) {
    auto view = View::make(frame);
    view->setName("videoView");
    view->setBackgroundColor(Color::black());
    view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    View::Impl& impl = view->impl();
    // Becomes null when the widget deletes the surface, so the paint closure can test it instead
    // of holding a dangling pointer.
    QPointer<VideoSurface> surface = new VideoSurface(impl.widget());
    impl.paintContent = [surface](QPainter& painter, const QRectF& bounds) {
        if (!surface || surface->current.isNull()) {
            return;
        }
        QSizeF size = surface->current.size();
        // Fits the whole picture inside the bounds with its proportions kept. A 1920 x 1080 frame
        // in a 400 x 800 view becomes 400 x 225, and centring puts its top at 287.5, with the
        // black background showing above and below.
        size.scale(bounds.size(), Qt::KeepAspectRatio);
        const QRectF target(bounds.center() - QPointF(size.width(), size.height()) / 2, size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, surface->current);
    };
    return view;
}

// Where the player's frames go for this view; the surface is asked, not the view, since a
// frame may still be on its way when the view goes.
std::function<void(const QImage&)> frameReceiverOf(const View& view) {
    // VideoSurface declares no Q_OBJECT, so it is looked up as a plain QObject by name and then
    // cast. The cast holds as long as no other direct child of the widget carries that name.
    QPointer<VideoSurface> surface =
        static_cast<VideoSurface*>(view.impl().widget()->findChild<QObject*>(
            QStringLiteral("videoSurface"), Qt::FindDirectChildrenOnly));
    return [surface](const QImage& frame) {
        if (surface)
            surface->show(frame);
    };
}

}  // namespace

std::shared_ptr<PlayerViewController> PlayerViewController::make() {
    return std::shared_ptr<PlayerViewController>(new PlayerViewController());
}

PlayerViewController::~PlayerViewController() {
    // The player may outlive this screen: it stops sending frames to the screen's view.
    if (player_ && videoView) {
        player_->impl().setFrameReceiver({});
    }
}

std::shared_ptr<media::Player> PlayerViewController::player() const {
    return player_;
}

// Before the view is loaded the player is just stored, and viewDidLoad attaches it. Afterwards it
// is attached at once. A null player is allowed and brings back the loading text with the playback
// controls hidden.
void PlayerViewController::setPlayer(std::shared_ptr<media::Player> player) {
    // The replaced player stops feeding this screen's surface, otherwise frames of two videos
    // could mix. Its listener is not removed here; the check inside the listener ignores its
    // events instead.
    if (player_ && player_ != player && videoView) {
        player_->impl().setFrameReceiver({});
    }
    player_ = std::move(player);
    if (isViewLoaded()) {
        attachPlayer();
    }
}

void PlayerViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Created once per showing: a repeated call before the screen disappears keeps the existing
    // object.
    if (!rendererRelease_)
        rendererRelease_ = std::make_unique<KeptRendererRelease>();
}

void PlayerViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    rendererRelease_.reset();
}

void PlayerViewController::setDelegate(std::weak_ptr<PlayerViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
}

void PlayerViewController::loadView() {
    auto root = View::make(Screen::main().bounds());
    root->setBackgroundColor(Color::black());
    setView(root);
}

void PlayerViewController::viewDidLoad() {
    // The frames below are worked out from the size at load time; the autoresizing masks carry
    // them through later size changes.
    const Rect bounds = view()->bounds();
    videoView = makeVideoView(bounds);
    errorLabel = Label::make({16, bounds.height / 2 - 30, bounds.width - 32, 60});
    errorLabel->setName("errorLabel");
    errorLabel->setText(kErrorText);
    errorLabel->setTextColor(Color::whiteColor());
    errorLabel->setFont(Font::system(17));
    errorLabel->setTextAlignment(TextAlignment::Center);
    errorLabel->setNumberOfLines(0);
    errorLabel->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin |
                                    Autoresizing::FlexibleBottomMargin);
    closeButton =
        makeControl("closeButton", kCloseTitle, {12, 28, 80, 36},
                    Autoresizing::FlexibleRightMargin | Autoresizing::FlexibleBottomMargin);
    playPauseButton = makeControl(
        "playPauseButton", kPlayTitle, {(bounds.width - 120) / 2, bounds.height - 76, 120, 44},
        Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
            Autoresizing::FlexibleTopMargin);
    loadingLabel = Label::make({16, bounds.height / 2 - 30, bounds.width - 32, 60});
    loadingLabel->setName("loadingLabel");
    loadingLabel->setText(kLoadingText);
    loadingLabel->setTextColor(Color::whiteColor());
    loadingLabel->setFont(Font::system(17));
    loadingLabel->setTextAlignment(TextAlignment::Center);
    loadingLabel->setAutoresizingMask(Autoresizing::FlexibleWidth |
                                      Autoresizing::FlexibleTopMargin |
                                      Autoresizing::FlexibleBottomMargin);
    buildTimeline(bounds);
    // The video view is added first so that it lies behind the texts and controls that share its
    // area.
    for (const auto& subview : std::initializer_list<std::shared_ptr<View>>{
             videoView, errorLabel, loadingLabel, closeButton, playPauseButton, positionLabel,
             timeline, durationLabel}) {
        view()->addSubview(subview);
    }
    closeButton->addAction(weakAction(this, &PlayerViewController::closeTapped));
    playPauseButton->addAction(weakAction(this, &PlayerViewController::playPauseTapped));
    // Comes last because updateControls uses the labels, buttons and slider without checking that
    // they exist.
    attachPlayer();
}

void PlayerViewController::buildTimeline(Rect bounds) {
    // The row is 28 high and starts 120 above the bottom edge, so it ends 92 above it, 16 clear of
    // the play button that starts at 76. The timeline leaves 64 on each side for the clock labels.
    const double top = bounds.height - 120;
    const unsigned bottom = Autoresizing::FlexibleTopMargin;
    positionLabel = makeClockLabel("positionLabel", {4, top, 56, 28},
                                   bottom | Autoresizing::FlexibleRightMargin);
    durationLabel = makeClockLabel("durationLabel", {bounds.width - 60, top, 56, 28},
                                   bottom | Autoresizing::FlexibleLeftMargin);
    timeline = View::make({64, top, bounds.width - 128, 28});
    timeline->setName("timeline");
    timeline->setAutoresizingMask(bottom | Autoresizing::FlexibleWidth);
    QWidget* host = timeline->impl().widget();
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* slider = new QSlider(Qt::Horizontal, host);
    slider->setRange(0, kTimelineSteps);
    slider->setTracking(false);
    layout->addWidget(slider);
    // Only a person changes the value: the playing position is shown with signals blocked.
    // Without tracking, a drag sets the value once it is let go (after `sliderReleased`,
    // whose value is still the old one); a click beside the thumb steps it by a page.
    QObject::connect(slider, &QSlider::valueChanged, host, [weak = weakOwner(this)](int value) {
        if (const auto self = weak.lock())
            self->timelineMoved(double(value) / kTimelineSteps);
    });
}

void PlayerViewController::timelineMoved(double fraction) {
    // Without a known length a fraction has no position to stand for, so the move is ignored.
    if (!player_ || player_->duration() <= 0)
        return;
    // This is a public method, so fractions outside the range are pulled to an end of the video.
    // Step 250 of 1000 arrives as 0.25 and seeks an 80,000 ms video to 20,000 ms.
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    player_->seek(static_cast<long long>(clamped * double(player_->duration())));
    updateControls();
}

double PlayerViewController::timelineFraction() const {
    // Needs a loaded view. During a drag this is still the value from before it, since the slider
    // does not track.
    const QSlider* slider = sliderOf(*timeline);
    return double(slider->value()) / kTimelineSteps;
}

void PlayerViewController::playPauseTapped() {
    if (!player_) {
        return;
    }
    if (player_->isPlaying()) {
        player_->pause();
    } else {
        player_->play();
    }
    // Refreshes the title right away from the player's own state, without waiting for an event.
    updateControls();
}

void PlayerViewController::closeTapped() {
    if (player_) {
        player_->pause();
    }
    // Runs once the dismissal is done and holds the controller weakly. If the controller is gone
    // by then, the delegate hears nothing; if it is there, the strong reference keeps it alive
    // through the delegate's call.
    dismissViewController(true, [weak = weakOwner(this)] {
        const auto self = weak.lock();
        const auto delegate = self ? self->delegate_.lock() : nullptr;
        if (delegate) {
            delegate->playerViewControllerDidDismiss(*self);
        }
    });
}

void PlayerViewController::attachPlayer() {
    if (player_) {
        player_->impl().setFrameReceiver(frameReceiverOf(*videoView));
        // Kept for comparison and never dereferenced. Capturing the shared pointer instead would
        // let the player own a listener that owns the player, and neither would be freed.
        const media::Player* source = player_.get();
        player_->impl().setListener(
            this, [weak = weakOwner(this), source](media::PlayerEvent event) {
                const auto self = weak.lock();
                if (!self || self->player_.get() != source) {
                    return;  // the screen is gone or shows another player now
                }
                // Controls are brought up to date before the delegate is told, so the delegate
                // finds the screen already showing the ended state and may change it.
                self->updateControls();
                if (event == media::PlayerEvent::PlayedToEnd) {
                    self->tellDelegateDidPlayToEnd();
                }
            });
    }
    updateControls();
}

void PlayerViewController::updateControls() {
    // Derives the whole look from the player's current state, so it can be called after any change
    // and in any order. A failure shows the error text and hides the rest of the playback
    // controls; having no player counts as loading, not as an error.
    const bool failed = player_ && player_->status() == media::Player::Status::Failed;
    errorLabel->setHidden(!failed);
    loadingLabel->setHidden(failed || (player_ && !player_->isWaitingForData()));
    playPauseButton->setHidden(!player_ || failed);
    playPauseButton->setTitle(player_ && player_->isPlaying() ? kPauseTitle : kPlayTitle);
    // A missing or failed player gives length zero, which also keeps the next line from asking a
    // null player for its position. Zero or less hides the timeline and both clocks.
    const long long length = player_ && !failed ? player_->duration() : 0;
    const long long position = length > 0 ? player_->position() : 0;
    for (const auto& part :
         std::initializer_list<std::shared_ptr<View>>{timeline, positionLabel, durationLabel}) {
        part->setHidden(length <= 0);
    }
    positionLabel->setText(clockText(position));
    durationLabel->setText(clockText(length));
    QSlider* slider = sliderOf(*timeline);
    // A thumb held by a person is left where it is. The blocker stops the new value from coming
    // back through valueChanged as a seek. At 30,000 of 120,000 ms the slider is set to 250; the
    // length test also guards the division.
    if (!slider->isSliderDown() && length > 0) {
        const QSignalBlocker quiet(slider);
        slider->setValue(static_cast<int>(double(position) * kTimelineSteps / double(length)));
    }
}

void PlayerViewController::tellDelegateDidPlayToEnd() {
    // The delegate is held weakly, so one that has gone away is simply not told.
    if (const auto delegate = delegate_.lock()) {
        delegate->playerViewControllerDidPlayToEnd(*this);
    }
}

}  // namespace vlm::ui
