/*
 * Builds a video row with a picture above a title of up to two lines. make() creates the views
 * once, fill() puts a row's title and thumbnail into them and may be called again when the table
 * reuses the cell, and layoutSubviews() fits both to the current size.
 */
#include "Velmorandi/content/video_table_view_cell.h"

#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/media/image_loader.h"

namespace vlm::content {
namespace {

constexpr double kMargin = 16;
constexpr double kTitleHeight = 44;

}  // namespace

VideoTableViewCell::VideoTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {}

std::shared_ptr<VideoTableViewCell> VideoTableViewCell::make(const std::string& reuseIdentifier) {
    std::shared_ptr<VideoTableViewCell> cell(new VideoTableViewCell(reuseIdentifier));
    cell->buildOutlets();
    cell->awakeFromNib();
    return cell;
}

void VideoTableViewCell::buildOutlets() {
    imgScreen = ui::ImageView::make();
    imgScreen->setName("imgScreen");
    imgScreen->setContentMode(ui::ImageView::ContentMode::AspectFill);
    imgScreen->setBackgroundColor(ui::Color::black());
    // An aspect-filled picture can be larger than its view; without clipping it would be drawn
    // over the title and the margins.
    imgScreen->layer().masksToBounds = true;
    imgScreen->layerDidChange();
    lblTitle = ui::Label::make();
    lblTitle->setName("lblTitle");
    lblTitle->setFont(widgets::mediumFont(15));
    lblTitle->setTextColor(widgets::vlm_blackColor());
    lblTitle->setNumberOfLines(2);
    contentView()->addSubview(imgScreen);
    contentView()->addSubview(lblTitle);
}

void VideoTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView()->bounds();
    const double width = area.width - 2 * kMargin;
    // At a height of 240 the picture spans 8 to 192 and the title 194 to 238, which leaves 2
    // between them and 2 below.
    imgScreen->setFrame({kMargin, 8, width, area.height - kTitleHeight - 12});
    lblTitle->setFrame({kMargin, area.height - kTitleHeight - 2, width, kTitleHeight});
}

void VideoTableViewCell::fill(const VideoRow& row) {
    setSelectionStyle(SelectionStyle::None);
    lblTitle->setText(row.title);
    media::ImageLoader::shared().loadImage(row.thumbnailUrl, imgScreen);
}

}  // namespace vlm::content
