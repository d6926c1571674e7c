/*
 * Turns the maker's JSON array into typed elements, cuts them into page sections, and works out
 * which sections stand open after a tap. An unknown word makes decoding throw. The two page
 * functions touch no shared state: they take values and return new ones. The stored response is
 * one vector for the whole process, read and overwritten through the returned reference.
 */
#include "Velmorandi/content/info_element.h"

#include <algorithm>

#include "platform/json/decode.h"

namespace vlm::content::maker {
namespace {

// The first section's text takes positions 1 to 11; position 12 belongs to no text.
constexpr std::size_t kFirstSectionEnd = 12;

InfoElement::Item itemOf(const std::string& text) {
    if (text == "headline")
        return InfoElement::Item::Headline;
    if (text == "paragraph")
        return InfoElement::Item::Paragraph;
    throw json::DecodeError("item: unknown value");
}

InfoElement::TypeEnum typeOf(const std::string& text) {
    if (text == "main")
        return InfoElement::TypeEnum::Main;
    if (text == "standard")
        return InfoElement::TypeEnum::Standard;
    if (text == "subtitle")
        return InfoElement::TypeEnum::Subtitle;
    throw json::DecodeError("type: unknown value");
}

}  // namespace

InfoElement InfoElement::decode(const json::Json& object) {
    InfoElement element;
    element.item = itemOf(json::required<std::string>(object, "item"));
    element.type = typeOf(json::required<std::string>(object, "type"));
    element.content = json::required<std::string>(object, "content");
    return element;
}

std::vector<InfoElement>& infoResponse() {
    static std::vector<InfoElement> response;
    return response;
}

InfoSections infoSections(const std::vector<InfoElement>& elements) {
    InfoSections sections;
    for (const auto& element : elements) {
        // Titles go by type but texts by position, so a main element at position 5 gives both a
        // title and a piece of items1.
        if (element.type == InfoElement::TypeEnum::Main)
            sections.section.push_back(element.content);
    }
    // Starting at 1 also covers an empty list; with 14 elements, items1 takes 1 to 11 and items2
    // takes 13.
    for (std::size_t j = 1; j < elements.size(); ++j) {
        if (j == kFirstSectionEnd)
            continue;
        auto& text = j < kFirstSectionEnd ? sections.items1 : sections.items2;
        text += "  " + elements[j].content + "\n\n";
    }
    return sections;
}

std::vector<std::string> openSectionsAfterTap(const std::vector<std::string>& section,
                                              std::vector<std::string> open, int tapped) {
    bool closedAny = false;
    for (const auto& title : section) {
        // An erase invalidates the iterator, so each search starts afresh, which also removes
        // repeated titles.
        for (auto it = std::find(open.begin(), open.end(), title); it != open.end();
             it = std::find(open.begin(), open.end(), title)) {
            open.erase(it);
            closedAny = true;
        }
    }
    // An index outside the list opens nothing.
    if (!closedAny && tapped >= 0 && static_cast<std::size_t>(tapped) < section.size())
        open.push_back(section[static_cast<std::size_t>(tapped)]);
    return open;
}

}  // namespace vlm::content::maker
