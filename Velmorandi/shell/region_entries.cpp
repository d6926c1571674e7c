/*
 * Turns the region part of a server reply into a plain list of entries, then into the names a
 * drop-down shows and back from a chosen name to its id. The choice buttons and the rule for their
 * taps live here too, free of screen state, so screens can share them.
 */
#include "Velmorandi/shell/region_entries.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/ui/label.h"

namespace vlm::shell::region_entries {

namespace dict = json::dict;

json::Json entriesAt(const json::Json& reply, std::initializer_list<std::string_view> keys) {
    // A missing path and a value of another type both give an empty array, so callers can loop
    // over the result unchecked.
    const json::Json* value = dict::path(reply, keys);
    return value && value->is_array() ? *value : json::Json::array();
}

std::vector<std::string> namesOf(const json::Json& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(dict::string(dict::find(entry, "name")).value_or(""));
    return names;
}

std::optional<std::string> idForName(const json::Json& entries, const std::string& name) {
    const json::Json* found = nullptr;
    // The loop runs on after a match, so of two entries with the same name the later one wins,
    // even if only the earlier has an id. An entry without a text name matches nothing, not even
    // "".
    for (const auto& entry : entries) {
        if (dict::string(dict::find(entry, "name")) == name)
            found = &entry;
    }
    const json::Json* id = found ? widgets::valueOrNil(dict::find(*found, "id")) : nullptr;
    if (!id)
        return std::nullopt;
    return dict::description(id);
}

std::shared_ptr<ui::Button> addChoiceButton(const std::shared_ptr<ui::View>& parent,
                                            const char* name, const ui::TextField& field,
                                            const std::string& prompt) {
    const ui::Rect area = field.frame();
    // The arrow is 24 wide and starts 30 before the field's right end, which leaves a gap of 6.
    auto arrow = ui::Label::make({area.maxX() - 30, area.y, 24, area.height});
    arrow->setName(std::string(name) + "Arrow");
    arrow->setText("▾");
    arrow->setFont(ui::Font::system(18));
    arrow->setTextColor(widgets::vlm_ceruleanColor());
    arrow->setTextAlignment(ui::TextAlignment::Center);
    auto button = widgets::makeTitleButton(name, area, prompt, widgets::vlm_ceruleanColor());
    button->setTitleColor(ui::Color::clear());
    widgets::addAll(parent, {arrow, button});
    return button;
}

ChoiceTap choiceTap(bool listOpen, bool countyButton, bool hasEntries) {
    // Tested before listOpen, so (true, true, false) gives AskForCityFirst, while (true, false,
    // false) gives Close.
    if (countyButton && !hasEntries)
        return ChoiceTap::AskForCityFirst;
    if (listOpen)
        return ChoiceTap::Close;
    return hasEntries ? ChoiceTap::Open : ChoiceTap::Nothing;
}

}  // namespace vlm::shell::region_entries
