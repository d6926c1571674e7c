
/*
 * Covers a view with a child view that paints a card and spinner in its middle, with an optional
 * label for text. No list of overlays is kept: they are found by searching the covered view's
 * subviews, and hiding one means removing it from there. Painting asks for the current text each
 * time, so setting a text changes the card's shape as well as the label.
 */
#include "platform/ui/progress_hud.h"
#include <QPainter>
#include <QPen>
#include <cmath>
#include "platform/ui/label.h"
#include "platform/ui/view_p.h"

namespace vlm::ui {

namespace {

constexpr double kCardSize = 100;
constexpr double kSpinnerSize = 37;

// The dark rounded card with a spinner (and the text below it, drawn by the label).
void paintCard(QPainter& painter, const QRectF& bounds, bool withText) {
    // A card with text takes the view's width less 40, up to 220: a 320 wide view gives 220, a 200
    // wide one 160.
    const double width = withText ? std::min(bounds.width() - 40, 220.0) : kCardSize;
    const QRectF card(bounds.center().x() - width / 2, bounds.center().y() - kCardSize / 2, width,
                      kCardSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 204));
    painter.drawRoundedRect(card, 10, 10);
    // With text the spinner spans 16 to 53 below the card's top, clear of the label that starts at
    // 58. Without text it is centred, 31.5 from the top.
    const QRectF spinner(card.center().x() - kSpinnerSize / 2,
                         card.top() + (withText ? 16 : (kCardSize - kSpinnerSize) / 2),
                         kSpinnerSize, kSpinnerSize);
    // Twelve spokes stand 30 degrees apart, their opacity rising from 60 to 236 of 255 so that the
    // ring appears to fade around.
    for (int spoke = 0; spoke < 12; ++spoke) {
        const double angle = spoke * M_PI / 6;
        const QPointF centre = spinner.center();
        const QPointF inner(centre.x() + std::cos(angle) * 9, centre.y() + std::sin(angle) * 9);
        const QPointF outer(centre.x() + std::cos(angle) * 17, centre.y() + std::sin(angle) * 17);
        painter.setPen(
            QPen(QColor(255, 255, 255, 60 + spoke * 16), 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(inner, outer);
    }
}

}  // namespace

ProgressHUD::ProgressHUD() {
    auto& state = impl();
    state.paintContent = [this](QPainter& painter, const QRectF& bounds) {
        paintCard(painter, bounds, !text().empty());
    };
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(const std::shared_ptr<View>& view,
                                                         bool animated) {
    (void)animated;
    if (!view)
        return nullptr;
    auto hud = std::shared_ptr<ProgressHUD>(new ProgressHUD());
    hud->setName("progressHUD");
    hud->setFrame(view->bounds());
    hud->setAutoresizingMask(2 | 16);
    view->addSubview(hud);
    return hud;
}

bool ProgressHUD::hideHUDForView(const std::shared_ptr<View>& view, bool animated) {
    auto hud = HUDForView(view);
    if (!hud)
        return false;
    hud->hide(animated);
    return true;
}

void ProgressHUD::hideAllHUDsForView(const std::shared_ptr<View>& view, bool animated) {
    // Ends because hide removes the overlay before returning. A hide that removed it later would
    // find the same overlay again and loop forever.
    while (hideHUDForView(view, animated)) {
    }
}

std::shared_ptr<ProgressHUD> ProgressHUD::HUDForView(const std::shared_ptr<View>& view) {
    if (!view)
        return nullptr;
    const auto& subviews = view->subviews();
    // Searched from the back because the subview added last lies on top.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(*it))
            return hud;
    return nullptr;
}

void ProgressHUD::setText(const std::string& text) {
    auto label = std::dynamic_pointer_cast<Label>(findByName("progressHUDText"));
    // The label is made with the first text and reused afterwards. Setting an empty text keeps it,
    // but the card returns to its square form.
    if (!label) {
        label = Label::make();
        label->setName("progressHUDText");
        label->setTextAlignment(TextAlignment::Center);
        label->setTextColor(Color::whiteColor());
        label->setFont(Font::boldSystem(15));
        label->setAutoresizingMask(1 | 4 | 8 | 32);
        addSubview(label);
    }
    const Rect bounds = this->bounds();
    label->setFrame({20, bounds.height / 2 + 8, std::max(0.0, bounds.width - 40), 30});
    label->setText(text);
    // The card's width depends on whether there is text, so the overlay itself must be repainted
    // too.
    impl().update();
}

std::string ProgressHUD::text() const {
    auto label = std::dynamic_pointer_cast<Label>(findByName("progressHUDText"));
    return label ? label->text() : std::string();
}

// The overlay goes at once (the end state of the fade).
void ProgressHUD::hide(bool animated) {
    (void)animated;
    removeFromSuperview();
}

void ProgressHUD::hideAfterDelay(bool animated, foundation::Duration delay) {
    // The wait does not keep the overlay alive; if it has been destroyed by then, nothing happens.
    std::weak_ptr<View> weak = weak_from_this();
    foundation::dispatchAfter(delay, [weak, animated] {
        if (auto hud = std::static_pointer_cast<ProgressHUD>(weak.lock()))
            hud->hide(animated);
    });
}

}  // namespace vlm::ui
