/*
 * Works on the one appearance object shared by the application: the first enter keeps a copy, and
 * leave writes it back and drops it.
 */
#include "Velmorandi/catalogue/bar_appearance_scope.h"

namespace vlm::catalogue {
namespace {

void applyToBars(ui::ViewController& screen, const ui::NavigationBarAppearance& appearance) {
    ui::NavigationBarAppearance::shared() = appearance;
    if (auto navigation = screen.navigationController())
        navigation->updateNavigationBar();
}

}  // namespace

void BarAppearanceScope::enter(ui::ViewController& screen, const Change& change) {
    // A repeated enter keeps the first copy, so the screen's own colours do not become the ones
    // given back.
    if (!before_)
        before_ = ui::NavigationBarAppearance::shared();
    ui::NavigationBarAppearance appearance = *before_;
    change(appearance);
    applyToBars(screen, appearance);
}

void BarAppearanceScope::leave(ui::ViewController& screen) {
    if (!before_)
        return;
    applyToBars(screen, *before_);
    before_.reset();
}

}  // namespace vlm::catalogue
