/*
 * Builds the parameters of the farm commands and sends them by GET or POST, both from the same
 * dictionary. The range text goes through fieldSizeNumber, which takes the number at its start,
 * rewrites it into the form the parser accepts and reads it as a float. The command goes into the
 * address alone.
 */
#include "Velmorandi/api/farmer_product_request.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vlm::api {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

// The leading "[sign]digits[.digits][e[sign]digits]" of text, the decimal separator a point
// or a comma (as a Turkish keyboard types it); empty when there is none.
std::string_view leadingNumber(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    std::size_t at = start;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    const std::size_t integerStart = at;
    at = skipDigits(text, at);
    bool hasDigits = at > integerStart;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        const std::size_t fractionEnd = skipDigits(text, at + 1);
        // One side of the separator may be empty but not both: "5." and ",5" count as numbers, "."
        // does not.
        hasDigits = hasDigits || fractionEnd > at + 1;
        at = fractionEnd;
    }
    if (!hasDigits)
        return {};
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+'))
            ++exponent;
        // The exponent is taken only when a digit follows it: "12e" and "12e+" give "12", while
        // "12e3" is kept whole.
        const std::size_t exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent)
            at = exponentEnd;
    }
    return text.substr(start, at - start);
}

}  // namespace

json::Json fieldSizeNumber(const std::string& text) {
    std::string number(leadingNumber(text));
    // std::from_chars takes a minus sign but no plus, so "+5" would fail to parse and end as 0.
    if (!number.empty() && number.front() == '+')
        number.erase(0, 1);
    // std::from_chars knows only the point, in any locale; "12,5" would otherwise stop at the
    // comma and give 12.
    std::replace(number.begin(), number.end(), ',', '.');
    float value = 0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
    // A text such as "1e50" is out of the float's range and gives 0, so the caller cannot tell it
    // from a typed 0.
    if (number.empty() || parsed.ec != std::errc() || !std::isfinite(value))
        return 0;
    // Whole values are written as integers ("12"); others with the float's shortest digits,
    // so 12.5f is 12.5 and 0.1f is 0.1 in the JSON text, not the double nearest the float.
    if (value == std::trunc(value) && std::fabs(value) < 1e15f)
        return static_cast<long long>(value);
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    double shortest = 0;
    std::from_chars(digits, written.ptr, shortest);
    return shortest;
}

Json FarmerProductRequest::dictionaryRepresentation() const {
    Json parameters = Json::object();
    putIfSet(parameters, "id", objectID);
    putIfSet(parameters, "produceId", produceID);
    putIfSet(parameters, "periodId", periodID);
    putIfSet(parameters, "farmerprio", farmerPriority);
    // With no products the key is left out, not sent as an empty list.
    if (apsList.is_array() && !apsList.empty())
        parameters["aps"] = apsList;
    // A range that is set but holds no number is still sent, as 0; an unset one is left out.
    if (range)
        parameters["range"] = fieldSizeNumber(*range);
    addBearer(parameters);
    return parameters;
}

void FarmerProductRequest::requestData(Success success, Failure failure) const {
    send(Method::Get, commandAddress(doParam.value_or(kMissingText)), HeaderSet::D,
         dictionaryRepresentation(), std::move(success), std::move(failure));
}

void FarmerProductRequest::addProduct(Success success, Failure failure) const {
    send(Method::Post, commandAddress(doParam.value_or(kMissingText)), HeaderSet::D,
         dictionaryRepresentation(), std::move(success), std::move(failure));
}

}  // namespace vlm::api
