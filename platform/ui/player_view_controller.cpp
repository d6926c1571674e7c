#include "platform/ui/player_view_controller.h"

#include <QImage>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/media/player.h"
#include "platform/media/player_p.h"
#include "platform/ui/application.h"
#include "platform/ui/view_p.h"
#include "platform/ui/weak_action.h"

namespace vlm::ui {
namespace {

constexpr const char* kPlayTitle = "Oynat";
constexpr const char* kPauseTitle = "Duraklat";
constexpr const char* kCloseTitle = "Kapat";
constexpr const char* kErrorText = "Video oynatılamadı.";

std::shared_ptr<Button> makeControl(const std::string& name, const std::string& title, Rect frame,
                                    unsigned autoresizing) {
    auto button = Button::make(frame, Button::Type::System);
    button->setName(name);
    button->setTitle(title);
    button->setTitleColor(Color::whiteColor());
    button->setTitleFont(Font::boldSystem(16));
    button->setBackgroundColor(Color::white(0.2, 0.8));
    button->layer().cornerRadius = 8;
    button->layerDidChange();
    button->setAutoresizingMask(autoresizing);
    return button;
}

// A view showing the video: the current frame, scaled to fit and centred on black. Frames
// are painted by the view itself, so the picture shows in any window system, off screen and
// in a grabbed image alike.
std::shared_ptr<View> makeVideoView(Rect frame) {
    media::selectMediaBackend();
    auto view = View::make(frame);
    view->setName("videoView");
    view->setBackgroundColor(Color::black());
    view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    View::Impl& impl = view->impl();
    auto* sink = new QVideoSink(impl.widget());
    auto current = std::make_shared<QImage>();
    QObject::connect(sink, &QVideoSink::videoFrameChanged, impl.widget(),
                     [current, &impl](const QVideoFrame& videoFrame) {
                         *current = videoFrame.toImage();
                         impl.update();
                     });
    impl.paintContent = [current](QPainter& painter, const QRectF& bounds) {
        if (current->isNull()) {
            return;
        }
        QSizeF size = current->size();
        size.scale(bounds.size(), Qt::KeepAspectRatio);
        const QRectF target(bounds.center() - QPointF(size.width(), size.height()) / 2, size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *current);
    };
    return view;
}

QVideoSink* sinkOf(const View& view) {
    return view.impl().widget()->findChild<QVideoSink*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

std::shared_ptr<PlayerViewController> PlayerViewController::make() {
    return std::shared_ptr<PlayerViewController>(new PlayerViewController());
}

PlayerViewController::~PlayerViewController() {
    // The player may outlive this screen: it stops sending frames to the screen's view.
    if (player_ && videoView) {
        player_->impl().setVideoSink(nullptr);
    }
}

std::shared_ptr<media::Player> PlayerViewController::player() const {
    return player_;
}

void PlayerViewController::setPlayer(std::shared_ptr<media::Player> player) {
    if (player_ && player_ != player && videoView) {
        player_->impl().setVideoSink(nullptr);
    }
    player_ = std::move(player);
    if (isViewLoaded()) {
        attachPlayer();
    }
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
    for (const auto& subview : std::initializer_list<std::shared_ptr<View>>{
             videoView, errorLabel, closeButton, playPauseButton}) {
        view()->addSubview(subview);
    }
    closeButton->addAction(weakAction(this, &PlayerViewController::closeTapped));
    playPauseButton->addAction(weakAction(this, &PlayerViewController::playPauseTapped));
    attachPlayer();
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
    updateControls();
}

void PlayerViewController::closeTapped() {
    if (player_) {
        player_->pause();
    }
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
        player_->impl().setVideoSink(sinkOf(*videoView));
        const media::Player* source = player_.get();
        player_->impl().setListener(
            this, [weak = weakOwner(this), source](media::PlayerEvent event) {
                const auto self = weak.lock();
                if (!self || self->player_.get() != source) {
                    return;  // the screen is gone or shows another player now
                }
                self->updateControls();
                if (event == media::PlayerEvent::PlayedToEnd) {
                    self->tellDelegateDidPlayToEnd();
                }
            });
    }
    updateControls();
}

void PlayerViewController::updateControls() {
    const bool failed = player_ && player_->status() == media::Player::Status::Failed;
    errorLabel->setHidden(!failed);
    playPauseButton->setHidden(!player_ || failed);
    playPauseButton->setTitle(player_ && player_->isPlaying() ? kPauseTitle : kPlayTitle);
}

void PlayerViewController::tellDelegateDidPlayToEnd() {
    if (const auto delegate = delegate_.lock()) {
        delegate->playerViewControllerDidPlayToEnd(*this);
    }
}

}  // namespace vlm::ui
