#pragma once

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace vlm::media {
class Player;
}

namespace vlm::ui {

class PlayerViewController;
class KeptRendererRelease;

class PlayerViewControllerDelegate {
  public:
    virtual ~PlayerViewControllerDelegate() = default;
    virtual void playerViewControllerDidPlayToEnd(PlayerViewController& controller) {
        (void)controller;
    }
    // After the close button's dismissal has finished.
    virtual void playerViewControllerDidDismiss(PlayerViewController& controller) {
        (void)controller;
    }
};

// The full-screen video player: the player's picture with its own controls (play/pause,
// close, a timeline with the position and the length that seeks where it is let go), a
// loading text while the video waits for bytes, and an error text when it cannot be played.
// Presented modally like any controller, possibly before it has a player; the presenter
// starts playback. Closing pauses the video and dismisses the screen.
class PlayerViewController : public ViewController {
  public:
    static std::shared_ptr<PlayerViewController> make();
    ~PlayerViewController() override;

    std::shared_ptr<media::Player> player() const;
    void setPlayer(std::shared_ptr<media::Player> player);
    void setDelegate(std::weak_ptr<PlayerViewControllerDelegate> delegate);

    // Outlets.
    std::shared_ptr<View> videoView;
    std::shared_ptr<Button> playPauseButton;
    std::shared_ptr<Button> closeButton;
    std::shared_ptr<Label> errorLabel;
    std::shared_ptr<Label> loadingLabel;
    std::shared_ptr<View> timeline;  // a slider over the video's length
    std::shared_ptr<Label> positionLabel;
    std::shared_ptr<Label> durationLabel;

    void loadView() override;
    void viewDidLoad() override;
    // While the screen shows, no web page can be seen: the renderer kept for the next web
    // view is let go, so that its memory is free for the decoder.
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Actions.
    void playPauseTapped();
    void closeTapped();
    // The timeline moved by a person to fraction (0...1) of its length: a drag let go, or a
    // click beside the thumb.
    void timelineMoved(double fraction);
    double timelineFraction() const;

  private:
    PlayerViewController() = default;
    void buildTimeline(Rect bounds);
    void attachPlayer();
    void updateControls();
    void tellDelegateDidPlayToEnd();

    std::shared_ptr<media::Player> player_;
    std::weak_ptr<PlayerViewControllerDelegate> delegate_;
    std::unique_ptr<KeptRendererRelease> rendererRelease_;
};

}  // namespace vlm::ui
