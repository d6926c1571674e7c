#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace vlm::content {

// The answer state of a question as its row shows it: the mark's text and colour. None for
// a state the app does not know (the mark keeps the layout's look).
struct MessageState {
    std::string text;
    ui::Color color;
};
std::optional<MessageState> messageStateOf(const json::Json& entry);

// A row of the question list: who asked (for the answering side), the title, the date and
// the answer state.
class MessageTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "MessageCell";
    static constexpr double kHeight = 84;

    static std::shared_ptr<MessageTableViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Label> lblMessage;
    std::shared_ptr<ui::Label> lblDate;
    std::shared_ptr<ui::Label> lblReadCheck;
    std::shared_ptr<ui::View> viewReadCheck;
    std::shared_ptr<ui::ImageView> imgReadColor;

    // Fills the row from a "subjects" entry.
    void fill(const json::Json& entry);
    void layoutSubviews() override;

  protected:
    explicit MessageTableViewCell(const std::string& reuseIdentifier);

  private:
    void buildOutlets();
};

}  // namespace vlm::content
