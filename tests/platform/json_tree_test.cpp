/*
 * Checks how a parsed reply is read through Tree, where a lookup that finds nothing gives an
 * absent node that can be queried and indexed further. The fixture holds one sample document
 * mixing texts, numbers, a boolean, null, an array and an object, and the first tests read it
 * through typed accessors that return nothing when a value does not fit. The later tests parse
 * their own texts to show that a refused reply becomes a null tree and that a wide object keeps
 * its order.
 */
#include "platform/json/tree.h"

#include <gtest/gtest.h>

#include "tests/support/platform_test.h"

namespace vlm::json {
namespace {

class JsonTreeTest : public testing::PlatformTest {
  protected:
    // GoogleTest builds a new fixture for each test, so every test parses its own copy. The values
    // 4.0 and "42" are there for the conversion checks.
    Tree tree_ = Tree::parse(R"({
        "data": {
            "name": "Ürün",
            "count": 3,
            "ratio": 2.5,
            "whole": 4.0,
            "active": true,
            "none": null,
            "idText": "42",
            "specialities": [{"group": "A"}, {"group": "B"}],
            "documents": {"pdf": "x.pdf"}
        }
    })");
};

TEST_F(JsonTreeTest, AbsentPathsReadAsAbsentNodes) {
    auto data = tree_["data"];
    EXPECT_TRUE(data.exists());
    // The misses are, in order: an unknown key, an index past the two elements, a key into a text,
    // an index into a number, a key into an array, and a chain that goes on from an absent node.
    for (auto node : {data["missing"], data["specialities"][5], data["name"]["inner"],
                      data["count"][0], data["specialities"]["group"], data["missing"][0]["x"]}) {
        EXPECT_FALSE(node.exists());
        EXPECT_TRUE(node.isNull());
        EXPECT_EQ(node.count(), 0u);
        EXPECT_EQ(node.string(), std::nullopt);
        EXPECT_EQ(node.text(), "null");
    }
}

TEST_F(JsonTreeTest, CountsArraysAndObjectsOnly) {
    EXPECT_EQ(tree_["data"]["specialities"].count(), 2u);
    EXPECT_EQ(tree_["data"]["documents"].count(), 1u);
    // A text counts as 0 whatever its length.
    EXPECT_EQ(tree_["data"]["name"].count(), 0u);
    EXPECT_EQ(tree_["data"]["specialities"][1]["group"].string(), "B");
}

TEST_F(JsonTreeTest, TextFormWritesEachKindOfValue) {
    auto data = tree_["data"];
    EXPECT_EQ(data["name"].text(), "Ürün");
    EXPECT_EQ(data["count"].text(), "3");
    EXPECT_EQ(data["ratio"].text(), "2.5");
    EXPECT_EQ(data["whole"].text(), "4");
    EXPECT_EQ(data["active"].text(), "true");
    EXPECT_EQ(data["none"].text(), "null");
    // A member that is present but null exists, while an absent one does not. isNull() and text()
    // answer alike for both, so exists() is what tells them apart.
    EXPECT_TRUE(data["none"].exists());
    EXPECT_TRUE(data["none"].isNull());
    EXPECT_EQ(data["documents"].text(), R"({"pdf":"x.pdf"})");
}

TEST_F(JsonTreeTest, NumbersReadFromNumbersAndNumericTexts) {
    auto data = tree_["data"];
    EXPECT_EQ(data["count"].integer(), 3);
    // The fraction is dropped, so 2.5 reads as 2.
    EXPECT_EQ(data["ratio"].integer(), 2);
    EXPECT_EQ(data["idText"].integer(), 42);
    EXPECT_EQ(data["name"].integer(), std::nullopt);
    EXPECT_EQ(data["ratio"].number(), 2.5);
    EXPECT_EQ(data["missing"].number(), std::nullopt);
    EXPECT_EQ(data["active"].boolean(), true);
    // A number is not converted to a boolean, even when it is not zero.
    EXPECT_EQ(data["count"].boolean(), std::nullopt);
}

TEST_F(JsonTreeTest, TextThatIsNotJsonGivesAnAbsentTree) {
    auto tree = Tree::parse("<html></html>");
    EXPECT_TRUE(tree.isNull());
    EXPECT_FALSE(tree.root().exists());
    EXPECT_FALSE(tree["data"].exists());
    // A reply that is literally null also gives isNull(), so that check alone does not show that
    // parsing failed.
    EXPECT_TRUE(Tree::parse("null").isNull());
    EXPECT_EQ(Tree::parse("[1,2,3]").root().count(), 3u);
}

TEST_F(JsonTreeTest, ReplyOverTheLimitsGivesAnAbsentTree) {
    std::string deep =
        R"({"data":)" + std::string(100'000, '[') + std::string(100'000, ']') + R"(,"status":200})";
    EXPECT_TRUE(Tree::parse(deep).isNull());

    std::string wide = R"({"data":{)";
    // The inclusive bound writes kMaxObjectMembers + 1 members, one too many. They sit under
    // "data", so the nested object breaks the limit while the root has a single member.
    for (std::size_t i = 0; i <= kMaxObjectMembers; ++i)
        wide += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":1";
    auto tree = Tree::parse(wide + "}}");
    EXPECT_TRUE(tree.isNull());
    EXPECT_FALSE(tree["data"].exists());
}

TEST_F(JsonTreeTest, MembersOfAWideObjectAreFoundInTheReplyOrder) {
    std::string wide = "{";
    // Names count down while values count up: the first member is m<kMaxObjectMembers> with 0 and
    // the last is m1 with kMaxObjectMembers - 1. Sorting by name would therefore change which
    // member comes first.
    for (std::size_t i = 0; i < kMaxObjectMembers; ++i)
        wide += (i ? ",\"m" : "\"m") + std::to_string(kMaxObjectMembers - i) +
                "\":" + std::to_string(i);
    auto tree = Tree::parse(wide + "}");
    EXPECT_EQ(tree.root().count(), kMaxObjectMembers);
    EXPECT_EQ(tree["m1"].integer(), static_cast<long long>(kMaxObjectMembers) - 1);
    EXPECT_EQ(tree["m" + std::to_string(kMaxObjectMembers)].integer(), 0);
    EXPECT_EQ(tree.value()->begin().key(), "m" + std::to_string(kMaxObjectMembers));
}

}  // namespace
}  // namespace vlm::json
