#pragma once

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/view.h"

namespace vlm::shell {

// The notice over the sign-in screen after a sign-out. Outlets of the sign-in screen, made
// by LogoutNoticePanel.
struct LogoutNoticeOutlets {
    std::shared_ptr<ui::View> viewLogout;
    std::shared_ptr<ui::Button> btnLoginBack;
};

// What the notice's button asks of its screen.
class LogoutNoticePanelDelegate {
  public:
    virtual ~LogoutNoticePanelDelegate() = default;
    virtual void loginBack() = 0;
};

// A part of the sign-in screen: builds the sign-out notice (a card over a dimmed screen)
// into the screen's outlets and wires its button to the delegate (held weakly).
class LogoutNoticePanel {
  public:
    LogoutNoticePanel(LogoutNoticeOutlets& outlets, const std::shared_ptr<ui::View>& parent,
                      std::weak_ptr<LogoutNoticePanelDelegate> delegate);
};

}  // namespace vlm::shell
