/*
 * Flattens the content items of a product-detail reply into HTML strings and wraps such a string
 * in a complete page. contentFragments walks the reply and calls contentFragment for each content
 * item; that in turn passes one growing string through applyDataItem for each data item, so their
 * order decides the result. contentHTML does not depend on the reply and accepts any body markup.
 */
#include "Velmorandi/catalogue/product_content_html.h"

#include <algorithm>
#include <string_view>

namespace vlm::catalogue {
namespace {

using Node = json::Tree::Node;

// Appends open + text + close for each text element of texts, in order.
void appendEach(std::string& fragment, const Node& texts, std::string_view open,
                std::string_view close) {
    for (std::size_t i = 0; i < texts.count(); ++i) {
        if (auto text = texts[i].string()) {
            fragment += open;
            fragment += *text;
            fragment += close;
        }
    }
}

std::string withoutBackslashes(std::string text) {
    // Every backslash goes, not only those before a quote: a\"b becomes a"b, and a\\b becomes ab.
    std::erase(text, '\\');
    return text;
}

void applyDataItem(std::string& fragment, const Node& item) {
    const auto type = item["type"].string();
    if (!type)
        return;
    const Node data = item["data"];
    if (*type == "list") {
        appendEach(fragment, data["list"], "<li>", "</li>");
    } else if (*type == "paragraph") {
        appendEach(fragment, data["paragraph"], "<p>", "</p>");
    } else if (*type == "table") {
        // This assigns where the other types append: a paragraph, a table and a list in that order
        // leave the table followed by the list. If the first element is not a text, the earlier
        // pieces stay.
        if (auto table = data["table"][0].string())
            fragment = withoutBackslashes(*table);
    } else if (*type == "headline") {
        appendEach(fragment, data["headline"], "<h3>", "</h3>");
    }
}

}  // namespace

std::string contentFragment(const Node& contentItem) {
    std::string fragment;
    const Node items = contentItem["data"];
    for (std::size_t j = 0; j < items.count(); ++j)
        applyDataItem(fragment, items[j]);
    return fragment;
}

std::vector<std::string> contentFragments(const std::optional<json::Tree>& reply) {
    std::vector<std::string> fragments;
    if (!reply)
        return fragments;
    const Node contents = (*reply)["data"]["contents"];
    // A content item that yields nothing still adds an empty string, so a fragment's index remains
    // that of its content item.
    for (std::size_t i = 0; i < contents.count(); ++i)
        fragments.push_back(contentFragment(contents[i]));
    return fragments;
}

std::string contentHTML(const std::string& fragment, double width) {
    // The !important marks let the paragraph, span and table rules win over ordinary inline styles
    // that come with the fragment.
    return "<html>\n"
           "<head>\n"
           "<meta name=\"viewport\", content=\"width=" +
           json::doubleText(width) +
           ", initial-scale=1, minimum-scale=1, maximum-scale=1, user-scalable=no\">\n"
           "<style>\n"
           "body { font-size: 100%; text-align: justify;}\n"
           "p { margin:0 !important; }\n"
           "span { line-height:normal !important }\n"
           "table { width: 100% !important;}\n"
           "img { max-width:100%; width: 100%; height:auto; padding:0; border:0; margin:0; "
           "vertical-align:bottom;}\n"
           "</style>\n"
           "</head>\n"
           "<body>\n" +
           fragment +
           "\n"
           "</body>\n"
           "</html>";
}

}  // namespace vlm::catalogue
