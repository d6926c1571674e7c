#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Velmorandi/content/info_element.h"
#include "platform/json/tree.h"
#include "platform/ui/button.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace vlm::content::maker {

// The maker's information page ("makerInfoVC"): the document's main headings as sections
// that open one at a time onto their text. Presented with its own white-on-cerulean bar and
// a close button; it loads the document once, when its view loads.
class InfoViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::BarPositioningDelegate {
  public:
    static constexpr const char* kStoryboardIdentifier = "makerInfoVC";

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::NavigationBar> navBar;

    std::vector<std::string> section;
    std::string secilenString;
    std::vector<std::string> collapaseHandlerArray;
    std::string items1;
    std::string items2;

    void viewDidLoad() override;
    void loadInfo();
    void HandleheaderButton(ui::Button& sender);
    void closeButtonTapped();

    // ui::TableViewDataSource (row 0 of a section is its header, row 1 its open text):
    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    // ui::TableViewDelegate:
    std::optional<double> heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    // ui::BarPositioningDelegate:
    ui::BarPosition positionForBar(ui::NavigationBar& bar) override;

  private:
    void buildOutlets();
    void buildSections(const std::vector<InfoElement>& list, const json::Tree& json,
                       const std::optional<std::string>& error);
    bool isOpen(int index) const;
};

}  // namespace vlm::content::maker
