/*
 * Lays out captioned fields in rows of equal height, with a button under the last one. Field,
 * caption and button positions all come from rowTop, so a change to the row measures moves them
 * together. The menu button is separate from that layout and finds its side menu only when tapped.
 */
#include "Velmorandi/shell/account_form.h"

#include "Velmorandi/shell/login_form.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/text_field.h"

namespace vlm::shell::account_form {
namespace {

constexpr double kTop = 14;
constexpr double kCaptionHeight = 22;
constexpr double kCaptionGap = 4;
// One row is caption, gap, field and 14 of space before the next caption, so 40 plus the field
// height.
constexpr double kRowHeight = kCaptionHeight + kCaptionGap + login_form::kFieldHeight + 14;

double rowTop(int row) {
    return kTop + row * kRowHeight;
}

}  // namespace

std::shared_ptr<ui::TextField> addCaptionedField(const std::shared_ptr<ui::View>& parent, int row,
                                                 const std::string& caption, const char* fieldName,
                                                 const std::string& placeholder, bool numeric) {
    const double top = rowTop(row);
    // The caption's name derives from the field's: txtDealerName gets lbl_txtDealerName.
    const std::string captionName = std::string("lbl_") + fieldName;
    parent->addSubview(widgets::makeLabel(
        captionName.c_str(), {login_form::kMargin, top, login_form::kFieldWidth, kCaptionHeight},
        caption, widgets::bodyText(14)));
    // The field starts 26 below the top of its row, just under the caption and its gap.
    auto field = login_form::makeFormField(fieldName, top + kCaptionHeight + kCaptionGap,
                                           placeholder, numeric);
    parent->addSubview(field);
    return field;
}

// Rows count from 0, so a count of 3 is also the index of the first free row; the button sits 10
// below that row's top.
ui::Rect buttonFrameBelow(int rows) {
    return {login_form::kMargin, rowTop(rows) + 10, login_form::kFieldWidth,
            login_form::kButtonHeight};
}

void addMenuButton(ui::ViewController& screen) {
    // The screen's own navigation item holds this button, so a strong capture would keep the
    // screen alive through itself.
    std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
    screen.navigationItem().leftBarButtonItem = ui::BarButtonItem::withTitle("☰", [weakScreen] {
        auto target = weakScreen.lock();
        if (auto container = target ? target->sideMenuViewController() : nullptr)
            container->presentLeftMenuViewController();
    });
}

}  // namespace vlm::shell::account_form
