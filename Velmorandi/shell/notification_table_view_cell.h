#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace vlm::shell {

// One notification as the list shows it: the server's texts, unchanged.
struct NotificationRow {
    std::string message;
    std::string date;
    bool operator==(const NotificationRow&) const = default;
};

// A row of the notification list: the text, its date and a coloured mark.
class NotificationTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "NotificationCell";
    static constexpr double kHeight = 76;

    static std::shared_ptr<NotificationTableViewCell> make(const std::string& reuseIdentifier);

    void fill(const NotificationRow& row);

    std::shared_ptr<ui::Label> lblNotification;
    std::shared_ptr<ui::Label> lblDate;
    std::shared_ptr<ui::ImageView> imgReadColor;

    void layoutSubviews() override;

  protected:
    explicit NotificationTableViewCell(const std::string& reuseIdentifier);

  private:
    void buildOutlets();
};

}  // namespace vlm::shell
