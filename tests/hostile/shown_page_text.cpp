#include <chrono>
#include <memory>

#include "platform/foundation/run_loop.h"
#include "tests/hostile/command_cases.h"

namespace vlm::testing::hostile {

// The page is asked again after each empty answer: the lazily started engine may still be
// loading it. An answer that comes after the wait ends finds its state still held.
std::string shownPageText(ui::WebView& page) {
    struct Asked {
        std::string shown;
        bool answered = true;
    };
    auto asked = std::make_shared<Asked>();
    foundation::RunLoop::main().runUntil(
        [&] {
            if (!asked->shown.empty() || !asked->answered)
                return !asked->shown.empty();
            asked->answered = false;
            page.evaluateJavaScript(
                "document.body ? document.body.innerText : ''",
                [asked](const std::optional<json::Json>& result,
                        const std::optional<std::string>&) {
                    asked->shown = result && result->is_string() ? result->get<std::string>() : "";
                    asked->answered = true;
                });
            return false;
        },
        std::chrono::seconds(30));
    return asked->shown;
}

}  // namespace vlm::testing::hostile
