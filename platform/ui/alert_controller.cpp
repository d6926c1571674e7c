/*
 * Shows a title, a message and a column of buttons as a card over a dimmed background. make fixes
 * the texts and the style, addAction collects the buttons, and loadView builds the card once the
 * view is needed. The card is laid out from top to bottom in a single pass and placed last, when
 * its height is known. A tap on a button goes through tapAction, which starts the dismissal before
 * it runs the action's handler.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui/alert_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/view_controller.h"

namespace vlm::ui {

namespace {

constexpr double kCardWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kTextMargin = 16;
// An alert shows at most this many characters of its message: a message may come from a
// server's reply, and a huge one would freeze the layout of the card.
constexpr std::size_t kMaxMessageCharacters = 2000;

// text cut to at most limit characters, on a character (UTF-8 sequence) boundary.
std::string boundedText(const std::string& text, std::size_t limit) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. With limit 2 and "aéb"
    // (1, 2 and 1 bytes), the third character starts at index 3, so the cut returns the 3 bytes of
    // "aé".
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && ++characters > limit)
            return text.substr(0, i);
    }
    return text;
}

// The text wraps at 270 - 2 * 16 = 238 points, and the frame's height is measured at that same
// width. The font is read back from the label because the parameter has been moved from.
std::shared_ptr<Label> makeText(const std::string& text, Font font, double y) {
    auto label = Label::make({kTextMargin, y, kCardWidth - 2 * kTextMargin, 0});
    label->setText(text);
    label->setFont(std::move(font));
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::Center);
    const double width = kCardWidth - 2 * kTextMargin;
    label->setFrame({kTextMargin, y, width, boundingSize(text, label->font(), width).height});
    return label;
}

}  // namespace

std::shared_ptr<AlertController> AlertController::make(const std::string& title,
                                                       const std::string& message, Style style) {
    auto alert = std::shared_ptr<AlertController>(new AlertController());
    alert->title_ = title;
    alert->message_ = boundedText(message, kMaxMessageCharacters);
    alert->style_ = style;
    // An alert shows over its presenter, which stays on screen underneath.
    alert->modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
    alert->modalTransitionStyle = ModalTransitionStyle::CrossDissolve;
    return alert;
}

void AlertController::addAction(Action action) {
    actions_.push_back(std::move(action));
    // Before the view is loaded, storing the action is enough, since loadView builds the card from
    // the whole list. Afterwards the card has to be built again to show the new button.
    if (isViewLoaded())
        buildCard();
}

bool AlertController::tapAction(const std::string& title) {
    auto found = std::find_if(actions_.begin(), actions_.end(),
                              [&](const Action& action) { return action.title == title; });
    if (found == actions_.end())
        return false;
    // Dismissing may release the last other reference to this alert, so it is held until the
    // handler has run. The handler is copied out first for the same reason: it no longer depends
    // on the list of actions.
    auto keep = shared_from_this();
    auto handler = found->handler;
    dismissViewController(true);
    if (handler)
        handler();
    return true;
}

void AlertController::loadView() {
    auto dim = View::make(Screen::main().bounds());
    dim->setBackgroundColor(Color::white(0, 0.4));
    dim->setName("alertBackground");
    setView(dim);
    buildCard();
}

void AlertController::buildCard() {
    auto root = view();
    // A rebuild replaces the earlier card, so the root never holds two.
    if (auto old = root->findByName("alertCard"))
        old->removeFromSuperview();
    auto card = View::make({0, 0, kCardWidth, 0});
    card->setName("alertCard");
    card->setBackgroundColor(Color::white(0.97));
    card->layer().cornerRadius = 13;
    card->layer().masksToBounds = true;
    card->layerDidChange();
    double y = 20;
    struct Text {
        const std::string& text;
        Font font;
        const char* name;
    };
    for (const Text& part : {Text{title_, Font::boldSystem(17), "alertTitle"},
                             Text{message_, Font::system(13), "alertMessage"}}) {
        if (part.text.empty())
            continue;
        auto label = makeText(part.text, part.font, y);
        label->setName(part.name);
        card->addSubview(label);
        // With a title 20 points high and a message of 32, y goes from 20 to 44 and then 80; the
        // gap below makes it 96, where the buttons start.
        y = label->frame().maxY() + 4;
    }
    // A sheet with neither title nor message starts with its buttons.
    y = title_.empty() && message_.empty() ? 0 : y + 16;
    // The alert owns its view and so the buttons; a strong reference in their callbacks would form
    // a cycle and keep the alert alive.
    std::weak_ptr<ViewController> weak = weak_from_this();
    for (const auto& action : actions_) {
        auto separator = View::make({0, y, kCardWidth, 0.5});
        separator->setBackgroundColor(Color::white(0.8));
        card->addSubview(separator);
        auto button = Button::make({0, y + 0.5, kCardWidth, kButtonHeight}, Button::Type::System);
        button->setName(action.title);
        button->setTitle(action.title);
        button->setTitleFont(action.style == Action::Style::Cancel ? Font::boldSystem(17)
                                                                   : Font::system(17));
        if (action.style == Action::Style::Destructive)
            button->setTitleColor(Color::red255());
        // The title is captured by copy, since a later addAction may move the stored actions in
        // memory.
        button->addAction([weak, title = action.title] {
            if (auto self = std::static_pointer_cast<AlertController>(weak.lock()))
                self->tapAction(title);
        });
        card->addSubview(button);
        y += kButtonHeight + 0.5;
    }
    const Rect bounds = root->bounds();
    const double top =
        style_ == Style::ActionSheet ? bounds.height - y - 8 : (bounds.height - y) / 2;
    // Two buttons after a text ending at 96 give a height of 96 + 2 * 44.5 = 185. On a root 800
    // points high, an alert's top is then 307.5, and an action sheet's is 607, leaving 8 points
    // below it.
    card->setFrame({(bounds.width - kCardWidth) / 2, top, kCardWidth, y});
    root->addSubview(card);
}

}  // namespace vlm::ui
