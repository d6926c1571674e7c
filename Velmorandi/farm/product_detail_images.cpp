/*
 * Reads a picture's address from an entry and loads it into an image view that may be reused or
 * destroyed before the load ends.
 */
#include "Velmorandi/farm/product_detail_images.h"

#include <utility>

#include "platform/json/dictionary.h"
#include "platform/media/image_loader.h"

namespace vlm::farm {

std::string pictureAddress(const json::Json& entry, const char* key) {
    return json::dict::string(json::dict::find(entry, key)).value_or("");
}

void loadPicture(const std::string& url, const std::shared_ptr<ui::ImageView>& view,
                 std::function<void(ui::ImageView& view)> loaded) {
    // Recorded even when empty, so an earlier load still running fails the address check below and
    // cannot fill the view.
    view->setLoadingAddress(url);
    if (url.empty())
        return;
    std::weak_ptr<ui::ImageView> weakView = view;
    media::ImageLoader::shared().fetch(
        url, [weakView, url, loaded = std::move(loaded)](const ui::Image& image) {
            auto target = weakView.lock();
            if (!target || target->loadingAddress() != url)
                return;
            // An empty image leaves the view's present picture in place.
            if (!image.isEmpty())
                target->setImage(image);
            if (loaded)
                loaded(*target);
        });
}

}  // namespace vlm::farm
