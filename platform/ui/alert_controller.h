#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view_controller.h"

namespace vlm::ui {

class AlertController : public ViewController {
  public:
    enum class Style { Alert, ActionSheet };
    struct Action {
        enum class Style { Default, Cancel, Destructive };
        std::string title;
        Style style = Style::Default;
        std::function<void()> handler;
    };

    static std::shared_ptr<AlertController> make(const std::string& title,
                                                 const std::string& message,
                                                 Style style = Style::Alert);

    const std::string& alertTitle() const { return title_; }
    const std::string& message() const { return message_; }
    void addAction(Action action);
    const std::vector<Action>& actions() const { return actions_; }

    // As a person taps the button of that title: dismisses the alert, then runs the handler.
    // Returns false when there is no such button.
    bool tapAction(const std::string& title);

    void loadView() override;

  private:
    AlertController() = default;
    void buildCard();
    std::string title_;
    std::string message_;
    Style style_ = Style::Alert;
    std::vector<Action> actions_;
};

}  // namespace vlm::ui
