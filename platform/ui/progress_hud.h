#pragma once

#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace vlm::ui {

// The progress overlay (a spinner over a view), and the wait overlay with a text.
class ProgressHUD : public View {
  public:
    static std::shared_ptr<ProgressHUD> showHUDAddedTo(const std::shared_ptr<View>& view,
                                                       bool animated);
    // Hides the topmost overlay of view; returns whether there was one.
    static bool hideHUDForView(const std::shared_ptr<View>& view, bool animated);
    // Removes every overlay of view (wait overlays included).
    static void hideAllHUDsForView(const std::shared_ptr<View>& view, bool animated);
    // The topmost overlay shown over view, if any.
    static std::shared_ptr<ProgressHUD> HUDForView(const std::shared_ptr<View>& view);

    void setText(const std::string& text);
    std::string text() const;
    void hide(bool animated);
    void hideAfterDelay(bool animated, foundation::Duration delay);

  protected:
    ProgressHUD();
};

}  // namespace vlm::ui
