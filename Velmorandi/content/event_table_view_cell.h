#pragma once

#include <memory>
#include <string>

#include "platform/json/json.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace vlm::content {

// An event row: a bordered card with the date box (day and month), the title and the place.
// A current or coming event is opaque on white, its date box leaf green once the user has
// joined and cerulean otherwise; a past one is faded on grey with a grey box.
class EventTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "EventCell";
    static constexpr double kHeight = 96;

    static std::shared_ptr<EventTableViewCell> make(const std::string& reuseIdentifier);

    void fill(const json::Json& event, bool active);

    std::shared_ptr<ui::Label> lblDay;
    std::shared_ptr<ui::Label> lblMonth;
    std::shared_ptr<ui::Label> lblInfo;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::View> viewFrame;
    std::shared_ptr<ui::View> viewDateFrame;

    void awakeFromNib() override;
    void layoutSubviews() override;

  protected:
    explicit EventTableViewCell(const std::string& reuseIdentifier);

  private:
    void buildOutlets();
};

// A section's heading row: "Gelecek Etkinlikler" over the current and coming events,
// "Geçmiş Etkinlikler" over the past ones.
class EventSectionHeaderCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "EventHeaderCell";
    static constexpr double kHeight = 40;

    static std::shared_ptr<EventSectionHeaderCell> make(const std::string& reuseIdentifier);

    void fill(bool active);

    std::shared_ptr<ui::Label> lblHeader;

    void layoutSubviews() override;

  protected:
    explicit EventSectionHeaderCell(const std::string& reuseIdentifier);
};

}  // namespace vlm::content
