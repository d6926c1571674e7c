#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view.h"

namespace vlm::widgets {

class PopList;

// Told of each choice made in a drop-down list.
class PopListDelegate {
  public:
    virtual ~PopListDelegate() = default;
    virtual void popListDelegateMethod(PopList& list) = 0;
};

// The application's drop-down list: unfolds under (or over) a button, lists texts with
// optional images, writes the chosen text into the button's title, remembers the chosen
// row and tells its delegate. A list is made for one opening: after it closes (by a choice
// or by hideDropDown) the next tap makes a new one.
class PopList : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    // Builds the list under (direction "down") or over ("up") button, adds it to the
    // button's superview and unfolds it to height in a 0.5 s animation.
    static std::shared_ptr<PopList> showDropDown(const std::shared_ptr<ui::Button>& button,
                                                 const double& height,
                                                 const std::vector<std::string>& titles,
                                                 const std::vector<ui::Image>& images,
                                                 const std::string& direction);

    // Folds the list back to the edge of button in a 0.5 s animation; the choice and the
    // button's title stay as they are.
    void hideDropDown(const std::shared_ptr<ui::Button>& button);

    // Sends popListDelegateMethod to the delegate.
    void myDelegate();

    std::string animationDirection;  // "up" or "down"
    float rowHeight = 0;             // 0 means 50 points
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::Button> btnSender;
    std::vector<std::string> list;
    std::vector<ui::Image> imageList;  // may be shorter or longer than list
    std::weak_ptr<PopListDelegate> delegate;
    std::int64_t selectedIndex = 0;  // row of the last choice, 0 before any

    static constexpr double kDefaultRowHeight = 50;
    static constexpr const char* kCellIdentifier = "Cell";

    // ui::TableViewDataSource:
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView,
                                                  ui::IndexPath indexPath) override;
    // ui::TableViewDelegate:
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell,
                         ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

  protected:
    PopList() = default;

  private:
    void build(const std::shared_ptr<ui::Button>& button, double height);
};

}  // namespace vlm::widgets
