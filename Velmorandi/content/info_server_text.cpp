/*
 * Gives one decision per navigation: the text's own load is allowed, the rest is cancelled, a
 * tapped link after going to the system.
 */
#include "Velmorandi/content/info_server_text.h"

#include "platform/ui/application.h"

namespace vlm::content {

void decideServerTextNavigation(const ui::NavigationAction& action,
                                const std::function<void(ui::NavigationActionPolicy)>& decision) {
    // All three must hold, so a tapped link to about:blank is still cancelled.
    const bool ownText = action.isMainFrame && action.url == "about:blank" &&
                         action.type == ui::NavigationAction::Type::Other;
    if (ownText) {
        decision(ui::NavigationActionPolicy::Allow);
        return;
    }
    if (action.type == ui::NavigationAction::Type::LinkActivated)
        ui::Application::shared().openURL(action.url);
    decision(ui::NavigationActionPolicy::Cancel);
}

}  // namespace vlm::content
