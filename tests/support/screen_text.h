#pragma once

#include <string>
#include <vector>

#include "platform/ui/alert_controller.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace vlm::testing {

// What a person sees, as text, so one comparison shows a screen's state in a failure.
// A view counts as seen when neither it nor a view above it (up to the one asked about) is
// hidden or transparent (alpha below 0.01); empty texts are left out.

// A label's text as shown: its attributed text when it has one.
std::string shownText(const ui::Label& label);

// The texts of a view and its subviews, depth first in subview order: labels, buttons'
// current titles, text fields' texts (their placeholders while empty), text views' texts.
std::vector<std::string> visibleTexts(const ui::View& view);

// The texts of the labels of a view and its subviews, in the same order.
std::vector<std::string> visibleLabelTexts(const ui::View& view);

// A table's rows, one line per row over all sections, each the visible label texts of its
// cell joined by " | " ("Anasayfa\nTarlalarım | 3").
std::string rowsAsText(ui::TableView& table);

// An alert as "title|message|button,button" ("" for none).
std::string alertAsText(const ui::AlertController* alert);

// A collection view's items the same way, one line per item over all sections.
std::string itemsAsText(ui::CollectionView& collection);

}  // namespace vlm::testing
