#pragma once

#include <memory>
#include <string>

#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace vlm::ui {

class ImageView : public View {
  public:
    static std::shared_ptr<ImageView> make(Rect frame = {});

    const Image& image() const;
    void setImage(const Image& image);
    // Scale-to-fill, aspect-fit, aspect-fill.
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };
    void setContentMode(ContentMode mode);
    // The address last given to the image loader for this view (tests).
    const std::string& loadingAddress() const;
    void setLoadingAddress(const std::string& address);

  protected:
    ImageView();
};

}  // namespace vlm::ui
