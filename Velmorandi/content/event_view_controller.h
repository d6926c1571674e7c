#pragma once

#include <memory>

#include "Velmorandi/content/event_lists.h"
#include "Velmorandi/content/slider.h"
#include "Velmorandi/widgets/notification_bell.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::content {

// The events ("eventVC", the menu's "Etkinlikler"): the picture slider over the current and
// coming events, then the past ones, each group under its heading row. Every appearance
// reloads; choosing an event opens its detail.
class EventViewController : public ui::ViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "eventVC";
    static constexpr const char* kDetailSegue = "EventDetailSegue";
    static constexpr double kSliderHeight = 180;

    std::shared_ptr<ui::TableView> tblEvent;
    std::shared_ptr<Slider> slider;
    std::shared_ptr<ui::ImageView> imgInfoBack;
    std::shared_ptr<ui::Label> lblInfoBack;
    std::unique_ptr<widgets::NotificationBell> bell;

    // arrEventActive, arrEventPast and imageData.
    EventLists events;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const void* sender) override;

    void setNotifBadge();
    void getEvents();
    void openMenu();

    // ui::TableViewDataSource (row 0 of a section is its heading):
    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    // ui::TableViewDelegate:
    std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

  private:
    void buildOutlets();
    void showEvents(const json::Json& reply);
    const json::Json* eventAt(ui::IndexPath indexPath) const;

    widgets::RequestProgress loading_;
};

}  // namespace vlm::content
