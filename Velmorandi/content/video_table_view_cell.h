#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace vlm::content {

// What a video row shows.
struct VideoRow {
    std::string title;
    std::string thumbnailUrl;  // empty: no thumbnail
};

// A video row: the service's thumbnail with the title under it.
class VideoTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "VideoCell";
    static constexpr double kHeight = 240;

    static std::shared_ptr<VideoTableViewCell> make(const std::string& reuseIdentifier);

    void fill(const VideoRow& row);

    std::shared_ptr<ui::ImageView> imgScreen;
    std::shared_ptr<ui::Label> lblTitle;

    void layoutSubviews() override;

  protected:
    explicit VideoTableViewCell(const std::string& reuseIdentifier);

  private:
    void buildOutlets();
};

}  // namespace vlm::content
