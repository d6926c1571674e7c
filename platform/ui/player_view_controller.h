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
// close) and an error text when the video cannot be played. Presented modally like any
// controller; the presenter starts playback in the presentation's completion. Closing
// pauses the video and dismisses the screen.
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

    void loadView() override;
    void viewDidLoad() override;

    // Actions.
    void playPauseTapped();
    void closeTapped();

  private:
    PlayerViewController() = default;
    void attachPlayer();
    void updateControls();
    void tellDelegateDidPlayToEnd();

    std::shared_ptr<media::Player> player_;
    std::weak_ptr<PlayerViewControllerDelegate> delegate_;
};

}  // namespace vlm::ui
