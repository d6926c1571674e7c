#pragma once

#include <functional>

#include "platform/ui/web_view.h"

namespace vlm::content {

// The navigation rule of a web view showing server text (loaded as an HTML string, its page
// script off): the view stays on that text; a tapped link goes to the system, which opens
// what it can, and is never followed inside the view.
void decideServerTextNavigation(const ui::NavigationAction& action,
                                const std::function<void(ui::NavigationActionPolicy)>& decision);

}  // namespace vlm::content
