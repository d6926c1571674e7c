/*
 * Feeds hand-built JSON bodies to decodeReply for five kinds of record and checks both the decoded
 * fields and whether anything was logged. A case pairs a body with one of the text functions,
 * which decodes it and flattens the result into one line; the single parameterized test compares
 * that line with the expected one. Since a failed decoding is written as "fails", that same word
 * also tells the test to expect a log line. Many bodies start from a valid reply with one key
 * changed or removed, so a failing case points at that key.
 */
#include "Velmorandi/catalogue/record_decoding.h"

#include <functional>

#include "Velmorandi/catalogue/catalogue_records.h"
#include "Velmorandi/catalogue/maize_products.h"
#include "Velmorandi/catalogue/spray_element.h"
#include "platform/foundation/log.h"
#include "tests/catalogue/catalogue_test.h"

namespace vlm::testing {
namespace {

using catalogue::Json;

// Decoded records as short texts: "fails" when decoding failed, else the fields a case
// looks at, a missing optional written "-".
template <class T>
std::string opt(const std::optional<T>& value) {
    if (!value)
        return "-";
    // The choice has to be made at compile time: std::to_string has no overload for std::string,
    // so with a plain if the text instantiation would not compile.
    if constexpr (std::is_same_v<T, std::string>)
        return *value;
    else
        return std::to_string(*value);
}

// The group and image of a product are not printed, so a case about them can only show through
// "fails". The product's id goes through opt() because it may be absent, while status and title
// are used directly as required fields.
std::string filteredText(const Json& body) {
    auto record = catalogue::decodeReply<catalogue::FilteredProduct>(body, "FilteredProduct");
    if (!record)
        return "fails";
    std::string text = "status=" + std::to_string(record->status) +
                       " message=" + opt(record->message) + " errors=" + opt(record->errors);
    for (const auto& product : record->data)
        text += " [id=" + opt(product.id) + " " + product.title + "]";
    return text;
}

std::string productText(const Json& body) {
    auto record = catalogue::decodeReply<catalogue::Product>(body, "Product");
    if (!record)
        return "fails";
    std::string text = "status=" + opt(record->status);
    // An absent list and an empty one read differently: without data the text ends in "data=-",
    // while an empty list adds nothing after the status.
    if (!record->data)
        return text + " data=-";
    for (const auto& product : *record->data)
        text += " [id=" + opt(product.id) + " title=" + opt(product.title) + "]";
    return text;
}

std::string filterText(const Json& body) {
    auto record = catalogue::decodeReply<catalogue::Filter>(body, "Filter");
    if (!record)
        return "fails";
    std::string text = "status=" + opt(record->status);
    // The message here is an object of its own, unlike the plain text of FilteredProduct. An
    // absent message and a message without a type both come out as "message=-".
    text += record->message ? " message=" + opt(record->message->type) : " message=-";
    if (!record->data)
        return text + " data=-";
    const auto& data = *record->data;
    // Each list is written as its size, so "-" means the list was absent and "0" that it was there
    // but empty.
    text += " plants=" + (data.plants ? std::to_string(data.plants->size()) : "-");
    text += " illness=" + (data.illness ? std::to_string(data.illness->size()) : "-");
    text += " pgroups=" + (data.pgroups ? std::to_string(data.pgroups->size()) : "-");
    // The emptiness check must come before front(), which is undefined on an empty vector.
    if (data.pgroups && !data.pgroups->empty())
        text += " pgroup0.id=" + opt(data.pgroups->front().id);
    return text;
}

std::string maizeText(const Json& body) {
    auto record = catalogue::decodeReply<catalogue::MaizeProducts>(body, "MaizeProducts");
    if (!record)
        return "fails";
    std::string text = "status=" + std::to_string(record->status);
    for (const auto& product : record->data)
        text += " [id=" + std::to_string(product.id) + " " + product.title + "]";
    return text;
}

std::string sprayText(const Json& body) {
    // The reply for the spray programmes is a bare JSON array, so the vector itself is the decoded
    // type and there is no status or data around it.
    auto list = catalogue::decodeReply<std::vector<catalogue::SprayElement>>(body, "SprayElement");
    if (!list)
        return "fails";
    std::string text = std::to_string(list->size()) + " programmes";
    for (const auto& element : *list)
        text += " [" + element.title + " " + element.link + "]";
    return text;
}

// Builds a valid product and then changes one key. A discarded value removes the key, whereas
// nullptr stores a JSON null, so the cases can tell a missing key from a null one: product("id",
// kMissing) has no id, product("id", nullptr) has "id": null.
Json product(const char* key, Json value) {
    Json item = {{"id", 12}, {"title", "T"}, {"group", "G"}, {"image", "https://x/i.png"}};
    if (value.is_discarded())
        item.erase(key);
    else
        item[key] = std::move(value);
    return item;
}
// Json::array keeps the product inside a list of one; the outer braces become an object because
// each of their entries is a pair starting with a text.
Json filtered(Json item) {
    return {{"data", Json::array({std::move(item)})}, {"status", 200}};
}
// Changes a key beside data, not inside the product, with the same rule for a discarded value. The
// starting body has neither message nor errors, so both read "-" unless a case sets them.
Json filteredWith(const char* key, Json value) {
    Json body = filtered(product("id", 12));
    if (value.is_discarded())
        body.erase(key);
    else
        body[key] = std::move(value);
    return body;
}
// A marker for "take the key out". It has to differ from null, because null is itself a value
// under test.
const Json kMissing = Json(Json::value_t::discarded);

struct DecodeCase {
    std::string name;
    std::function<std::string(const Json&)> decode;
    Json body;
    std::string expected;
};

// GoogleTest finds this function by the type of its argument and prints the case name in failure
// messages instead of the raw contents of the struct.
void PrintTo(const DecodeCase& tested, std::ostream* out) {
    *out << tested.name;
}

class RecordDecodingTest : public PlatformTest, public ::testing::WithParamInterface<DecodeCase> {};

// The integer cases fix these rules: 12.0 reads as 12, while 12.5, the text "12" and true fail.
// The range is that of a signed 64-bit number, so 9223372036854775808 and 1e19 fail. The lowest
// value is written as -9223372036854775807LL - 1 because its digits alone do not fit a long long
// literal.
TEST_P(RecordDecodingTest, DecodesByTheFieldRules) {
    // The logged lines outlive a single case, so lines left by an earlier failure would otherwise
    // make a successful case look like a logged one.
    foundation::clearLoggedLines();
    const auto& tested = GetParam();
    // The decoding happens inside this check, so it has to run before the log is looked at.
    EXPECT_EQ(tested.decode(tested.body), tested.expected);
    // A failure is logged, a success is not.
    EXPECT_EQ(!foundation::loggedLines().empty(), tested.expected == "fails");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(IntegerFields, RecordDecodingTest, ::testing::Values(
    DecodeCase{"IntegerTwelve", filteredText, filtered(product("id", 12)), "status=200 message=- errors=- [id=12 T]"},
    DecodeCase{"IntegralDoubleReadsAsInteger", filteredText, filtered(product("id", 12.0)), "status=200 message=- errors=- [id=12 T]"},
    DecodeCase{"FractionFails", filteredText, filtered(product("id", 12.5)), "fails"},
    DecodeCase{"NumericTextFails", filteredText, filtered(product("id", "12")), "fails"},
    DecodeCase{"BooleanFails", filteredText, filtered(product("id", true)), "fails"},
    DecodeCase{"NullOptionalIsAbsent", filteredText, filtered(product("id", nullptr)), "status=200 message=- errors=- [id=- T]"},
    DecodeCase{"MissingOptionalIsAbsent", filteredText, filtered(product("id", kMissing)), "status=200 message=- errors=- [id=- T]"},
    DecodeCase{"NegativeLimitFits", filteredText, filtered(product("id", -9223372036854775807LL - 1)), "status=200 message=- errors=- [id=-9223372036854775808 T]"},
    DecodeCase{"UnsignedPastLimitFails", filteredText, filtered(product("id", 9223372036854775808ULL)), "fails"},
    DecodeCase{"DoublePastLimitFails", filteredText, filtered(product("id", 1e19)), "fails"},
    DecodeCase{"RequiredIntegerAsDouble", filteredText, filteredWith("status", 200.0), "status=200 message=- errors=- [id=12 T]"},
    DecodeCase{"RequiredIntegerNullFails", filteredText, filteredWith("status", nullptr), "fails"},
    DecodeCase{"RequiredIntegerMissingFails", filteredText, filteredWith("status", kMissing), "fails"},
    DecodeCase{"RequiredIntegerAsTextFails", filteredText, filteredWith("status", "200"), "fails"}),
    caseName<DecodeCase>);

// For a required text, missing, null and wrong type all fail. An optional text may be null, but a
// value of the wrong type still fails instead of counting as absent: a message given as an object
// rejects the whole reply.
INSTANTIATE_TEST_SUITE_P(TextFields, RecordDecodingTest, ::testing::Values(
    DecodeCase{"RequiredTextMissingFails", filteredText, filtered(product("title", kMissing)), "fails"},
    DecodeCase{"RequiredTextNullFails", filteredText, filtered(product("group", nullptr)), "fails"},
    DecodeCase{"RequiredTextAsNumberFails", filteredText, filtered(product("image", 5)), "fails"},
    DecodeCase{"OptionalTextNull", filteredText, filteredWith("message", nullptr), "status=200 message=- errors=- [id=12 T]"},
    DecodeCase{"OptionalTextGiven", filteredText, filteredWith("errors", "yok"), "status=200 message=- errors=yok [id=12 T]"},
    DecodeCase{"OptionalTextAsObjectFails", filteredText, filteredWith("message", Json{{"type", "success"}, {"text", ""}}), "fails"},
    DecodeCase{"OptionalTextAsBooleanFails", productText, Json{{"data", Json::array({Json{{"title", false}}})}}, "fails"},
    DecodeCase{"UnknownKeysIgnored", filteredText, filteredWith("extra", Json{{"x", 1}}), "status=200 message=- errors=- [id=12 T]"}),
    caseName<DecodeCase>);

// One bad element rejects the whole record: a pgroups entry with id 51.5 fails the Filter,
// although 51.0 reads as 51. Whether null is accepted depends on the record, as "data": null is an
// absent list for Product but a failure for MaizeProducts.
INSTANTIATE_TEST_SUITE_P(Records, RecordDecodingTest, ::testing::Values(
    DecodeCase{"FilterEmptyObject", filterText, Json::object(), "status=- message=- data=-"},
    DecodeCase{"FilterEmptyData", filterText, Json{{"data", Json::object()}}, "status=- message=- plants=- illness=- pgroups=-"},
    DecodeCase{"FilterMessageAsTextFails", filterText, Json{{"message", "ok"}}, "fails"},
    DecodeCase{"FilterOptionWithFractionalIdFails", filterText, Json{{"data", {{"pgroups", Json::array({Json{{"id", 51.5}}})}}}}, "fails"},
    DecodeCase{"FilterOptionIntegralDouble", filterText, Json{{"data", {{"pgroups", Json::array({Json{{"name", "Fungisit"}, {"id", 51.0}}})}}}}, "status=- message=- plants=- illness=- pgroups=1 pgroup0.id=51"},
    DecodeCase{"FilterListAsObjectFails", filterText, Json{{"data", {{"plants", Json::object()}}}}, "fails"},
    DecodeCase{"ProductDataNull", productText, Json{{"data", nullptr}}, "status=- data=-"},
    DecodeCase{"ProductAllOptional", productText, Json{{"status", 200}, {"data", Json::array({Json::object()})}}, "status=200 [id=- title=-]"},
    DecodeCase{"ProductElementNotObjectFails", productText, Json{{"data", Json::array({"x"})}}, "fails"},
    DecodeCase{"NotAnObjectFails", productText, Json::array(), "fails"},
    DecodeCase{"MaizeIdRequired", maizeText, Json{{"data", Json::array({Json{{"title", "TLV"}, {"group", "G"}, {"image", "i"}}})}, {"status", 200}}, "fails"},
    DecodeCase{"MaizeIdIntegralDouble", maizeText, Json{{"data", Json::array({Json{{"id", 2101.0}, {"title", "TLV"}, {"group", "G"}, {"image", "i"}}})}, {"status", 200}, {"message", nullptr}}, "status=200 [id=2101 TLV]"},
    DecodeCase{"MaizeDataNullFails", maizeText, Json{{"data", nullptr}, {"status", 200}}, "fails"},
    DecodeCase{"SprayEmptyList", sprayText, Json::array(), "0 programmes"},
    DecodeCase{"SprayElement", sprayText, Json::array({Json{{"title", "Buğday"}, {"image", "/i.png"}, {"link", "/p"}, {"id", 3}}}), "1 programmes [Buğday /p]"},
    DecodeCase{"SprayMissingLinkFails", sprayText, Json::array({Json{{"title", "Buğday"}, {"image", "/i.png"}}}), "fails"},
    DecodeCase{"SprayNumericTitleFails", sprayText, Json::array({Json{{"title", 1}, {"image", "/i.png"}, {"link", "/p"}}}), "fails"},
    DecodeCase{"SprayObjectInsteadOfListFails", sprayText, Json{{"title", "Buğday"}, {"image", "/i.png"}, {"link", "/p"}}, "fails"}),
    caseName<DecodeCase>);
// clang-format on

}  // namespace
}  // namespace vlm::testing
