/*
 * Shows one entry of a list as a card: a background picture, a name along the bottom and a row of
 * product logos on a translucent surface. fill sets the name, replaces the logos and starts the
 * picture loads, while layoutSubviews sizes the surface and then adjusts the logos to it. The
 * logos are the only views created per entry, and logos_ tracks them so that both methods can
 * reach them.
 */
#include "Velmorandi/farm/pests_collection_view_cell.h"

#include "Velmorandi/farm/product_detail_images.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "platform/json/dictionary.h"

namespace vlm::farm {
namespace {

constexpr double kTitleHeight = 28;

}  // namespace

PestsCollectionViewCell::PestsCollectionViewCell(const std::string& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<PestsCollectionViewCell> PestsCollectionViewCell::make(
    const std::string& reuseIdentifier) {
    std::shared_ptr<PestsCollectionViewCell> cell(new PestsCollectionViewCell(reuseIdentifier));
    cell->buildOutlets();
    return cell;
}

void PestsCollectionViewCell::buildOutlets() {
    imgBack = ui::ImageView::make();
    imgBack->setName("imgBack");
    imgBack->setContentMode(ui::ImageView::ContentMode::AspectFill);
    viewPest = ui::View::make();
    viewPest->setName("viewPest");
    // White at 35 percent opacity, so the background picture shows through behind the logos.
    viewPest->setBackgroundColor(ui::Color::white(1, 0.35));
    lblTitle = ui::Label::make();
    lblTitle->setName("lblTitle");
    lblTitle->setFont(widgets::mediumFont(14));
    lblTitle->setTextColor(widgets::vlm_blackColor());
    // The surface goes over the picture. The logos are added to the surface later, so they are
    // drawn above both.
    contentView()->addSubview(imgBack);
    contentView()->addSubview(viewPest);
    contentView()->addSubview(lblTitle);
    contentView()->setBackgroundColor(ui::Color::white(0.9));
}

// The picture fills the card; the name runs along its bottom edge and the logos sit on the
// surface above it.
void PestsCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!viewPest)
        return;  // not built yet
    const ui::Rect area = bounds();
    imgBack->setFrame(area);
    viewPest->setFrame({0, 0, area.width, area.height - kTitleHeight});
    lblTitle->setFrame({8, area.height - kTitleHeight, area.width - 16, kTitleHeight});
    // fill can run before the first layout, when the surface has no height yet, so the logo
    // heights are corrected here. Their x position and width do not depend on the card and stay as
    // created.
    for (const auto& logo : logos_) {
        ui::Rect frame = logo->frame();
        frame.height = viewPest->bounds().height - 2 * kLogoMargin;
        logo->setFrame(frame);
    }
}

void PestsCollectionViewCell::fill(const json::Json& entry) {
    lblTitle->setText(json::dict::string(json::dict::find(entry, "name")).value_or(""));
    // Each old logo must leave the surface before the vector is cleared, as the vector is how the
    // cell finds them. Skipping this would mix the previous entry's logos with the new ones.
    for (const auto& logo : logos_)
        logo->removeFromSuperview();
    logos_.clear();
    const json::Json* products = json::dict::find(entry, "aps");
    // An entry without an array of products simply shows no logos.
    if (products && products->is_array())
        addProductLogos(*products);
    loadBackground(pictureAddress(entry, "image"));
}

void PestsCollectionViewCell::addProductLogos(const json::Json& products) {
    const double height = viewPest->bounds().height - 2 * kLogoMargin;
    for (std::size_t k = 0; k < products.size(); ++k) {
        const json::Json& product = products[k];
        // The first logo starts at kLogoMargin and each further one kLogoStep to the right, so the
        // third (k = 2) starts at kLogoMargin + 2 * kLogoStep. There is no wrapping; a long list
        // runs on past the right edge.
        auto logo = ui::ImageView::make(
            {kLogoMargin + kLogoStep * static_cast<double>(k), kLogoMargin, kLogoWidth, height});
        logo->setName("imgProduct");
        // The tag holds the product's id, which links a logo view back to its product.
        logo->setTag(static_cast<int>(json::dict::integerValue(json::dict::find(product, "id"))));
        logo->setContentMode(ui::ImageView::ContentMode::AspectFit);
        viewPest->addSubview(logo);
        logos_.push_back(logo);
        loadPicture(pictureAddress(product, "image"), logo,
                    [](ui::ImageView& loaded) { loaded.setClipsToBounds(true); });
    }
}

void PestsCollectionViewCell::loadBackground(const std::string& address) {
    // Held weakly because the load may finish after the card is gone; the corner rounding is then
    // skipped.
    std::weak_ptr<ui::View> surface = viewPest;
    loadPicture(address, imgBack, [surface](ui::ImageView& picture) {
        picture.setClipsToBounds(true);
        if (auto pest = surface.lock()) {
            pest->layer().cornerRadius = 3.0;
            pest->layer().masksToBounds = true;
            pest->layerDidChange();
        }
    });
}

void PestsCollectionViewCell::prepareForReuse() {
    // Only the background is cleared here. The old logos stay until the next fill removes them.
    imgBack->setImage({});
}

}  // namespace vlm::farm
