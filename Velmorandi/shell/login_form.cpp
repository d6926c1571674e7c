/*
 * Builds the pieces that the sign-in screen's panels share, namely form fields, the area under the
 * header and the header itself, on a layout 375 points wide.
 */
#include "Velmorandi/shell/login_form.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

namespace vlm::shell::login_form {

// Callers choose just the vertical place; the left edge is 24 and the width 375 - 2 * 24 = 327, so
// fields line up across the panels.
std::shared_ptr<ui::TextField> makeFormField(const char* name, double y,
                                             const std::string& placeholder, bool numeric) {
    return widgets::makeField(name, {kMargin, y, kFieldWidth, kFieldHeight}, placeholder, numeric);
}

// Only the height follows the root view, the width stays 375: a root 667 points high gives an area
// of 477 starting at 190.
ui::Rect contentFrame(const std::shared_ptr<ui::View>& root) {
    return {0, kHeaderHeight, kWidth, root->bounds().height - kHeaderHeight};
}

std::shared_ptr<ui::View> makeHeader() {
    auto header = widgets::makePanel("headerView", {0, 0, kWidth, kHeaderHeight}, false);
    header->setBackgroundColor(widgets::vlm_ceruleanColor());
    auto name = widgets::makeLabel("lblAppName", {kMargin, 70, kFieldWidth, 44}, "Velmorandi",
                                   {widgets::blackFont(34), ui::Color::whiteColor()});
    name->setTextAlignment(ui::TextAlignment::Center);
    auto slogan = widgets::makeLabel("lblSlogan", {kMargin, 118, kFieldWidth, 24},
                                     "Çiftçi ve bayi uygulaması",
                                     {widgets::bodyFont(16), ui::Color::whiteColor()});
    slogan->setTextAlignment(ui::TextAlignment::Center);
    widgets::addAll(header, {name, slogan});
    return header;
}

}  // namespace vlm::shell::login_form
