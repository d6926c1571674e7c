#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

// The cells of the conversation: text and picture bubbles of either side, and the closing
// row with the question's answer state.
namespace vlm::content {

// A text bubble; outgoing bubbles stand right with the leaf border, incoming ones left with
// the cerulean border.
class MessageBubbleCell : public ui::TableViewCell {
  public:
    std::shared_ptr<ui::View> viewBack;
    std::shared_ptr<ui::Label> lblMessageDate;
    void layoutSubviews() override;

  protected:
    MessageBubbleCell(const std::string& reuseIdentifier, bool outgoing);
    void buildBubble();
    // The bubble's frame in a content area of width.
    ui::Rect bubbleFrame(double width, double height) const;
    bool outgoing_;
};

class MessageTextBubbleCell : public MessageBubbleCell {
  public:
    std::shared_ptr<ui::Label> lblMessage;
    ui::Size sizeThatFits(ui::Size size) override;
    void layoutSubviews() override;

  protected:
    MessageTextBubbleCell(const std::string& reuseIdentifier, bool outgoing);
    void buildText();
};

class MessageMediaBubbleCell : public MessageBubbleCell {
  public:
    std::shared_ptr<ui::ImageView> imgPhoto;
    void layoutSubviews() override;
    // Rounds the picture's corners once it has loaded.
    void pictureDidLoad();

  protected:
    MessageMediaBubbleCell(const std::string& reuseIdentifier, bool outgoing);
    void buildMedia();
};

class MessageOutgoingTableViewCell : public MessageTextBubbleCell {
  public:
    static constexpr const char* kReuseIdentifier = "OutgoingTextCell";
    static std::shared_ptr<MessageOutgoingTableViewCell> make(const std::string& reuseIdentifier);

  private:
    explicit MessageOutgoingTableViewCell(const std::string& reuseIdentifier)
        : MessageTextBubbleCell(reuseIdentifier, true) {}
};

class MessageIncomingTableViewCell : public MessageTextBubbleCell {
  public:
    static constexpr const char* kReuseIdentifier = "IncomingTextCell";
    static std::shared_ptr<MessageIncomingTableViewCell> make(const std::string& reuseIdentifier);

  private:
    explicit MessageIncomingTableViewCell(const std::string& reuseIdentifier)
        : MessageTextBubbleCell(reuseIdentifier, false) {}
};

class MessageOutgoingMediaTableViewCell : public MessageMediaBubbleCell {
  public:
    static constexpr const char* kReuseIdentifier = "OutgoingMediaCell";
    static std::shared_ptr<MessageOutgoingMediaTableViewCell> make(
        const std::string& reuseIdentifier);

  private:
    explicit MessageOutgoingMediaTableViewCell(const std::string& reuseIdentifier)
        : MessageMediaBubbleCell(reuseIdentifier, true) {}
};

class MessageIncomingMediaTableViewCell : public MessageMediaBubbleCell {
  public:
    static constexpr const char* kReuseIdentifier = "IncomingMediaCell";
    static std::shared_ptr<MessageIncomingMediaTableViewCell> make(
        const std::string& reuseIdentifier);

  private:
    explicit MessageIncomingMediaTableViewCell(const std::string& reuseIdentifier)
        : MessageMediaBubbleCell(reuseIdentifier, false) {}
};

// The closing row: the answer state and, for some users and states, the button that asks
// the server to change it.
class MessageMoreTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "IncomingMoreCell";
    static std::shared_ptr<MessageMoreTableViewCell> make(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> labelQuestion;
    std::shared_ptr<ui::Button> buttonAction;
    std::shared_ptr<ui::View> viewBack;
    std::shared_ptr<ui::LayoutConstraint> constraintButtonHeight;
    // What buttonAction does (the screen sets it when it fills the row).
    std::function<void()> action;

    void layoutSubviews() override;

  private:
    explicit MessageMoreTableViewCell(const std::string& reuseIdentifier);
    void buildOutlets();
};

}  // namespace vlm::content
