#include "Velmorandi/shell/login_form.h"

namespace vlm::shell::login_form {

std::size_t utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (unsigned char byte : text) {
        if ((byte & 0xC0) == 0x80)
            continue;
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string cleanProductName(std::string name) {
    auto replaceAll = [&name](const std::string& from, const std::string& to) {
        for (std::size_t at = name.find(from); at != std::string::npos;
             at = name.find(from, at + to.size())) {
            name.replace(at, from.size(), to);
        }
    };
    replaceAll("<sup>&reg;</sup>", "®");
    replaceAll("<sup>", "");
    replaceAll("</sup>", "");
    return name;
}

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
