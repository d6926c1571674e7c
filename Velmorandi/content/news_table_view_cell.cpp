/*
 * Builds a reusable news row in code: make creates the subviews and then calls awakeFromNib
 * itself, which needs them in place. layoutSubviews positions them whenever the row is laid out,
 * and fill puts in the data of one row. The gradient is sized once from the screen's width, while
 * the strip that carries it follows the row.
 */
#include "Velmorandi/content/news_table_view_cell.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/media/image_loader.h"
#include "platform/ui/application.h"

namespace vlm::content {
namespace {

constexpr double kMargin = 16;
constexpr double kStripHeight = 64;

}  // namespace

NewsTableViewCell::NewsTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<NewsTableViewCell> NewsTableViewCell::make(const std::string& reuseIdentifier) {
    // The constructor is protected, so std::make_shared could not call it; a member can use new
    // directly.
    std::shared_ptr<NewsTableViewCell> cell(new NewsTableViewCell(reuseIdentifier));
    cell->buildOutlets();
    cell->awakeFromNib();
    return cell;
}

void NewsTableViewCell::buildOutlets() {
    imgScreen = ui::ImageView::make();
    imgScreen->setName("imgScreen");
    imgScreen->setContentMode(ui::ImageView::ContentMode::AspectFill);
    imgScreen->layer().masksToBounds = true;
    imgScreen->layerDidChange();
    // The height is given here because awakeFromNib reads it for the gradient before any layout
    // has run.
    imgGradientBack = ui::ImageView::make({0, 0, 0, kStripHeight});
    imgGradientBack->setName("imgGradientBack");
    lblContent = ui::Label::make();
    lblContent->setName("lblContent");
    lblContent->setFont(widgets::mediumFont(16));
    lblContent->setTextColor(ui::Color::whiteColor());
    lblContent->setNumberOfLines(2);
    lblInfo = ui::Label::make();
    lblInfo->setName("lblInfo");
    lblInfo->setFont(widgets::bodyFont(12));
    lblInfo->setTextColor(ui::Color::whiteColor());
    // Later subviews lie on top: the picture, then the strip, then both labels. The casts give the
    // braced list a single element type.
    for (const auto& outlet : {std::static_pointer_cast<ui::View>(imgScreen),
                               std::static_pointer_cast<ui::View>(imgGradientBack),
                               std::static_pointer_cast<ui::View>(lblContent),
                               std::static_pointer_cast<ui::View>(lblInfo)}) {
        contentView()->addSubview(outlet);
    }
}

// The strip's gradient spans the screen's width less the row's margins.
void NewsTableViewCell::awakeFromNib() {
    ui::GradientLayer gradient;
    const ui::Rect bounds = imgGradientBack->bounds();
    // The strip's own width is still 0 here, so the width comes from the screen: 320 gives 288.
    gradient.frame = {bounds.x, bounds.y, ui::Screen::main().bounds().width - 2 * kMargin,
                      bounds.height};
    gradient.colors = {widgets::vlm_ceruleanColor(), widgets::vlm_leafColor()};
    // Equal y values make the colours run straight from left to right.
    gradient.startPoint = {0, 0.5};
    gradient.endPoint = {1, 0.5};
    imgGradientBack->layer().gradients = {gradient};
    imgGradientBack->layerDidChange();
}

void NewsTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    const double width = area.width - 2 * kMargin;
    // In an area 230 high, bottom is 222: the picture spans 8 to 222, the strip 158 to 222, the
    // headline 162 to 202 and the date 202 to 218.
    const double bottom = area.height - 8;
    imgScreen->setFrame({kMargin, 8, width, bottom - 8});
    imgGradientBack->setFrame({kMargin, bottom - kStripHeight, width, kStripHeight});
    lblContent->setFrame({kMargin + 10, bottom - kStripHeight + 4, width - 20, 40});
    lblInfo->setFrame({kMargin + 10, bottom - 20, width - 20, 16});
}

void NewsTableViewCell::fill(const NewsRow& row) {
    setSelectionStyle(SelectionStyle::None);
    // Both texts are set even when empty, so a reused cell keeps none from its former row.
    lblContent->setText(row.header);
    lblInfo->setText(row.date);
    media::ImageLoader::shared().loadImage(row.thumbnailUrl, imgScreen);
}

}  // namespace vlm::content
