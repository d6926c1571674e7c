/*
 * Wraps one text of a reply in a fixed HTML page, inserting it unescaped so that its markup takes
 * effect.
 */
#include "Velmorandi/shell/page_text.h"

#include "platform/json/dictionary.h"

namespace vlm::shell {

std::string pageTextHtml(const json::Json& reply) {
    const json::Json* text = json::dict::path(reply, {"data", "page", "text"});
    const std::string body = text && text->is_string() ? text->get<std::string>() : std::string();
    return "<html><head></head><body>" + body + "</body></html>";
}

}  // namespace vlm::shell
