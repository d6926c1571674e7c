/*
 * Builds the conversation's table rows and lays them out by arithmetic. A static make constructs
 * the cell, runs its build method to create the subviews and then calls awakeFromNib, so a caller
 * receives a complete cell. Layout runs from the base class down: the bubble and its date line are
 * placed first, and the text or picture takes the space left in the bubble. Measuring and layout
 * share the margins above, so a change to one formula has to be matched in the other.
 */
#include "Velmorandi/content/message_detail_cells.h"

#include <algorithm>

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/ui/text_measure.h"

namespace vlm::content {
namespace {

constexpr double kSideMargin = 12;
constexpr double kOppositeMargin = 60;
constexpr double kInner = 8;
constexpr double kDateHeight = 16;
constexpr double kVerticalMargin = 6;

// Shared by the label and by sizeThatFits; with two different fonts the measured row height would
// not match the drawn text.
ui::Font messageFont() {
    return widgets::bodyFont(15);
}

// Runs after the build method, so an awakeFromNib override finds the subviews in place. The
// template keeps the concrete type and spares make a cast.
template <class Cell>
std::shared_ptr<Cell> finished(std::shared_ptr<Cell> cell) {
    cell->awakeFromNib();
    return cell;
}

}  // namespace

MessageBubbleCell::MessageBubbleCell(const std::string& reuseIdentifier, bool outgoing)
    : ui::TableViewCell(Style::Default, reuseIdentifier), outgoing_(outgoing) {}

// Creates viewBack, so buildText and buildMedia call it before they add their own subview. The
// constructor has already fixed the side, from which the border colour and the date's alignment
// follow.
void MessageBubbleCell::buildBubble() {
    setSelectionStyle(SelectionStyle::None);
    viewBack = ui::View::make();
    viewBack->setName("viewBack");
    viewBack->setBackgroundColor(ui::Color::whiteColor());
    viewBack->layer().borderWidth = 1;
    viewBack->layer().borderColor =
        outgoing_ ? widgets::vlm_leafColor() : widgets::vlm_ceruleanColor();
    viewBack->layer().cornerRadius = 5;
    viewBack->layerDidChange();
    lblMessageDate = ui::Label::make();
    lblMessageDate->setName("lblMessageDate");
    lblMessageDate->setFont(widgets::bodyFont(11));
    lblMessageDate->setTextColor(widgets::secondaryTextColor());
    lblMessageDate->setTextAlignment(outgoing_ ? ui::TextAlignment::Right
                                               : ui::TextAlignment::Left);
    contentView()->addSubview(viewBack);
    viewBack->addSubview(lblMessageDate);
}

// Both sides get the same width and differ in the left edge alone. In a row 320 wide the bubble is
// 320 - 12 - 60 = 248 wide, from 60 to 308 when outgoing and from 12 to 260 when incoming.
ui::Rect MessageBubbleCell::bubbleFrame(double width, double height) const {
    const double bubbleWidth = width - kSideMargin - kOppositeMargin;
    const double left = outgoing_ ? kOppositeMargin : kSideMargin;
    return {left, kVerticalMargin, bubbleWidth, height - 2 * kVerticalMargin};
}

// The bubble's frame is set before its bounds are read, because the date line hangs from the
// bottom: in a bubble 100 high it starts at 100 - 16 - 4 = 80.
void MessageBubbleCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    viewBack->setFrame(bubbleFrame(area.width, area.height));
    const ui::Rect back = viewBack->bounds();
    lblMessageDate->setFrame(
        {kInner, back.height - kDateHeight - 4, back.width - 2 * kInner, kDateHeight});
}

MessageTextBubbleCell::MessageTextBubbleCell(const std::string& reuseIdentifier, bool outgoing)
    : MessageBubbleCell(reuseIdentifier, outgoing) {}

void MessageTextBubbleCell::buildText() {
    buildBubble();
    lblMessage = ui::Label::make();
    lblMessage->setName("lblMessage");
    lblMessage->setFont(messageFont());
    lblMessage->setTextColor(widgets::vlm_blackColor());
    lblMessage->setNumberOfLines(0);
    viewBack->addSubview(lblMessage);
}

// Adds up the parts that layoutSubviews takes away again. At width 320 the text wraps at 248 - 16
// = 232, and the row is the text height plus 16 + 16 + 12 + 4 = 48. The height passed to
// bubbleFrame can be 0 because just the width of the result is used.
ui::Size MessageTextBubbleCell::sizeThatFits(ui::Size size) {
    const double textWidth = bubbleFrame(size.width, 0).width - 2 * kInner;
    const double textHeight = ui::boundingSize(lblMessage->text(), messageFont(), textWidth).height;
    return {size.width, textHeight + kDateHeight + 2 * kInner + 2 * kVerticalMargin + 4};
}

// The base call comes first, as it gives viewBack its size. A row 88 high leaves a bubble of 76
// and a label of 76 - 16 - 16 - 4 = 40, the text height sizeThatFits started from. The max
// prevents a negative height in a bubble lower than 36.
void MessageTextBubbleCell::layoutSubviews() {
    MessageBubbleCell::layoutSubviews();
    const ui::Rect back = viewBack->bounds();
    lblMessage->setFrame({kInner, kInner, back.width - 2 * kInner,
                          std::max(0.0, back.height - 2 * kInner - kDateHeight - 4)});
}

MessageMediaBubbleCell::MessageMediaBubbleCell(const std::string& reuseIdentifier, bool outgoing)
    : MessageBubbleCell(reuseIdentifier, outgoing) {}

void MessageMediaBubbleCell::buildMedia() {
    buildBubble();
    imgPhoto = ui::ImageView::make();
    imgPhoto->setName("imgPhoto");
    // AspectFill lets the picture overflow its frame in one direction, so clipping has to keep it
    // inside the bubble.
    imgPhoto->setContentMode(ui::ImageView::ContentMode::AspectFill);
    imgPhoto->setClipsToBounds(true);
    viewBack->addSubview(imgPhoto);
}

// Nothing is measured here; the table's delegate fixes the row height. A row of 200 gives a bubble
// of 188 and a picture 152 high.
void MessageMediaBubbleCell::layoutSubviews() {
    MessageBubbleCell::layoutSubviews();
    const ui::Rect back = viewBack->bounds();
    imgPhoto->setFrame({kInner, kInner, back.width - 2 * kInner,
                        std::max(0.0, back.height - 2 * kInner - kDateHeight - 4)});
}

void MessageMediaBubbleCell::pictureDidLoad() {
    imgPhoto->layer().cornerRadius = 5;
    imgPhoto->layer().masksToBounds = true;
    imgPhoto->layerDidChange();
}

std::shared_ptr<MessageOutgoingTableViewCell> MessageOutgoingTableViewCell::make(
    const std::string& reuseIdentifier) {
    // The constructor is private and out of reach for std::make_shared, so the new stands inside
    // the class's own static method.
    std::shared_ptr<MessageOutgoingTableViewCell> cell(
        new MessageOutgoingTableViewCell(reuseIdentifier));
    cell->buildText();
    return finished(cell);
}

std::shared_ptr<MessageIncomingTableViewCell> MessageIncomingTableViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<MessageIncomingTableViewCell> cell(
        new MessageIncomingTableViewCell(reuseIdentifier));
    cell->buildText();
    return finished(cell);
}

std::shared_ptr<MessageOutgoingMediaTableViewCell> MessageOutgoingMediaTableViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<MessageOutgoingMediaTableViewCell> cell(
        new MessageOutgoingMediaTableViewCell(reuseIdentifier));
    cell->buildMedia();
    return finished(cell);
}

std::shared_ptr<MessageIncomingMediaTableViewCell> MessageIncomingMediaTableViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<MessageIncomingMediaTableViewCell> cell(
        new MessageIncomingMediaTableViewCell(reuseIdentifier));
    cell->buildMedia();
    return finished(cell);
}

MessageMoreTableViewCell::MessageMoreTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<MessageMoreTableViewCell> MessageMoreTableViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<MessageMoreTableViewCell> cell(new MessageMoreTableViewCell(reuseIdentifier));
    cell->buildOutlets();
    return finished(cell);
}

void MessageMoreTableViewCell::buildOutlets() {
    setSelectionStyle(SelectionStyle::None);
    viewBack = ui::View::make();
    viewBack->setName("viewBack");
    viewBack->setBackgroundColor(widgets::pageBackgroundColor());
    viewBack->layer().cornerRadius = 5;
    viewBack->layerDidChange();
    labelQuestion = ui::Label::make();
    labelQuestion->setName("labelQuestion");
    labelQuestion->setFont(widgets::mediumFont(15));
    labelQuestion->setTextColor(widgets::vlm_blackColor());
    labelQuestion->setTextAlignment(ui::TextAlignment::Center);
    buttonAction = ui::Button::make();
    buttonAction->setName("buttonAction");
    buttonAction->setBackgroundColor(widgets::vlm_leafColor());
    buttonAction->setTitleColor(ui::Color::whiteColor());
    buttonAction->setTitleFont(widgets::mediumFont(15));
    buttonAction->layer().cornerRadius = 5;
    buttonAction->layerDidChange();
    // The constraint doubles as the store for the button's height: the controller sets its
    // constant when it fills the row, and layoutSubviews reads it back for the frame.
    constraintButtonHeight =
        buttonAction->addConstraint(ui::LayoutConstraint::Attribute::Height, 40);
    // Reads action at the moment of the tap, so a reused row runs the one set last. A shared
    // pointer captured here would make the cell own itself through its button. The check is needed
    // because calling an empty std::function throws.
    buttonAction->addAction([this] {
        if (action)
            action();
    });
    contentView()->addSubview(viewBack);
    viewBack->addSubview(labelQuestion);
    viewBack->addSubview(buttonAction);
}

// The offsets fit the controller's two row heights. A row of 112 leaves a bubble of 100, with the
// label from 8 to 40 and a 40 high button from 48 to 88. A row of 60 leaves a bubble of 48, which
// ends just where a button of height 0 starts.
void MessageMoreTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    viewBack->setFrame({kSideMargin, 6, area.width - 2 * kSideMargin, area.height - 12});
    const ui::Rect back = viewBack->bounds();
    labelQuestion->setFrame({8, 8, back.width - 16, 32});
    const double buttonHeight = constraintButtonHeight->constant();
    buttonAction->setFrame({back.width / 2 - 90, 48, 180, buttonHeight});
}

}  // namespace vlm::content
