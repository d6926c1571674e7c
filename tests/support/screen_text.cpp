/*
 * Turns a tree of views into plain strings that a test can compare. One recursive walk gathers the
 * texts, and the two public list functions differ only in the kind they pass to it. The table and
 * collection dumps ask for each cell in turn, run the label walk on it and join the results, so a
 * row shows its labels but not its buttons or inputs.
 */
#include "tests/support/screen_text.h"

#include "platform/ui/alert_controller.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"

namespace vlm::testing {

namespace {

enum class Kinds { LabelsOnly, Everything };

bool isSeen(const ui::View& view) {
    return !view.isHidden() && view.alpha() >= 0.01;
}

// An empty result means nothing to report, and the walk drops it. Labels are tested first because
// they count for both kinds; the other widgets are reached only under Everything.
std::string ownText(const ui::View& view, Kinds kinds) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view))
        return shownText(*label);
    if (kinds == Kinds::LabelsOnly)
        return "";
    if (const auto* button = dynamic_cast<const ui::Button*>(&view))
        return button->currentTitle();
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view))
        return field->text().empty() ? field->placeholder() : field->text();
    if (const auto* textView = dynamic_cast<const ui::TextView*>(&view))
        return textView->text();
    return "";
}

void collectTexts(const ui::View& view, Kinds kinds, std::vector<std::string>& texts) {
    // Returning here cuts off the whole subtree. Alpha is tested view by view and not multiplied,
    // so two nested views at 0.05 both pass.
    if (!isSeen(view))
        return;
    if (auto text = ownText(view, kinds); !text.empty())
        texts.push_back(std::move(text));
    for (const auto& subview : view.subviews())
        collectTexts(*subview, kinds, texts);
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    // The separator goes before each part but the first: no parts give an empty string, one part
    // gives itself.
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i > 0 ? separator : "") + parts[i];
    return text;
}

}  // namespace

std::string shownText(const ui::Label& label) {
    // An attributed text that exists wins even when its string is empty.
    const ui::AttributedString* attributed = label.attributedText();
    return attributed ? attributed->string() : label.text();
}

std::vector<std::string> visibleTexts(const ui::View& view) {
    std::vector<std::string> texts;
    collectTexts(view, Kinds::Everything, texts);
    return texts;
}

std::vector<std::string> visibleLabelTexts(const ui::View& view) {
    std::vector<std::string> texts;
    collectTexts(view, Kinds::LabelsOnly, texts);
    return texts;
}

std::string rowsAsText(ui::TableView& table) {
    std::vector<std::string> rows;
    for (int section = 0; section < table.numberOfSections(); ++section) {
        for (int row = 0; row < table.numberOfRows(section); ++row) {
            const auto cell = table.cellForRow({section, row});
            // A row without a cell still gets its line, so the lines after it keep their
            // positions.
            rows.push_back(cell ? joined(visibleLabelTexts(*cell), " | ") : "(no cell)");
        }
    }
    return joined(rows, "\n");
}

std::string itemsAsText(ui::CollectionView& collection) {
    std::vector<std::string> items;
    for (int section = 0; section < collection.numberOfSections(); ++section) {
        for (int item = 0; item < collection.numberOfItems(section); ++item) {
            const auto cell = collection.cellForItem({section, item});
            items.push_back(cell ? joined(visibleLabelTexts(*cell), " | ") : "(no cell)");
        }
    }
    return joined(items, "\n");
}

std::string alertAsText(const ui::AlertController* alert) {
    if (alert == nullptr)
        return "";
    std::vector<std::string> buttons;
    for (const auto& action : alert->actions())
        buttons.push_back(action.title);
    // Both bars are written even around empty parts, so an alert never reads as the "" kept for
    // none.
    return alert->alertTitle() + "|" + alert->message() + "|" + joined(buttons, ",");
}

}  // namespace vlm::testing
