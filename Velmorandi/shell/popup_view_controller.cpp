/*
 * Shows one announcement as a card built from the members of dictPopup, which must be set before
 * the view loads. loadView creates the views with no content; viewDidLoad raises the loading
 * overlay, fills the product box, the banner and the texts, and lays the card out last. The two
 * height constraints carry the result of the fill methods to layoutCard: zero means that part is
 * absent. The overlay is finished when the web view reports that its text has loaded. The text
 * helpers at the top work on UTF-8 bytes so that a product name is cut between whole characters.
 */
#include "Velmorandi/shell/popup_view_controller.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/product_name.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/json/dictionary.h"
#include "platform/media/image_loader.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/weak_action.h"

namespace vlm::shell {
namespace {

using namespace std::chrono_literals;

// The 16 and 32 subtracted from the screen width below follow from these: twice the card margin,
// and twice the card margin plus the product padding. Change them together.
constexpr double kCardMargin = 8;
constexpr double kCardTop = 40;
constexpr double kCloseRowHeight = 44;
constexpr double kTitleHeight = 44;
constexpr double kProductPadding = 8;

// The offset is the byte position in the source text, so a caller can cut the string there without
// encoding anything again.
struct CodePoint {
    std::size_t offset;
    char32_t value;
};

// Decodes UTF-8; a byte that does not start a valid sequence counts as one code point.
std::vector<CodePoint> codePoints(const std::string& text) {
    std::vector<CodePoint> points;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length: 110 means two bytes, 1110 three, 11110
        // four. For example 0xC2 >> 5 is 6, so two bytes. A stray continuation byte falls through
        // to 1.
        std::size_t length = lead < 0x80         ? 1
                             : lead >> 5 == 0x6  ? 2
                             : lead >> 4 == 0xE  ? 3
                             : lead >> 3 == 0x1E ? 4
                                                 : 1;
        // A sequence cut off by the end of the text is read as single bytes, which keeps the loop
        // below from indexing past the end.
        if (i + length > text.size()) {
            length = 1;
        }
        // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For the bytes C2 AE this gives 2, and the loop then makes (2 << 6) | 0x2E
        // = 0xAE, the sign "®".
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // A byte without the leading bits 10 breaks the sequence. The first byte then stands
            // alone with its raw value, and decoding resumes at the byte right after it, so no
            // input byte is skipped.
            if ((next & 0xC0) != 0x80) {
                length = 1;
                value = lead;
                break;
            }
            value = (value << 6) | (next & 0x3F);
        }
        points.push_back({i, value});
        i += length;
    }
    return points;
}

// Code points that extend the character before them: combining marks, variation
// selectors, the joiner, emoji modifiers and tags.
bool extendsPrevious(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

// A flag is written as two of these in a row, so one must not be removed without the other.
bool isRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

std::string textMember(const json::Json& object, const char* key) {
    return json::dict::string(json::dict::find(object, key)).value_or("");
}

}  // namespace

std::string droppingLastCharacter(const std::string& text) {
    const auto points = codePoints(text);
    if (points.empty()) {
        return text;
    }
    std::size_t start = points.size() - 1;
    // Walks back from the last code point to the start of its character. With "a", "e" and U+0301,
    // start goes from 2 to 1 and the result is "a". In a joined emoji, the part after U+200D steps
    // back to the joiner, which itself extends the part before it.
    while (start > 0 &&
           (extendsPrevious(points[start].value) || points[start - 1].value == 0x200D)) {
        --start;
    }
    // Text that ends in a single flag loses both of its indicators: "a" plus a flag becomes "a".
    if (start > 0 && isRegionalIndicator(points[start].value) &&
        isRegionalIndicator(points[start - 1].value)) {
        --start;
    }
    return text.substr(0, points[start].offset);
}

std::string cleanedProductName(const std::string& pestName) {
    // Cleaning has to come first: "X<sup>&reg;</sup>" becomes "X®" and then "X". Dropping a
    // character from the raw text would take just the final ">" and leave a broken tag.
    return droppingLastCharacter(widgets::cleanProductName(pestName));
}

std::string popupContentHtml(const std::string& content) {
    // The content goes in as markup, without escaping, so tags in the announcement format the
    // text.
    return "<span style=\"font-family: AvenirNext-Medium; font-size: 16\">" + content + "</span>";
}

void PopupViewController::loadView() {
    ui::ViewController::loadView();
    view()->setBackgroundColor(widgets::dimmingColor());
    buildCard();
}

void PopupViewController::buildCard() {
    const double width = ui::Screen::main().bounds().width;
    // The height is a placeholder; layoutCard sets the real frame once the banner and product
    // heights are known.
    viewCard = ui::View::make({kCardMargin, kCardTop, width - 2 * kCardMargin, 0});
    viewCard->setName("viewCard");
    viewCard->setBackgroundColor(ui::Color::whiteColor());
    viewCard->layer().cornerRadius = 8;
    viewCard->layer().masksToBounds = true;
    viewCard->layerDidChange();
    view()->addSubview(viewCard);

    btnClose = widgets::makeTitleButton("btnClose", {viewCard->bounds().width - 84, 4, 80, 36},
                                        "Kapat", widgets::vlm_ceruleanColor());
    btnClose->addAction(ui::weakAction(this, &PopupViewController::closePopup));

    imgProduce = ui::ImageView::make();
    imgProduce->setName("imgProduce");
    imgProduce->setContentMode(ui::ImageView::ContentMode::AspectFill);
    imgProduce->setClipsToBounds(true);
    // This constraint is kept as a member because fillBanner writes its constant and layoutCard
    // reads it back; the product box below uses the same scheme.
    constraintImageBannerHeight =
        imgProduce->addConstraint(ui::LayoutConstraint::Attribute::Height, 0);

    lblTitle = ui::Label::make();
    lblTitle->setName("lblTitle");
    lblTitle->setFont(widgets::mediumFont(18));
    lblTitle->setTextColor(widgets::vlm_blackColor());
    lblTitle->setNumberOfLines(2);

    webViewContent = ui::WebView::make();
    webViewContent->setName("webViewContent");
    // The card shows the server's text as a document: its page script never runs.
    webViewContent->setJavaScriptEnabled(false);

    viewProduct = ui::View::make();
    viewProduct->setName("viewProduct");
    viewProduct->setClipsToBounds(true);
    constraintViewProductHeight =
        viewProduct->addConstraint(ui::LayoutConstraint::Attribute::Height, 0);
    imgProduct = ui::ImageView::make();
    imgProduct->setName("imgProduct");
    imgProduct->setContentMode(ui::ImageView::ContentMode::AspectFit);
    lblProductName = ui::Label::make();
    lblProductName->setName("lblProductName");
    lblProductName->setFont(widgets::mediumFont(16));
    lblProductName->setTextColor(widgets::vlm_blackColor());
    lblProductName->setNumberOfLines(2);
    viewProduct->addSubview(imgProduct);
    viewProduct->addSubview(lblProductName);

    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{imgProduce, btnClose, lblTitle,
                                                                   webViewContent, viewProduct}) {
        viewCard->addSubview(part);
    }
}

void PopupViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    loading_ = widgets::RequestProgress::show(view());
    // The delegate is set before the text is loaded, so that the finish callback which ends the
    // overlay cannot be missed.
    webViewContent->setNavigationDelegate(ui::sharedOwner(this));
    fillProductBox();
    fillBanner();
    lblTitle->setText(textMember(dictPopup, "header"));
    webViewContent->loadHTMLString(popupContentHtml(textMember(dictPopup, "content")));
    webViewContent->setScrollBounces(false);
    viewProduct->layer().borderColor = widgets::hairlineColor();
    viewProduct->layer().borderWidth = 1;
    viewProduct->layerDidChange();
    // This must follow fillProductBox and fillBanner; run earlier, it would read the initial zero
    // heights and leave both parts invisible.
    layoutCard();
}

// A null (or absent) pest_id means the announcement names no product.
void PopupViewController::fillProductBox() {
    const json::Json* pestId = json::dict::find(dictPopup, "pest_id");
    if (pestId == nullptr || pestId->is_null()) {
        constraintViewProductHeight->setConstant(0);
        return;
    }
    // A quarter of the width inside the margins: a screen 320 wide gives 288 * 0.25 = 72.
    constraintViewProductHeight->setConstant((ui::Screen::main().bounds().width - 32) * 0.25);
    const std::string picture = textMember(dictPopup, "pest_file_path");
    auto& loader = media::ImageLoader::shared();
    loader.cancelPrefetching();
    loader.prefetch({picture});
    loader.loadImage(picture, imgProduct);
    const std::string name = textMember(dictPopup, "pest_name");
    lblProductName->setText(name.empty() ? name : cleanedProductName(name));
}

void PopupViewController::fillBanner() {
    const std::string banner = textMember(dictPopup, "file_path");
    // An empty or missing path collapses the banner, and the title and text move up by its height.
    if (banner.empty()) {
        constraintImageBannerHeight->setConstant(0);
        return;
    }
    // Half of the card's width: a screen 320 wide gives 304 * 0.5 = 152.
    constraintImageBannerHeight->setConstant((ui::Screen::main().bounds().width - 16) * 0.5);
    auto& loader = media::ImageLoader::shared();
    loader.cancelPrefetching();
    loader.prefetch({banner});
    loader.loadImage(banner, imgProduce);
}

// The card fills the screen below the status bar: banner, close button over it, title,
// the text, and the product box at the bottom; the text takes what is left.
void PopupViewController::layoutCard() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double cardWidth = screen.width - 2 * kCardMargin;
    const double cardHeight = screen.height - 2 * kCardTop;
    viewCard->setFrame({kCardMargin, kCardTop, cardWidth, cardHeight});

    const double bannerHeight = constraintImageBannerHeight->constant();
    const double productHeight = constraintViewProductHeight->constant();
    imgProduce->setFrame({0, kCloseRowHeight, cardWidth, bannerHeight});
    btnClose->setFrame({cardWidth - 84, 4, 80, 36});
    // On a 320 by 568 screen with banner and product, the card is 304 by 488. The title starts at
    // 44 + 152 = 196 and the text at 240; the product box starts at 488 - 72 - 8 = 408, so the
    // text is 408 - 240 - 8 = 160 high.
    double y = kCloseRowHeight + bannerHeight;
    lblTitle->setFrame({12, y, cardWidth - 24, kTitleHeight});
    y += kTitleHeight;
    // Without a product the bottom padding goes as well: the box has no height and sits on the
    // card's lower edge, and the text reaches down to 8 above it.
    const double productTop =
        cardHeight - productHeight - (productHeight > 0 ? kProductPadding : 0);
    webViewContent->setFrame({kProductPadding, y, cardWidth - 2 * kProductPadding,
                              std::max(0.0, productTop - y - kProductPadding)});
    viewProduct->setFrame(
        {kProductPadding, productTop, cardWidth - 2 * kProductPadding, productHeight});
    // The picture is a square inside the box: a height of 72 gives a side of 56. A collapsed box
    // would give -16, hence the clamping to zero.
    const double side = productHeight - 2 * kProductPadding;
    imgProduct->setFrame(
        {kProductPadding, kProductPadding, std::max(0.0, side), std::max(0.0, side)});
    // The name starts after the square: at a box height of 72 it starts at 80 and is 304 - 24 - 72
    // - 8 = 200 wide, ending 8 short of the box's right edge at 288.
    lblProductName->setFrame(
        {productHeight + kProductPadding, 0,
         std::max(0.0, cardWidth - 3 * kProductPadding - productHeight - kProductPadding),
         productHeight});
}

void PopupViewController::closePopup() {
    dismissViewController(true);
}

void PopupViewController::webViewDidFinishNavigation(ui::WebView&) {
    // The overlay covers the card from viewDidLoad until this call, so the half-filled web view is
    // not seen.
    loading_.finish(500ms);
}

}  // namespace vlm::shell
