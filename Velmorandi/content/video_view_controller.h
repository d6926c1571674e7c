#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/content/news_list_paging.h"
#include "Velmorandi/content/video_table_view_cell.h"
#include "Velmorandi/widgets/notification_bell.h"
#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/media/stream_resolver.h"
#include "platform/ui/button.h"
#include "platform/ui/player_view_controller.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::content {

// The row of one "videos" entry; an id outside the service's alphabet gets no thumbnail.
VideoRow videoRow(const json::Json& entry);

// The stream a video plays: the first present of the live variant, 720p ("22"), 360p
// ("18") and 240p ("36"); none when the record offers none of them.
std::optional<std::string> preferredStream(const media::VideoRecord& record);

// The paged video list ("videoVC", the menu's "Videolar"), with the notification bell.
// Choosing a video presents the full-screen player at once, unlocks rotation and turns the
// device to landscape; the resolver's answer then plays the preferred stream or closes the
// player again. Playing to the end turns back to portrait and locks rotation; the list
// locks it again whenever it is about to be shown.
class VideoViewController : public ui::ViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "videoVC";
    static constexpr const char* kBarcodeSegue = "toBarcodeVC";

    std::vector<json::Json> arrVideos;
    std::shared_ptr<ui::TableView> tblVideo;
    std::shared_ptr<ui::Button> btnClose;
    std::shared_ptr<ui::Button> btnBarcode;
    std::unique_ptr<widgets::NotificationBell> bell;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void setNotifBadge();
    void getVideos(bool nextPage);
    void restrictRotation(bool restrict);
    void moviePlayerPlaybackDidFinish();
    void closeView();
    void toBarcodeTapped();
    void openMenu();

    // ui::TableViewDataSource:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    // ui::TableViewDelegate:
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

  private:
    void buildOutlets();
    void pageArrived(int ticket, const json::Json& reply);
    void pageEnded(int ticket);
    void playResolved(const std::weak_ptr<ui::PlayerViewController>& weakPlayer,
                      const std::optional<media::VideoRecord>& record);

    PageSequence pages_;
};

}  // namespace vlm::content
