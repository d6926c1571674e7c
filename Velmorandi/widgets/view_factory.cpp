/*
 * Builds named, styled views in code for screens that lay themselves out by frames. Each function
 * creates a view, applies the shared fonts, palette and corner radius, and returns it without a
 * parent, so the caller adds it, for instance with addAll. makeButton builds on makeTitleButton,
 * and makeFullImagePanel assembles a whole hidden panel from these parts.
 */
#include "Velmorandi/widgets/view_factory.h"

#include "Velmorandi/widgets/field_limits.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_limit.h"

namespace vlm::widgets {
namespace {

constexpr double kCornerRadius = 6;

}  // namespace

std::shared_ptr<ui::View> makePanel(const char* name, ui::Rect frame, bool opaque) {
    auto panel = ui::View::make(frame);
    panel->setName(name);
    // Without opaque no background is set here, and the panel keeps the one ui::View::make gave
    // it.
    if (opaque)
        panel->setBackgroundColor(ui::Color::whiteColor());
    return panel;
}

LabelStyle bodyText(double size) {
    return {bodyFont(size), vlm_blackColor()};
}

std::shared_ptr<ui::Label> makeLabel(const char* name, ui::Rect frame, const std::string& text,
                                     const LabelStyle& style) {
    auto label = ui::Label::make(frame);
    label->setName(name);
    label->setText(text);
    // Zero means no limit on lines, so long text wraps within the frame's width.
    label->setNumberOfLines(0);
    label->setFont(style.font);
    label->setTextColor(style.color);
    return label;
}

std::shared_ptr<ui::TextField> makeField(const char* name, ui::Rect frame,
                                         const std::string& placeholder, bool numeric) {
    auto field = ui::TextField::make(frame);
    field->setName(name);
    // The limit is looked up by the field's name, so renaming a field can change how much text it
    // accepts.
    ui::setMaxLength(*field, fieldLengthLimit(name));
    field->setPlaceholder(placeholder);
    field->setFont(mediumFont(17));
    field->setTextColor(vlm_blackColor());
    field->setKeyboardNumeric(numeric);
    field->setBackgroundColor(ui::Color::whiteColor());
    field->layer().borderWidth = 1;
    field->layer().borderColor = vlm_borderColor();
    field->layer().cornerRadius = kCornerRadius;
    field->layerDidChange();
    return field;
}

std::shared_ptr<ui::Button> makeButton(const char* name, ui::Rect frame, const std::string& title,
                                       ui::Color fill) {
    // White title on the fill colour; the title size is makeTitleButton's default.
    auto button = makeTitleButton(name, frame, title, ui::Color::whiteColor());
    button->setBackgroundColor(fill);
    button->layer().cornerRadius = kCornerRadius;
    button->layerDidChange();
    return button;
}

std::shared_ptr<ui::Button> makeTitleButton(const char* name, ui::Rect frame,
                                            const std::string& title, ui::Color color,
                                            double size) {
    auto button = ui::Button::make(frame);
    button->setName(name);
    button->setTitle(title);
    button->setTitleColor(color);
    button->setTitleFont(mediumFont(size));
    return button;
}

// Its parts follow the panel when the screen is sized after it was built (under a bar).
FullImagePanel makeFullImagePanel(ui::Rect area, std::function<void()> close) {
    using ui::Autoresizing;
    FullImagePanel panel;
    panel.view = ui::View::make(area);
    panel.view->setName("fullImageView");
    panel.view->setBackgroundColor(ui::Color::black());
    panel.view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // Leaves a strip of 60 above and below the image. An area of 390 by 800 gives an image 680
    // high from y 60, and a close button from x 304 to 374 and y 16 to 52, clear of the image. The
    // area has to be higher than 120 for the image to have any height.
    panel.image = ui::ImageView::make({0, 60, area.width, area.height - 120});
    panel.image->setName("largeImageView");
    panel.image->setContentMode(ui::ImageView::ContentMode::AspectFit);
    panel.image->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    panel.closeButton = makeTitleButton("closeImageButton", {area.width - 86, 16, 70, 36}, "Kapat",
                                        ui::Color::whiteColor());
    // A flexible left margin keeps the button 16 from the right edge when the panel widens.
    panel.closeButton->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
    // The button does nothing but call close, so hiding the panel again is up to the caller.
    panel.closeButton->addAction(std::move(close));
    addAll(panel.view, {panel.image, panel.closeButton});
    // Starts hidden; the caller sets the image and shows the panel.
    panel.view->setHidden(true);
    return panel;
}

void addAll(const std::shared_ptr<ui::View>& parent,
            std::initializer_list<std::shared_ptr<ui::View>> children) {
    // Children are added in the order given, so a later one lies over an earlier one where they
    // overlap.
    for (const auto& child : children)
        parent->addSubview(child);
}

}  // namespace vlm::widgets
