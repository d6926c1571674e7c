#include "Velmorandi/shell/login_form.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

namespace vlm::shell::login_form {

std::shared_ptr<ui::View> makePanel(const char* name, ui::Rect frame, bool opaque) {
    auto panel = ui::View::make(frame);
    panel->setName(name);
    if (opaque)
        panel->setBackgroundColor(ui::Color::whiteColor());
    return panel;
}

std::shared_ptr<ui::Label> makeLabel(const char* name, ui::Rect frame, const std::string& text,
                                     double size) {
    auto label = ui::Label::make(frame);
    label->setName(name);
    label->setText(text);
    label->setNumberOfLines(0);
    label->setFont(ui::Font::named("AvenirNext-Regular", size));
    label->setTextColor(kDarkText);
    return label;
}

std::shared_ptr<ui::TextField> makeField(const char* name, double y, const std::string& placeholder,
                                         bool numeric) {
    auto field = ui::TextField::make({kMargin, y, kFieldWidth, kFieldHeight});
    field->setName(name);
    field->setPlaceholder(placeholder);
    field->setFont(ui::Font::named("AvenirNext-Medium", 17));
    field->setTextColor(kDarkText);
    field->setKeyboardNumeric(numeric);
    field->setBackgroundColor(ui::Color::whiteColor());
    field->layer().borderWidth = 1;
    field->layer().borderColor = kBorder;
    field->layer().cornerRadius = 6;
    field->layerDidChange();
    return field;
}

std::shared_ptr<ui::Button> makeButton(const char* name, ui::Rect frame, const std::string& title,
                                       std::optional<ui::Color> fill) {
    auto button = ui::Button::make(frame);
    button->setName(name);
    button->setTitle(title);
    button->setTitleFont(ui::Font::named("AvenirNext-Medium", 16));
    if (fill) {
        button->setBackgroundColor(*fill);
        button->setTitleColor(ui::Color::whiteColor());
        button->layer().cornerRadius = 6;
        button->layerDidChange();
    } else {
        button->setTitleColor(kCerulean);
    }
    return button;
}

ui::Rect contentFrame(const std::shared_ptr<ui::View>& root) {
    return {0, kHeaderHeight, kWidth, root->bounds().height - kHeaderHeight};
}

void addAll(const std::shared_ptr<ui::View>& parent,
            std::initializer_list<std::shared_ptr<ui::View>> children) {
    for (const auto& child : children)
        parent->addSubview(child);
}

}  // namespace vlm::shell::login_form
