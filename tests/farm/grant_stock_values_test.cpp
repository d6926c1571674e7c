/*
 * Checks the functions that turn grant and stock records into ids, outcomes and display texts,
 * with JSON values passed in directly and no screen or server involved. The grant half follows a
 * search, from the check of the chosen titles and the lookup of ids to the reading of the reply.
 * The stock half builds up from single prices and dates to the rows that combine them, so a wrong
 * price or date text also fails the row test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Velmorandi/farm/grant_values.h"
#include "Velmorandi/farm/stock_values.h"

namespace vlm::farm {
namespace {

// A title equal to its prompt counts as not chosen. With both missing the crop message wins, and
// nullopt means that the search may go out.
TEST(GrantValuesTest, SearchChecksTheCropFirstThenTheCounty) {
    EXPECT_EQ(grantSearchCheck(kCropPrompt, kCountyPrompt), kNoCropMessage);
    EXPECT_EQ(grantSearchCheck(kCropPrompt, "Karatay"), kNoCropMessage);
    EXPECT_EQ(grantSearchCheck("Buğday", kCountyPrompt), kNoCountyMessage);
    EXPECT_EQ(grantSearchCheck("Buğday", "Karatay"), std::nullopt);
}

// Ids come back as text whether the record holds a number or a string, so 1 gives "1" and "7"
// stays "7". A null id gives nullopt, the same as an unknown name or a value that is not an array.
TEST(GrantValuesTest, FindFunctionsTakeTheFirstEntryOfTheName) {
    const json::Json entries = json::Json::array({{{"id", 1}, {"name", "Merkez"}},
                                                  {{"id", 2}, {"name", "Merkez"}},
                                                  {{"id", nullptr}, {"name", "Boş"}},
                                                  {{"id", "7"}, {"name", "Metin"}}});
    EXPECT_EQ(firstIdForName(entries, "Merkez"), "1");
    EXPECT_EQ(firstIdForName(entries, "Metin"), "7");
    EXPECT_EQ(firstIdForName(entries, "Boş"), std::nullopt);
    EXPECT_EQ(firstIdForName(entries, "Yok"), std::nullopt);
    EXPECT_EQ(firstIdForName(json::Json::object(), "Merkez"), std::nullopt);
}

TEST(GrantValuesTest, RepliesToTheSearch) {
    using Kind = GrantSearchOutcome::Kind;
    // One reply with the outcome expected of it; the reply is printed when a check fails, which
    // tells the cases apart.
    struct Case {
        json::Json reply;
        Kind kind;
        std::string message;
        std::size_t grants;
    };
    const json::Json two =
        json::Json::array({{{"GrantSupportName", "A"}}, {{"GrantSupportName", "B"}}});
    // Null data means refused, and the message is the first text in errors as written: "Ürün yok."
    // for produce, though city would come first by alphabet. Errors that are null, empty, missing,
    // a plain string or a number inside give the general message. With data present, null or
    // missing grants mean Hidden, while an array means Shown even when empty.
    const std::vector<Case> cases = {
        {{{"data", nullptr}, {"errors", {{"produce", "Ürün yok."}, {"city", "İl yok."}}}},
         Kind::Refused,
         "Ürün yok.",
         0},
        {{{"data", nullptr}, {"errors", nullptr}}, Kind::Refused, kGrantSearchFailedMessage, 0},
        {{{"data", nullptr}, {"errors", json::Json::object()}},
         Kind::Refused,
         kGrantSearchFailedMessage,
         0},
        {{{"data", nullptr}, {"errors", "metin"}}, Kind::Refused, kGrantSearchFailedMessage, 0},
        {{{"data", nullptr}}, Kind::Refused, kGrantSearchFailedMessage, 0},
        {{{"data", nullptr}, {"errors", {{"x", 5}}}}, Kind::Refused, kGrantSearchFailedMessage, 0},
        {{{"data", {{"grants", nullptr}}}}, Kind::Hidden, "", 0},
        {{{"data", json::Json::object()}}, Kind::Hidden, "", 0},
        {{{"data", {{"grants", json::Json::array()}}}}, Kind::Shown, "", 0},
        {{{"data", {{"grants", two}}}}, Kind::Shown, "", 2}};
    for (const auto& tested : cases) {
        const auto outcome = grantSearchOutcome(tested.reply);
        EXPECT_EQ(outcome.kind, tested.kind) << tested.reply.dump();
        EXPECT_EQ(outcome.message, tested.message) << tested.reply.dump();
        EXPECT_EQ(outcome.grants.size(), tested.grants) << tested.reply.dump();
    }
}

TEST(GrantValuesTest, CardAndDetailTexts) {
    const json::Json grant = {{"GrantSupportName", "Hibe"},
                              {"TypeName", "Nakit"},
                              {"EndDateStr", "31.01.2027"},
                              {"FileList", nullptr}};
    EXPECT_EQ(grantTypeText(grant), "Destek Tipi: Nakit");
    // The card's date has two spaces at both ends, the detail's has none.
    EXPECT_EQ(grantCardDateText(grant), "  Son Başvuru Tarihi: 31.01.2027  ");
    EXPECT_EQ(grantDetailDateText(grant), "Son Başvuru Tarihi: 31.01.2027");
    // A null FileList and a missing one both read as no documents, so callers need not tell them
    // apart.
    EXPECT_TRUE(grantDocuments(grant).empty());
    EXPECT_TRUE(grantDocuments(json::Json::object()).empty());
}

TEST(StockValuesTest, PricesThroughSinglePrecision) {
    // Prices may also arrive as strings, and null counts as zero.
    const std::vector<std::pair<json::Json, std::string>> cases = {
        // Single precision: 0.045f lies above 0.045, 0.055f below 0.055 (as doubles they would
        // give 0.04 and 0.06).
        {0.045, "0.05 TL"},   {0.055, "0.05 TL"},   {12.5, "12.50 TL"},       {0, "0.00 TL"},
        {"3.456", "3.46 TL"}, {nullptr, "0.00 TL"}, {1234.5678, "1234.57 TL"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(priceText(&value), text) << value.dump();
    // A null pointer, standing for a field that is absent, reads the same as a JSON null.
    EXPECT_EQ(priceText(nullptr), "0.00 TL");
}

// The tests run in Europe/Istanbul (ctest's environment): the day written is the day shown.
TEST(StockValuesTest, DatesKeepTheirCalendarDay) {
    // The times sit at the edges of the day on purpose: a shift to an earlier zone would turn
    // midnight into 06.03.2019, and a later one would push 23:59:59 into 2020. Text in another
    // form, such as "07.03.2019", is returned unchanged.
    EXPECT_EQ(detailDateText("2019-03-07 14:05:00"), "07.03.2019");
    EXPECT_EQ(detailDateText("2019-03-07 00:00:00"), "07.03.2019");
    EXPECT_EQ(detailDateText("2019-12-31 23:59:59"), "31.12.2019");
    EXPECT_EQ(detailDateText("07.03.2019"), "07.03.2019");
    EXPECT_EQ(detailDateText(""), "");
}

TEST(StockValuesTest, GroupListHeightsAndTitles) {
    // Fifty per row up to five rows: 4 gives 200, 5 gives 250, and 6 stays at 250.
    EXPECT_EQ(groupListHeight(4), 200);
    EXPECT_EQ(groupListHeight(5), 250);
    EXPECT_EQ(groupListHeight(6), 250);
    EXPECT_EQ(groupListHeight(1), 50);
    const json::Json categories = json::Json::array({{{"id", 1}, {"name", "Tahıllar"}}});
    // The entry for all groups comes first, so title 1 belongs to category 0.
    EXPECT_EQ(groupTitles(categories), (std::vector<std::string>{kAllGroupsTitle, "Tahıllar"}));
}

TEST(StockValuesTest, RowsOfTheListAndTheDetail) {
    const json::Json withPrice = {
        {"name", "Domates"},
        {"agridataid", 4},
        {"prices", json::Json::array({{{"min", 0.045}, {"max", 12.5}, {"CityName", "Konya"}}})}};
    // The list row reads its prices and city from the nested prices entry.
    const StockRow row = stockRow(withPrice);
    EXPECT_EQ(row.name, "Domates");
    EXPECT_EQ(row.lowest, "0.05 TL");
    EXPECT_EQ(row.highest, "12.50 TL");
    EXPECT_EQ(row.location, "Konya");
    // No prices at all show "-", which differs from a price of zero, shown as "0.00 TL" in the
    // detail below.
    const StockRow empty = stockRow({{"name", "Biber"}, {"prices", json::Json::array()}});
    EXPECT_EQ(empty.lowest, "-");
    EXPECT_EQ(empty.highest, "-");
    // The detail record is flat and uses other keys. Crop and variety are joined into the name,
    // and city and date into the location.
    const StockRow detail = stockDetailRow({{"CropName", "Domates"},
                                            {"VarietyName", "Sofralık"},
                                            {"CityName", "Konya"},
                                            {"MinPrice", 0},
                                            {"MaxPrice", 0.055},
                                            {"LastUpdatedDate", "2019-03-07 14:05:00"}});
    EXPECT_EQ(detail.name, "Domates - Sofralık");
    EXPECT_EQ(detail.lowest, "0.00 TL");
    EXPECT_EQ(detail.highest, "0.05 TL");
    EXPECT_EQ(detail.location, "Konya | 07.03.2019");
}

}  // namespace
}  // namespace vlm::farm
