#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/tree.h"

// The product detail's content sections as HTML: one fragment per content item of the
// product-detail reply, and the page that wraps a fragment for a web view.
namespace vlm::catalogue {

// One fragment per element of `data`/`contents` (per member when it is an object), in
// order; none when there is no reply or no contents. Each content item's data items add,
// by their `type` (compared exactly): "list" each text as <li>…</li>, "paragraph" as
// <p>…</p>, "headline" as <h3>…</h3>; "table" replaces what came before with the text
// `data`/`table`/0 without its backslashes. Texts are inserted as the reply gives them
// (markup included, nothing between the pieces); an item of another type, an element that
// is not a text, or a missing member adds nothing.
std::vector<std::string> contentFragments(const std::optional<json::Tree>& reply);

// The fragment of one content item, by the rules above.
std::string contentFragment(const json::Tree::Node& contentItem);

// The page of a fragment for a viewport width in points (written with its fraction, 343 as
// "343.0"): a fixed head with the viewport and the content styles, then the fragment
// unchanged as the body. Lines joined by line feeds, none after the last.
std::string contentHTML(const std::string& fragment, double width);

}  // namespace vlm::catalogue
