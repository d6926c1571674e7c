#pragma once

#include <memory>
#include <vector>

#include "Velmorandi/content/news_list_paging.h"
#include "Velmorandi/content/news_table_view_cell.h"
#include "Velmorandi/widgets/notification_bell.h"
#include "platform/json/json.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::content {

// The row of one "agricultural-news" entry.
NewsRow newsRow(const json::Json& entry);

// The paged news list ("newsVC", the menu's "Haberler"), with the notification bell. The
// first page loads once per screen; a drag near the end asks for the next; choosing a row
// opens the article.
class NewsViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "newsVC";
    static constexpr const char* kDetailSegue = "NewsDetailSegue";

    std::vector<json::Json> arrNews;
    std::shared_ptr<ui::TableView> tblNews;
    std::unique_ptr<widgets::NotificationBell> bell;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const void* sender) override;

    void setNotifBadge();
    void getNews(bool nextPage);
    void openMenu();

    // ui::TableViewDataSource:
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    // ui::TableViewDelegate:
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

  private:
    void pageArrived(int ticket, const json::Json& reply);
    void pageFailed(int ticket);

    PageSequence pages_;
};

}  // namespace vlm::content
