/*
 * Tests the parts of the crop detail separately, without launching the app: the layout that snaps
 * card lists, the look of a period on the timeline, the pest card with its product logos, the
 * address built from a card's path, and the product card. Expected values are mostly exact points
 * worked out from a 375 pt wide screen. The layout tests use a small data source and delegate in
 * place of the real screen, while the look and address tests call plain functions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Velmorandi/farm/pests_collection_view_cell.h"
#include "Velmorandi/farm/product_detail_flow_layout.h"
#include "Velmorandi/farm/product_detail_reply.h"
#include "Velmorandi/farm/product_view_controller.h"
#include "Velmorandi/widgets/palette.h"
#include "platform/foundation/bundle.h"
#include "tests/support/case_name.h"
#include "tests/support/platform_test.h"

namespace vlm::farm {
namespace {

using json::Json;
using testing::CaseName;
using testing::PrintTo;

// Card lists as the crop detail lays them out: one card per section, each the list's
// width less 32 pt, 16 pt side insets.
class CardList : public ui::CollectionViewDataSource, public ui::CollectionViewDelegateFlowLayout {
  public:
    // One section per card; with three there is a first, a middle and a last one to snap to.
    int cards = 3;

    int numberOfSections(ui::CollectionView&) override { return cards; }
    int numberOfItems(ui::CollectionView&, int) override { return 1; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                        ui::IndexPath indexPath) override {
        // The identifier has to match the one registered in the fixture's SetUp.
        return collection.dequeueReusableCell("Card", indexPath);
    }
    std::optional<ui::Size> sizeForItem(ui::CollectionView& collection,
                                        ui::CollectionViewFlowLayout&, ui::IndexPath) override {
        // In the fixture's 375 by 130 list this gives cards of 343 by 98.
        return ui::Size{collection.bounds().width - 32, collection.bounds().height - 32};
    }
    std::optional<ui::EdgeInsets> insetForSection(ui::CollectionView&,
                                                  ui::CollectionViewFlowLayout&, int) override {
        // Left 16, card 343 and right 16 add up to 375, so a section is exactly as wide as the
        // list and card k starts at 16 + 375k.
        return ui::EdgeInsets{8, 16, 16, 16};
    }
};

// The name becomes part of the test's name; proposed is where the scroll would come to rest,
// target where the layout should move it.
struct SnapCase {
    std::string name;
    double proposed;
    double target;
};

class ProductDetailFlowLayoutTest : public testing::PlatformTest,
                                    public ::testing::WithParamInterface<SnapCase> {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        list = std::make_shared<CardList>();
        layout = std::make_shared<ProductDetailFlowLayout>();
        collection = ui::CollectionView::make({0, 0, 375, 130}, layout);
        // Registered before reloadData, so the identifier is known by the time the data source
        // dequeues a cell.
        collection->registerCell(
            "Card", [](const std::string& id) { return ui::CollectionViewCell::make(id); });
        collection->setDataSource(list);
        collection->setDelegate(list);
        collection->reloadData();
    }

    std::shared_ptr<CardList> list;
    std::shared_ptr<ProductDetailFlowLayout> layout;
    std::shared_ptr<ui::CollectionView> collection;
};

// Cards of 343 pt with their left edges at 16, 391 and 766; the content is 1125 pt wide.
TEST_P(ProductDetailFlowLayoutTest, ProposedOffsetBringsNearestCardTo16PtFromTheLeftEdge) {
    // The table of offsets relies on this geometry, so the test stops here if the second card is
    // somewhere else.
    ASSERT_EQ(collection->layoutAttributesForItem({1, 0})->frame.x, 391);
    // The second argument is the same in all rows, so just the proposed offset varies. The 7 is
    // there to show that y passes through.
    const ui::Point target = layout->targetContentOffset({GetParam().proposed, 7}, {900, 0});
    EXPECT_DOUBLE_EQ(target.x, GetParam().target);
    EXPECT_EQ(target.y, 7) << "the vertical offset stands";
}

// The nearest card is the one whose left edge is closest to the proposed offset plus 16. At 187
// that point is 203, which is 187 from the edge at 16 and 188 from the edge at 391, so the first
// card wins and the target is 0. At 187.5 the distances are equal and the first card is kept; at
// 188 the second wins, and 391 - 16 gives 375. An offset of 2000 lies beyond the 1125 pt of
// content, where there is no card to snap to, so it is left alone.
INSTANTIATE_TEST_SUITE_P(Offsets, ProductDetailFlowLayoutTest,
                         ::testing::Values(SnapCase{"AtRest", 0, 0},
                                           SnapCase{"SlightlyPastFirstCard", 100, 0},
                                           SnapCase{"JustBeforeHalfway", 187, 0},
                                           SnapCase{"TieKeepsTheFirstCard", 187.5, 0},
                                           SnapCase{"JustPastHalfway", 188, 375},
                                           SnapCase{"PastTheMiddle", 300, 375},
                                           SnapCase{"BeforeTheSecondCard", 380, 375},
                                           SnapCase{"NearTheLastCard", 700, 750},
                                           SnapCase{"PastTheContentStands", 2000, 2000}),
                         CaseName{});

TEST(ProductDetailFlowLayoutAwakeTest, SetsCardListDefaults) {
    ProductDetailFlowLayout layout;
    // Called by hand, since the layout is built in code here and no nib wakes it.
    layout.awakeFromNib();
    EXPECT_EQ(layout.itemSize(), (ui::Size{75, 75}));
    EXPECT_EQ(layout.minimumLineSpacing(), 16);
    EXPECT_EQ(layout.minimumInteritemSpacing(), 16);
    EXPECT_EQ(layout.scrollDirection(), ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    EXPECT_EQ(layout.sectionInset().left, 16);
    EXPECT_EQ(layout.sectionInset().bottom, 16);
}

// id is compared with the current period, while index and count give the place on the timeline.
// leftClear and rightClear say which connecting line is hidden; leafTitle marks the current
// period.
struct LookCase {
    std::string name;
    long long id;
    std::size_t index;
    std::size_t count;
    double side;
    double radius;
    double border;
    bool leftClear;
    bool rightClear;
    bool leafTitle;
};

class PeriodLookTest : public ::testing::TestWithParam<LookCase> {};

// A 375 pt wide screen with period 5 current: items 123.5 pt square.
TEST_P(PeriodLookTest, PeriodIsDrawnByItsPlaceAgainstTheCurrentPeriod) {
    const auto& tested = GetParam();
    EXPECT_DOUBLE_EQ(periodItemSide(375), 123.5);
    const PeriodLook look = periodLook(tested.id, 5, 375, tested.index, tested.count);
    EXPECT_DOUBLE_EQ(look.pictureSide, tested.side);
    // The radius is half the picture's side in all rows, 50.5 / 2 = 25.25 and 60.5 / 2 = 30.25,
    // which makes the picture a circle.
    EXPECT_DOUBLE_EQ(look.cornerRadius, tested.radius);
    EXPECT_EQ(look.pictureBorderWidth, tested.border);
    // Comparing two booleans checks both directions: the line is clear where the row says so and
    // visible where it does not.
    EXPECT_EQ(look.leftLineColor == ui::Color::clear(), tested.leftClear);
    EXPECT_EQ(look.rightLineColor == ui::Color::clear(), tested.rightClear);
    EXPECT_EQ(look.titleColor == widgets::vlm_leafColor(), tested.leafTitle);
    EXPECT_EQ(look.pictureBorderColor == widgets::vlm_leafColor(), tested.leafTitle);
    if (tested.id < 5) {
        EXPECT_EQ(look.leftLineHeight + look.rightLineHeight, 4) << "earlier: both lines 2 pt";
    }
    if (tested.id > 5) {
        EXPECT_EQ(look.leftLineHeight + look.rightLineHeight, 2) << "later: both lines 1 pt";
    }
}

// Index 0 hides the left line and index 3 of 4 the right one, as there is no neighbour to connect
// to. A single period is first and last at once, yet it loses just its left line. The current
// period is told apart by a larger picture and a 3 pt border.
INSTANTIATE_TEST_SUITE_P(
    Timeline, PeriodLookTest,
    ::testing::Values(LookCase{"FirstEarlier", 3, 0, 4, 50.5, 25.25, 1, true, false, false},
                      LookCase{"Earlier", 4, 1, 4, 50.5, 25.25, 1, false, false, false},
                      LookCase{"Current", 5, 2, 4, 60.5, 30.25, 3, false, false, true},
                      LookCase{"LastLater", 6, 3, 4, 50.5, 25.25, 1, false, true, false},
                      LookCase{"OnlyPeriodLosesLeftLineOnly", 5, 0, 1, 60.5, 30.25, 3, true, false,
                               true}),
    CaseName{});

TEST(PeriodLookCurrentTest, CurrentLineIsLeafOnTheLeftAndThinWhiteOnTheRight) {
    // Index 1 of 3 keeps both neighbours, so neither end rule hides a line. The two heights differ
    // here, which the sums in the table test do not cover for the current period.
    const PeriodLook look = periodLook(5, 5, 375, 1, 3);
    EXPECT_EQ(look.leftLineColor, widgets::vlm_leafColor());
    EXPECT_EQ(look.leftLineHeight, 2);
    EXPECT_EQ(look.rightLineColor, ui::Color::whiteColor());
    EXPECT_EQ(look.rightLineHeight, 1);
}

// Ids count up from 1200, so the tag on a logo tells which product it stands for and in what
// order.
Json productsOf(int count) {
    Json products = Json::array();
    for (int k = 0; k < count; ++k)
        products.push_back({{"id", 1200 + k}, {"image", ""}});
    return products;
}

class PestsCollectionViewCellTest : public testing::PlatformTest {
  protected:
    std::shared_ptr<PestsCollectionViewCell> card() {
        auto cell = PestsCollectionViewCell::make(PestsCollectionViewCell::kReuseIdentifier);
        // The frame is set before a test calls fill, because the logos are sized from the card's
        // height.
        cell->setFrame({0, 0, 308, 98});
        return cell;
    }

    // Writes the logos as "tag@x,y:widthxheight", separated by spaces, so one comparison covers
    // order, place and size. Fractions are cut off.
    static std::string logosAsText(const PestsCollectionViewCell& cell) {
        std::string text;
        for (const auto& logo : cell.productLogos()) {
            const ui::Rect frame = logo->frame();
            text += (text.empty() ? "" : " ") + std::to_string(logo->tag()) + "@" +
                    std::to_string(static_cast<int>(frame.x)) + "," +
                    std::to_string(static_cast<int>(frame.y)) + ":" +
                    std::to_string(static_cast<int>(frame.width)) + "x" +
                    std::to_string(static_cast<int>(frame.height));
        }
        return text;
    }
};

TEST_F(PestsCollectionViewCellTest, ProductLogosFollowOneAnotherInsideTheSurface) {
    auto cell = card();
    // With three products the logos start at 8, then 8 + 60 + 8 = 76, then 76 + 68 = 144. Their
    // height is the 70-point surface less 8 above and below, 54.
    cell->fill({{"name", "Sarı Pas"}, {"image", nullptr}, {"aps", productsOf(3)}});
    EXPECT_EQ(cell->lblTitle->text(), "Sarı Pas");
    // A 98-point card keeps 28 for the name: the logos stand 8 inside a 70-point surface.
    EXPECT_EQ(logosAsText(*cell), "1200@8,8:60x54 1201@76,8:60x54 1202@144,8:60x54");
    // The frames above are relative to the superview, so they mean what the text says only if that
    // is viewPest.
    for (const auto& logo : cell->productLogos())
        EXPECT_EQ(logo->superview(), cell->viewPest);
}

TEST_F(PestsCollectionViewCellTest, RefillingReplacesTheEarlierLogos) {
    auto cell = card();
    // The second fill has fewer products than the first, so a logo left over from the first would
    // raise the count above 2.
    cell->fill({{"name", "Süne"}, {"image", nullptr}, {"aps", productsOf(4)}});
    cell->prepareForReuse();
    cell->fill({{"name", "Trips"}, {"image", nullptr}, {"aps", productsOf(2)}});
    EXPECT_EQ(cell->productLogos().size(), 2u);
    // The views are counted as well as the list, because a logo dropped from the list could still
    // be on the surface.
    EXPECT_EQ(cell->viewPest->subviews().size(), 2u);

    // No prepareForReuse comes before this fill, so fill has to clear the old logos itself. A
    // missing "aps" counts as no products.
    cell->fill({{"name", "Kanyaş"}, {"image", nullptr}});
    EXPECT_TRUE(cell->productLogos().empty()) << "an entry without products shows no logo";
    EXPECT_TRUE(cell->viewPest->subviews().empty());
    EXPECT_EQ(cell->viewPest->layer().cornerRadius, 0) << "no picture, no rounding";
}

class CardDocumentAddressTest : public testing::PlatformTest {};

TEST_F(CardDocumentAddressTest, PathCannotLeaveTheMakersSite) {
    // Appended to or resolved against the site, each of these could name another host: "//" starts
    // a new host, a path without a leading slash runs on from the host name, and "@" turns what
    // precedes it into user information.
    for (const char* path : {"//elsewhere.example/x", "relative/page", "@elsewhere.example"}) {
        EXPECT_FALSE(cardDocumentAddress({{"path", path}})) << path;
    }
    EXPECT_FALSE(cardDocumentAddress({{"path", nullptr}}));
    const std::string site = foundation::Bundle::main().infoValue(foundation::kMakerSiteKey);
    EXPECT_EQ(cardDocumentAddress({{"path", "/\\elsewhere.example"}}),
              site + "/%5Celsewhere.example")
        << "a backslash is encoded, so the address stays on the site";
    // The slash stays a separator, while "?" and "#" are encoded so that a path cannot start a
    // query or a fragment. "ç" becomes its two UTF-8 bytes, C3 and A7, and the lone "%" becomes
    // "%25".
    EXPECT_EQ(percentEncodedPath("/a b/ç?x=1#y%"), "/a%20b/%C3%A7%3Fx=1%23y%25");
}

class ProductViewControllerTest : public testing::PlatformTest {};

TEST_F(ProductViewControllerTest, CardShowsCleanedNameLogoAndGreyFrame) {
    auto card = std::make_shared<ProductViewController>();
    // Tags are dropped but the text inside them stays, and the entity is decoded: "&reg;" gives
    // "®". The dictionary is set before view() is called, because the label is read straight after
    // it.
    card->dictProduct = {{"name", "Talvicor<sup>&reg;</sup> 250 <sup>EC</sup>"}, {"image", ""}};
    card->view();
    EXPECT_EQ(card->labelName->text(), "Talvicor® 250 EC");
    EXPECT_EQ(card->viewProduct->layer().borderWidth, 1);
    EXPECT_EQ(card->viewProduct->layer().borderColor, ui::Color::rgb255(235, 235, 235));
}

}  // namespace
}  // namespace vlm::farm
