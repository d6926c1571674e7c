#pragma once

#include <memory>

#include "platform/ui/switch.h"
#include "platform/ui/view.h"
#include "platform/ui/web_view.h"

namespace vlm::shell {

// The terms of use, the consent and the data-protection panels over the sign-in screen.
// Outlets of the sign-in screen, made by TermsPanels.
struct TermsOutlets {
    std::shared_ptr<ui::View> viewKVKK;
    std::shared_ptr<ui::WebView> webKVKK;
    std::shared_ptr<ui::View> viewETK;
    std::shared_ptr<ui::Switch> switchButtonETK;
    std::shared_ptr<ui::View> viewETKWeb;
    std::shared_ptr<ui::WebView> webviewETK;
};

// A part of the sign-in screen: builds the terms panels, full-screen and hidden, into the
// screen's outlets. Their actions (consent radios, close buttons) join here as a delegate,
// as the sign-in steps' part does.
class TermsPanels {
  public:
    TermsPanels(TermsOutlets& outlets, const std::shared_ptr<ui::View>& parent);
};

}  // namespace vlm::shell
