#pragma once

#include <string>

#include "Velmorandi/widgets/document_screen.h"

namespace vlm::farm {

// One document (a growth period's PDF, a disease page of the maker's site) under the
// screen's own bar with its title and a close button; presented modally by "DocumentSegue".
// The presenting screen sets urlString and titleString before the view loads.
class DocumentViewController : public widgets::DocumentScreen {
  public:
    // The text shown in the page area when the document cannot be shown.
    static constexpr const char* kUnavailableText = "Doküman açılamadı.";

    std::string urlString;
    std::string titleString;

    DocumentViewController() : DocumentScreen(kUnavailableText) {}

    void viewDidLoad() override;
};

}  // namespace vlm::farm
