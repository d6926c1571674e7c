#pragma once

#include <string>
#include <vector>

#include "platform/json/json.h"

namespace vlm::content::maker {

// One element of the maker's information document, decoded strictly: all three keys
// required, `item` and `type` only the values below (anything else fails the whole
// document).
struct InfoElement {
    enum class Item { Headline, Paragraph };
    enum class TypeEnum { Main, Standard, Subtitle };

    Item item = Item::Paragraph;
    TypeEnum type = TypeEnum::Standard;
    std::string content;

    static InfoElement decode(const json::Json& object);
    bool operator==(const InfoElement&) const = default;
};

// The last document decoded, empty at start.
std::vector<InfoElement>& infoResponse();

// The page built from a document: the section titles (the "main" elements, in order), the
// text of the first section (the elements at positions 1 to 11) and the text of every later
// one (positions 13 on). Position 0 only gives its title; position 12 is in neither text.
// Each element's text is indented by two spaces and followed by two line feeds.
struct InfoSections {
    std::vector<std::string> section;
    std::string items1;
    std::string items2;
    bool operator==(const InfoSections&) const = default;
};
InfoSections infoSections(const std::vector<InfoElement>& elements);

// The open sections after a tap on the header of section tapped: an open section (any)
// closes them all; with none open the tapped one opens. Sections are known by their titles,
// so two of one title open and close together.
std::vector<std::string> openSectionsAfterTap(const std::vector<std::string>& section,
                                              std::vector<std::string> open, int tapped);

}  // namespace vlm::content::maker
