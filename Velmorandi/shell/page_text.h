#pragma once

#include <string>

#include "platform/json/json.h"

namespace vlm::shell {

// The HTML page of a "page/detail" reply: data.page.text inside
// "<html><head></head><body>%@</body></html>". Only a text is taken; anything else (missing,
// null, a number, an object) gives an empty body, never its JSON spelling.
std::string pageTextHtml(const json::Json& reply);

}  // namespace vlm::shell
