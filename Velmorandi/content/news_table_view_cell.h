#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace vlm::content {

// What a news row shows.
struct NewsRow {
    std::string header;
    std::string date;  // "dd.MM.yyyy", empty without a date
    std::string thumbnailUrl;
};

// A news row: the picture across the row, and the headline with its date on a
// cerulean-to-leaf gradient strip at the bottom.
class NewsTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "NewsCell";
    static constexpr double kHeight = 230;

    static std::shared_ptr<NewsTableViewCell> make(const std::string& reuseIdentifier);

    void fill(const NewsRow& row);

    std::shared_ptr<ui::ImageView> imgScreen;
    std::shared_ptr<ui::Label> lblContent;
    std::shared_ptr<ui::Label> lblInfo;
    std::shared_ptr<ui::ImageView> imgGradientBack;

    void awakeFromNib() override;
    void layoutSubviews() override;

  protected:
    explicit NewsTableViewCell(const std::string& reuseIdentifier);

  private:
    void buildOutlets();
};

}  // namespace vlm::content
