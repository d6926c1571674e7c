/*
 * Reads the items of one content block out of the reply's JSON into plain BlockView values.
 * openBlockViews picks the reading by catalogue, and the texts pass through textOf, so a missing
 * one becomes an empty string instead of a failure. blockPictureAddresses walks the same items
 * separately, for their pictures alone.
 */
#include "Velmorandi/catalogue/maize_detail_blocks.h"

namespace vlm::catalogue {
namespace {

using Node = json::Tree::Node;

// A missing text counts as "".
std::string textOf(const Node& node) {
    return node.string().value_or("");
}

BlockView picture(const Node& item) {
    BlockView view;
    view.kind = BlockView::Kind::Picture;
    view.imageAddress = textOf(item["data"]["image"]["src"]);
    return view;
}

std::vector<BlockView> maizeViews(const Node& items) {
    std::vector<BlockView> views;
    // Items of another type are skipped; the rest keep their order.
    for (std::size_t index = 0; index < items.count(); ++index) {
        const Node item = items[index];
        const auto type = item["type"].string();
        if (type == std::optional<std::string>("image")) {
            views.push_back(picture(item));
        } else if (type == std::optional<std::string>("contentBox")) {
            const Node box = item["data"]["contentBox"];
            BlockView view;
            view.kind = BlockView::Kind::ContentBox;
            view.title = textOf(box["title"]);
            view.detail = textOf(box["description"]);
            view.imageAddress = textOf(box["src"]);
            views.push_back(view);
        }
    }
    return views;
}

std::vector<BlockView> canolaViews(const Node& items, int selectedIndex) {
    if (selectedIndex == 1)
        return {picture(items[0])};
    std::vector<BlockView> views;
    // Five items give two views, from items 0 and 1 and items 2 and 3; the unpaired item 4 is left
    // out. Testing body + 1 also ends the loop at once for an empty block.
    for (std::size_t body = 0; body + 1 < items.count(); body += 2) {
        BlockView view;
        view.kind = BlockView::Kind::CanolaBox;
        // Only the first headline and the first paragraph are read.
        view.canolaTitle = textOf(items[body + 1]["data"]["headline"][0]);
        view.detail = textOf(items[body]["data"]["paragraph"][0]);
        views.push_back(view);
    }
    return views;
}

}  // namespace

std::vector<BlockView> openBlockViews(const json::Tree::Node& block,
                                      const std::optional<std::string>& catalogue,
                                      int selectedIndex) {
    const Node items = block["data"];
    if (catalogue == std::optional<std::string>("maize"))
        return maizeViews(items);
    if (catalogue == std::optional<std::string>("canola"))
        return canolaViews(items, selectedIndex);
    return {};
}

std::vector<std::string> blockPictureAddresses(const json::Tree::Node& block) {
    std::vector<std::string> addresses;
    const Node items = block["data"];
    for (std::size_t index = 0; index < items.count(); ++index) {
        // The picture of a contentBox item is left out here, though maizeViews shows it.
        if (items[index]["type"].string() == std::optional<std::string>("image"))
            addresses.push_back(textOf(items[index]["data"]["image"]["src"]));
    }
    return addresses;
}

}  // namespace vlm::catalogue
