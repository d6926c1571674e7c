#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/tree.h"

// How an open content block of a seed product becomes the views its row stacks. The maize
// catalogue reads each item's type; the canola catalogue takes its items in pairs (the body
// first, the heading second), and its second block shows only the picture of its first item.
namespace vlm::catalogue {

struct BlockView {
    enum class Kind {
        Picture,     // one MaizeDetailAfter2Img: imageAddress
        ContentBox,  // a maize MaizeDetailAfter2CB: title, detail and imageAddress
        CanolaBox,   // a canola MaizeDetailAfter2CB without picture or title: canolaTitle, detail
    };
    Kind kind = Kind::Picture;
    std::string imageAddress;  // as the reply has it; a text that forms no address loads nothing
    std::string title;
    std::string canolaTitle;
    std::string detail;
    bool operator==(const BlockView&) const = default;
};

// The views of block (an element of data.contents) opened at row selectedIndex, by the
// rules of catalogue ("maize" or "canola"); any other catalogue, or none, shows none.
std::vector<BlockView> openBlockViews(const json::Tree::Node& block,
                                      const std::optional<std::string>& catalogue,
                                      int selectedIndex);

// The picture addresses the full-screen panel takes when the open maize block is tapped, in
// item order (the last one stands).
std::vector<std::string> blockPictureAddresses(const json::Tree::Node& block);

}  // namespace vlm::catalogue
