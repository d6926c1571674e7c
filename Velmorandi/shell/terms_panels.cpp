#include "Velmorandi/shell/terms_panels.h"

#include "Velmorandi/shell/login_form.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/ui/switch.h"

namespace vlm::shell {
namespace {

// A web view below the status bar, filling the panel.
std::shared_ptr<ui::WebView> makePageView(const char* name, ui::Rect full) {
    auto page = ui::WebView::make({0, 20, full.width, full.height - 20});
    // The terms are the server's text shown as a document: their page script never runs.
    page->setJavaScriptEnabled(false);
    page->setName(name);
    return page;
}

}  // namespace

TermsPanels::TermsPanels(TermsOutlets& outlets, const std::shared_ptr<ui::View>& parent) {
    const ui::Rect full = parent->bounds();
    outlets.viewKVKK = widgets::makePanel("viewKVKK", full);
    outlets.webKVKK = makePageView("webKVKK", full);
    outlets.viewKVKK->addSubview(outlets.webKVKK);

    outlets.viewETK = widgets::makePanel("viewETK", full);
    outlets.switchButtonETK = ui::Switch::make({login_form::kMargin, 60, 51, 31});
    outlets.switchButtonETK->setName("switchButtonETK");
    outlets.viewETK->addSubview(outlets.switchButtonETK);

    outlets.viewETKWeb = widgets::makePanel("viewETKWeb", full);
    outlets.webviewETK = makePageView("webviewETK", full);
    outlets.viewETKWeb->addSubview(outlets.webviewETK);
    widgets::addAll(parent, {outlets.viewKVKK, outlets.viewETK, outlets.viewETKWeb});
    for (const auto& panel : {outlets.viewKVKK, outlets.viewETK, outlets.viewETKWeb})
        panel->setHidden(true);
}

}  // namespace vlm::shell
