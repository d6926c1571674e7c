/*
 * Builds the table rows of a seed product's detail: one with the title alone and one with the
 * title above a stack of content blocks. showBlockViews turns each BlockView into a picture view
 * or a text box and puts it in the stack. The stack's length at a given breadth then decides the
 * height in both sizeThatFits and layoutSubviews, which must agree. Text boxes are measured by
 * heightForWidth, which mirrors their own layoutSubviews. The make functions create the outlets,
 * and awakeFromNib, which frames them, can run only after that.
 */
#include "Velmorandi/catalogue/maize_detail_cells.h"

#include <algorithm>

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/media/image_loader.h"
#include "platform/net/http_client.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {
namespace {

// Used three times over: beside the box, beside the stack within the box, and below the stack.
constexpr double kRowInset = 8;  // the framed box inside the row
constexpr double kRowGap = 4;    // above and below the box
constexpr double kTitleHeight = 48;
constexpr double kTextPadding = 12;
constexpr double kStackSpacing = 8;
constexpr double kBoxPictureHeight = 140;
constexpr double kBoxGap = 6;
constexpr double kButtonSize = 36;

// Made once, on first use. The labels and the height measuring share this font and boxDetailFont,
// so measured and drawn text agree.
const ui::Font& boxTitleFont() {
    static const ui::Font font = widgets::mediumFont(16);
    return font;
}

const ui::Font& boxDetailFont() {
    static const ui::Font font = widgets::bodyFont(14);
    return font;
}

// Loads urlString into view, or leaves it empty when the text forms no loadable address.
void loadPicture(const std::shared_ptr<ui::ImageView>& view, const std::string& urlString) {
    view->setImage({});
    if (net::formsAddress(urlString, true) && net::isLoadableAddress(urlString))
        media::ImageLoader::shared().loadImage(urlString, view);
}

void frameThinly(ui::View& view) {
    view.layer().borderWidth = 0.4;
    view.layer().borderColor = ui::Color::lightGray();
    view.layerDidChange();
}

std::shared_ptr<ui::Label> makeLabel(const char* name, const ui::Font& font) {
    auto label = ui::Label::make();
    label->setName(name);
    label->setFont(font);
    label->setTextColor(widgets::vlm_blackColor());
    return label;
}

std::shared_ptr<ui::View> makeRowBox() {
    auto box = ui::View::make();
    box->setName("containerView");
    box->setBackgroundColor(ui::Color::whiteColor());
    return box;
}

ui::Rect rowBoxFrame(ui::Rect content, double height) {
    return {kRowInset, kRowGap, content.width - 2 * kRowInset, height};
}

// The breadth of the stack in a row of width rowWidth.
double stackBreadth(double rowWidth) {
    // Takes off the box's inset and the stack's inset within it, on both sides: 320 leaves 288. A
    // row narrower than 32 gives 0 rather than a negative breadth.
    return std::max(0.0, rowWidth - 4 * kRowInset);
}

}  // namespace

// --- MaizeDetailAfter2Img ---

std::shared_ptr<MaizeDetailAfter2Img> MaizeDetailAfter2Img::loadFromNib() {
    std::shared_ptr<MaizeDetailAfter2Img> view(new MaizeDetailAfter2Img());
    view->setName("MaizeDetailAfter2Img");
    view->setFrame({0, 0, 300, kHeight});
    view->imgView = ui::ImageView::make();
    view->imgView->setName("imgView");
    view->imgView->setContentMode(ui::ImageView::ContentMode::AspectFill);
    view->btn = ui::Button::make({0, 0, kButtonSize, kButtonSize});
    view->btn->setName("btn");
    view->btn->setTitle("⤢");
    view->btn->setTitleColor(ui::Color::whiteColor());
    view->btn->setBackgroundColor(widgets::vlm_ceruleanColor());
    view->btn->addAction(ui::weakAction(view.get(), &MaizeDetailAfter2Img::btnTapped));
    view->addSubview(view->imgView);
    view->addSubview(view->btn);
    view->layoutSubviews();
    return view;
}

void MaizeDetailAfter2Img::setImage(const std::string& urlString) {
    loadPicture(imgView, urlString);
}

void MaizeDetailAfter2Img::styleImage() {
    imgView->layer().cornerRadius = 5;
    // Without the mask the picture would show beyond the rounded corners.
    imgView->layer().masksToBounds = true;
    imgView->layerDidChange();
}

void MaizeDetailAfter2Img::styleButton() {
    // Half the height of the square button makes it a circle: 36 gives 18. The button needs its
    // frame by now.
    btn->layer().cornerRadius = btn->frame().height / 2;
    btn->layerDidChange();
}

void MaizeDetailAfter2Img::layoutSubviews() {
    // loadFromNib sets the frame before the outlets exist, and a layout may come that early.
    if (!imgView)
        return;
    const ui::Rect area = bounds();
    imgView->setFrame(area);
    // 8 from the right and bottom edges: at a width of 300 the button starts at x 256.
    btn->setFrame(
        {area.width - kButtonSize - 8, area.height - kButtonSize - 8, kButtonSize, kButtonSize});
}

// --- MaizeDetailAfter2CB ---

std::shared_ptr<MaizeDetailAfter2CB> MaizeDetailAfter2CB::loadFromNib() {
    std::shared_ptr<MaizeDetailAfter2CB> box(new MaizeDetailAfter2CB());
    box->setName("MaizeDetailAfter2CB");
    box->imgView = ui::ImageView::make();
    box->imgView->setName("imgView");
    box->imgView->setContentMode(ui::ImageView::ContentMode::AspectFill);
    // AspectFill can make the picture larger than its frame; clipping keeps it off the texts
    // below.
    box->imgView->setClipsToBounds(true);
    box->title = makeLabel("title", boxTitleFont());
    box->canolaTitle = makeLabel("canolaTitle", boxTitleFont());
    box->canolaTitle->setTextColor(widgets::vlm_leafColor());
    box->detail = makeLabel("detail", boxDetailFont());
    // 0 lets the text wrap to as many lines as it needs, as heightForWidth measures it.
    box->detail->setNumberOfLines(0);
    for (const std::shared_ptr<ui::View>& part : std::initializer_list<std::shared_ptr<ui::View>>{
             box->imgView, box->title, box->canolaTitle, box->detail})
        box->addSubview(part);
    return box;
}

void MaizeDetailAfter2CB::setTitle(const std::string& text) {
    title->setText(text);
}

void MaizeDetailAfter2CB::setCanolaTitle(const std::string& text) {
    canolaTitle->setText(text);
}

void MaizeDetailAfter2CB::setImage(const std::string& urlString) {
    loadPicture(imgView, urlString);
}

void MaizeDetailAfter2CB::setDetail(const std::string& text) {
    detail->setText(text);
}

// Parts without content (a heading without text, a hidden picture) take no room.
double MaizeDetailAfter2CB::heightForWidth(double width) const {
    // A picture, no heading and a detail text 34 high give 140 + 6 + 34 + 6 = 186. A heading
    // counts as one line, however long its text.
    double height = 0;
    if (!imgView->isHidden())
        height += kBoxPictureHeight + kBoxGap;
    for (const auto& heading : {title, canolaTitle}) {
        if (!heading->isHidden() && !heading->text().empty())
            height += ui::lineHeight(boxTitleFont()) + kBoxGap;
    }
    if (!detail->text().empty())
        height += ui::boundingSize(detail->text(), boxDetailFont(), width).height + kBoxGap;
    return height;
}

void MaizeDetailAfter2CB::layoutSubviews() {
    // detail is the last outlet made, so once it is there the others are too.
    if (!detail)
        return;
    const double width = bounds().width;
    double y = 0;
    if (!imgView->isHidden()) {
        imgView->setFrame({0, y, width, kBoxPictureHeight});
        y += kBoxPictureHeight + kBoxGap;
    }
    for (const auto& heading : {title, canolaTitle}) {
        // The same test as in heightForWidth; if the two differ, the box gets a height that does
        // not fit its parts. A heading not shown gets height 0 and leaves y where it was.
        const bool shown = !heading->isHidden() && !heading->text().empty();
        const double height = shown ? ui::lineHeight(boxTitleFont()) : 0;
        heading->setFrame({0, y, width, height});
        y += shown ? height + kBoxGap : 0;
    }
    detail->setFrame(
        {0, y, width, ui::boundingSize(detail->text(), boxDetailFont(), width).height});
}

// --- MaizeDetailBeforeTableView2Cell ---

MaizeDetailBeforeTableView2Cell::MaizeDetailBeforeTableView2Cell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<MaizeDetailBeforeTableView2Cell> MaizeDetailBeforeTableView2Cell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<MaizeDetailBeforeTableView2Cell> cell(
        new MaizeDetailBeforeTableView2Cell(reuseIdentifier));
    cell->containerView = makeRowBox();
    cell->title = makeLabel("title", widgets::mediumFont(16));
    cell->containerView->addSubview(cell->title);
    cell->contentView()->addSubview(cell->containerView);
    return cell;
}

void MaizeDetailBeforeTableView2Cell::awakeFromNib() {
    // Needs the box from make, which adds no frame line itself.
    frameThinly(*containerView);
}

ui::Size MaizeDetailBeforeTableView2Cell::sizeThatFits(ui::Size size) {
    return {size.width, kHeight};
}

void MaizeDetailBeforeTableView2Cell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!containerView)
        return;  // the base lays out before the outlets are made
    const ui::Rect box = rowBoxFrame(contentView()->bounds(), kHeight - 2 * kRowGap);
    containerView->setFrame(box);
    title->setFrame({kTextPadding, 0, box.width - 2 * kTextPadding, box.height});
}

// --- MaizeDetailAfterTableView2Cell ---

MaizeDetailAfterTableView2Cell::MaizeDetailAfterTableView2Cell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<MaizeDetailAfterTableView2Cell> MaizeDetailAfterTableView2Cell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<MaizeDetailAfterTableView2Cell> cell(
        new MaizeDetailAfterTableView2Cell(reuseIdentifier));
    cell->containerView = makeRowBox();
    cell->title = makeLabel("title", widgets::mediumFont(16));
    cell->title->setTextColor(widgets::vlm_ceruleanColor());
    cell->stackView = ui::StackView::make();
    cell->stackView->setName("stackView");
    cell->stackView->setSpacing(kStackSpacing);
    cell->containerView->addSubview(cell->title);
    cell->containerView->addSubview(cell->stackView);
    cell->contentView()->addSubview(cell->containerView);
    return cell;
}

void MaizeDetailAfterTableView2Cell::awakeFromNib() {
    frameThinly(*stackView);
    frameThinly(*containerView);
}

void MaizeDetailAfterTableView2Cell::showBlockViews(const std::vector<BlockView>& views) {
    // Clears the blocks of the cell's former use, which would otherwise stay above the new ones;
    // the loop walks a copy, as removing a view alters the list of subviews.
    const auto previous = stackView->subviews();
    for (const auto& view : previous)
        view->removeFromSuperview();
    for (const auto& value : views) {
        if (value.kind == BlockView::Kind::Picture) {
            auto picture = MaizeDetailAfter2Img::loadFromNib();
            picture->setImage(value.imageAddress);
            picture->styleImage();
            picture->styleButton();
            stackView->addArrangedSubview(picture);
            continue;
        }
        auto box = MaizeDetailAfter2CB::loadFromNib();
        if (value.kind == BlockView::Kind::CanolaBox) {
            // Hidden parts take no room in heightForWidth or layoutSubviews, so the box begins
            // with its canola heading. In a maize box canolaTitle is left without text, to the
            // same effect.
            box->imgView->setHidden(true);
            box->title->setHidden(true);
            box->setCanolaTitle(value.canolaTitle);
        } else {
            box->setTitle(value.title);
            box->setImage(value.imageAddress);
            // A box without a picture address shows its texts only.
            box->imgView->setHidden(!net::formsAddress(value.imageAddress, true));
        }
        box->setDetail(value.detail);
        // The measure holds the box weakly, so it does not keep a removed box alive; for a box
        // that is gone it gives 0.
        std::weak_ptr<MaizeDetailAfter2CB> weakBox = box;
        stackView->addArrangedSubview(box, [weakBox](double breadth) {
            auto measured = weakBox.lock();
            return measured ? measured->heightForWidth(breadth) : 0.0;
        });
    }
    // The new blocks change the stack's length, and with it the frames set in layoutSubviews.
    setNeedsLayout();
}

ui::Size MaizeDetailAfterTableView2Cell::sizeThatFits(ui::Size size) {
    // A row 320 wide with a stack 200 long is 8 + 48 + 200 + 8 = 264 high.
    const double stack = stackView->fittingLength(stackBreadth(size.width));
    return {size.width, 2 * kRowGap + kTitleHeight + stack + kRowInset};
}

void MaizeDetailAfterTableView2Cell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!stackView)
        return;  // the base lays out before the outlets are made
    const ui::Rect content = contentView()->bounds();
    const double breadth = stackBreadth(content.width);
    const double stackHeight = stackView->fittingLength(breadth);
    // For the same 200 the box is 48 + 200 + 8 = 256 high; with 4 above and below it fills the 264
    // of sizeThatFits.
    const ui::Rect box = rowBoxFrame(content, kTitleHeight + stackHeight + kRowInset);
    containerView->setFrame(box);
    title->setFrame({kTextPadding, 0, box.width - 2 * kTextPadding, kTitleHeight});
    stackView->setFrame({kRowInset, kTitleHeight, breadth, stackHeight});
    // Asked for outright, as the blocks may have changed while the stack's frame stayed the same.
    stackView->setNeedsLayout();
}

}  // namespace vlm::catalogue
