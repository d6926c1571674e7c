/*
 * Turns the grant service's JSON into the texts, ids and display decision that the screens use.
 * grantSearchCheck decides whether a search may start, firstIdForName turns the chosen names into
 * ids for the request, and grantSearchOutcome sorts the reply. The functions keep no state, and an
 * absent field gives an empty text, an empty array or no value instead of an error.
 */
#include "Velmorandi/farm/grant_values.h"

#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/json/dictionary.h"

namespace vlm::farm {
namespace {

namespace dict = json::dict;

std::string textOf(const json::Json& entry, const char* key) {
    const json::Json* value = dict::find(entry, key);
    // Absent and null are both caught here, so description() is not asked to render a null into a
    // visible text.
    if (!value || value->is_null())
        return "";
    return dict::description(value);
}

}  // namespace

std::optional<std::string> grantSearchCheck(const std::string& cropTitle,
                                            const std::string& countyTitle) {
    // A title equal to its prompt means nothing was chosen. With both prompts still showing, the
    // crop message alone comes back; the city has no check.
    if (cropTitle == kCropPrompt)
        return kNoCropMessage;
    if (countyTitle == kCountyPrompt)
        return kNoCountyMessage;
    return std::nullopt;
}

std::optional<std::string> firstIdForName(const json::Json& entries, const std::string& name) {
    if (!entries.is_array())
        return std::nullopt;
    for (const auto& entry : entries) {
        // An entry without a text name compares as an empty optional, which differs from any
        // string, even an empty one.
        if (dict::string(dict::find(entry, "name")) != name)
            continue;
        const json::Json* id = widgets::valueOrNil(dict::find(entry, "id"));
        // The first match decides even without an id: for [{name: A}, {name: A, id: 7}] the name A
        // gives none, not 7.
        if (!id)
            return std::nullopt;
        return dict::description(id);
    }
    return std::nullopt;
}

GrantSearchOutcome grantSearchOutcome(const json::Json& reply) {
    GrantSearchOutcome outcome;
    const json::Json* data = dict::find(reply, "data");
    if (!data || !data->is_object()) {
        outcome.kind = GrantSearchOutcome::Kind::Refused;
        const json::Json* errors = dict::find(reply, "errors");
        const auto first =
            errors && errors->is_object() ? dict::string(dict::firstValue(errors)) : std::nullopt;
        // An empty text counts as no text, so errors of {"a": ""} also give the general message.
        outcome.message = first && !first->empty() ? *first : kGrantSearchFailedMessage;
        return outcome;
    }
    const json::Json* grants = dict::find(*data, "grants");
    if (!grants || !grants->is_array()) {
        outcome.kind = GrantSearchOutcome::Kind::Hidden;
        return outcome;
    }
    outcome.kind = GrantSearchOutcome::Kind::Shown;
    outcome.grants = *grants;
    return outcome;
}

std::string grantTitleText(const json::Json& grant) {
    return textOf(grant, "GrantSupportName");
}

std::string grantTypeText(const json::Json& grant) {
    return "Destek Tipi: " + textOf(grant, "TypeName");
}

std::string grantCardDateText(const json::Json& grant) {
    return "  Son Başvuru Tarihi: " + textOf(grant, "EndDateStr") + "  ";
}

std::string grantDetailDateText(const json::Json& grant) {
    return "Son Başvuru Tarihi: " + textOf(grant, "EndDateStr");
}

std::string grantDescriptionHtml(const json::Json& grant) {
    // Unlike textOf, this takes the field only when it is text and does not render other JSON
    // types.
    return dict::string(dict::find(grant, "SMSTemplateName")).value_or("");
}

json::Json grantDocuments(const json::Json& grant) {
    const json::Json* files = dict::find(grant, "FileList");
    return files && files->is_array() ? *files : json::Json::array();
}

}  // namespace vlm::farm
