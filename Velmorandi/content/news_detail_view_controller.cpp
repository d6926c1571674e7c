/*
 * Lays out an empty article screen and fills it from one request for objectID. viewDidLoad builds
 * the views and starts the request; showArticle later copies the fields of the reply into those
 * views. The text view starts with scrolling off, gets it back together with its text, and is
 * returned to its top on each layout pass.
 */
#include "Velmorandi/content/news_detail_view_controller.h"

#include "Velmorandi/api/ws_request.h"
#include "Velmorandi/content/news_list_paging.h"
#include "Velmorandi/widgets/request_progress.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/ui_helpers.h"
#include "platform/json/dictionary.h"
#include "platform/media/image_loader.h"
#include "platform/ui/weak_action.h"

namespace vlm::content {
namespace {

constexpr double kPhotoHeight = 220;
constexpr double kHeaderHeight = 70;

}  // namespace

void NewsDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("Haberler");
    view()->setBackgroundColor(ui::Color::whiteColor());
    buildOutlets();
    // The gradient goes onto viewHeader, so buildOutlets has to have made it and given it its
    // frame.
    widgets::applyHeaderGradient(viewHeader);
    getDealDetail();
}

void NewsDetailViewController::buildOutlets() {
    const ui::Rect area = view()->bounds();
    imagePhoto = ui::ImageView::make({0, 0, area.width, kPhotoHeight});
    imagePhoto->setName("imagePhoto");
    imagePhoto->setContentMode(ui::ImageView::ContentMode::AspectFill);
    imagePhoto->layer().masksToBounds = true;
    imagePhoto->layerDidChange();
    viewHeader = ui::View::make({0, kPhotoHeight, area.width, kHeaderHeight});
    viewHeader->setName("viewHeader");
    lblTitle = ui::Label::make({16, 6, area.width - 32, 40});
    lblTitle->setName("lblTitle");
    lblTitle->setFont(widgets::mediumFont(16));
    lblTitle->setTextColor(ui::Color::whiteColor());
    lblTitle->setNumberOfLines(2);
    lblDate = ui::Label::make({16, 46, area.width - 32, 18});
    lblDate->setName("lblDate");
    lblDate->setFont(widgets::bodyFont(12));
    lblDate->setTextColor(ui::Color::whiteColor());
    viewHeader->addSubview(lblTitle);
    viewHeader->addSubview(lblDate);
    const double top = kPhotoHeight + kHeaderHeight;
    // The text fills what is left below the header: at a height of 568, top is 290, so the text
    // starts at 298 and its 270 points end at the bottom edge.
    txtContent = ui::TextView::make({12, top + 8, area.width - 24, area.height - top - 8});
    txtContent->setName("txtContent");
    txtContent->setEditable(false);
    txtContent->setFont(widgets::bodyFont(15));
    txtContent->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                    ui::Autoresizing::FlexibleHeight);
    // Stays off until showArticle has put the text in.
    txtContent->setScrollEnabled(false);
    view()->addSubview(imagePhoto);
    view()->addSubview(viewHeader);
    view()->addSubview(txtContent);
}

// No overlay; a failure leaves the article empty.
void NewsDetailViewController::getDealDetail() {
    api::WSRequest request;
    request.doParam = "agricultural-news/detail";
    request.objectID = objectID;
    request.requestData(ui::strongAction(this, &NewsDetailViewController::showArticle),
                        widgets::silentFailure(widgets::Silent::Empty));
}

void NewsDetailViewController::showArticle(const json::Json& reply) {
    const json::Json* item = widgets::valueOrNil(json::dict::path(reply, {"data", "newsItem"}));
    // Without a news item the views stay as they were built.
    if (!item)
        return;
    // A field that is missing or not a string becomes empty text, so one absent field does not
    // keep the others from showing.
    const auto text = [&](const char* key) {
        return json::dict::string(json::dict::find(*item, key)).value_or("");
    };
    lblTitle->setText(text("header"));
    lblDate->setText(dateFromUnixSeconds(json::dict::find(*item, "newsDate")));
    txtContent->setText(text("longDescription"));
    media::ImageLoader::shared().loadImage(text("imageUrl"), imagePhoto);
    txtContent->setScrollEnabled(true);
}

void NewsDetailViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // The check covers a layout pass that comes before buildOutlets has made the text view.
    if (txtContent)
        txtContent->scrollToTop();
}

}  // namespace vlm::content
