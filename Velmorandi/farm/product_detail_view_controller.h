#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/widgets/request_progress.h"
#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace vlm::farm {

// The crop detail of one of the farmer's fields: a banner with the crop's picture, its
// growth periods as a timeline with the current one marked, and card lists of its weeds,
// pests and diseases with the products that treat them. The farmer sets the current
// period by tapping it, or through the editing state ("ONAYLA" / "İPTAL"). Presented
// modally by the home screen, which calls the three setters before the view loads; a
// disease card opens its document through "DocumentSegue".
class ProductDetailViewController : public ui::ViewController,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegateFlowLayout {
  public:
    static constexpr const char* kStoryboardIdentifier = "productDetailVC";
    static constexpr const char* kDocumentSegue = "DocumentSegue";
    static constexpr const char* kWeedsTitle = "Yabancı Otlar";
    static constexpr const char* kPestsTitle = "Zararlı Canlılar";
    static constexpr const char* kDiseasesTitle = "Hastalıklar";

    json::Json arrPeriods = json::Json::array();
    json::Json arrYabanciOtlar = json::Json::array();
    json::Json arrHastaliklar = json::Json::array();
    json::Json arrZararliCanlilar = json::Json::array();
    int currentPeriod = 0;  // id of the crop's current growth period
    int tempPeriod = 0;     // the period a cancelled choice goes back to

    std::shared_ptr<ui::ImageView> imgBannerCrop;
    std::shared_ptr<ui::View> viewBannerShade;  // laid over the banner once it has loaded
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnEdit;
    std::shared_ptr<ui::Button> btnCancel;
    std::shared_ptr<ui::CollectionView> collPeriods;
    std::shared_ptr<ui::CollectionView> collYabanciOtlar;
    std::shared_ptr<ui::CollectionView> collZararliCanlilar;
    std::shared_ptr<ui::CollectionView> collHastaliklar;
    std::shared_ptr<ui::View> viewYabanciOtlar;
    std::shared_ptr<ui::View> viewZararliCanlilar;
    std::shared_ptr<ui::View> viewHastaliklar;
    std::shared_ptr<ui::Label> lblYabanciOtlar;
    std::shared_ptr<ui::Label> lblZararliCanlilar;
    std::shared_ptr<ui::Label> lblHastaliklar;

    // Inputs, set before the view loads from the field entry: its `id` (a number or a text),
    // its `name` (a text; anything else is no name) and its `image` (the address of the
    // crop's picture, JSON null when the field has none).
    void setObjectID(const json::Json& objectID);
    void setProduceName(const json::Json& produceName);
    void setProduceImage(const json::Json& produceImage);
    const std::string& objectID() const { return objectID_; }
    const std::string& produceName() const { return produceName_; }
    const json::Json& produceImage() const { return produceImage_; }

    bool isEditingPeriod() const { return editing_; }

    void viewDidLoad() override;

    // Flashes the scroll indicators of the lists three times, 1.5 s apart.
    void swipeEffect();
    // Loads the periods and the cards ("produce/periods").
    void getPeriods();
    // Centres the current period on the timeline.
    void swipeToCurrent();
    void activateEditing();
    void cancelEditing();
    // Sends currentPeriod as the crop's period ("produce/set-period").
    void selectPeriod();
    void closeViewController();

    void prepareForSegue(ui::StoryboardSegue& segue, const void* sender) override;

    // ui::CollectionViewDataSource:
    int numberOfSections(ui::CollectionView& collection) override;
    int numberOfItems(ui::CollectionView& collection, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                        ui::IndexPath indexPath) override;

    // ui::CollectionViewDelegateFlowLayout:
    void didSelectItem(ui::CollectionView& collection, ui::IndexPath indexPath) override;
    std::optional<ui::Size> sizeForItem(ui::CollectionView& collection,
                                        ui::CollectionViewFlowLayout& layout,
                                        ui::IndexPath indexPath) override;
    std::optional<ui::EdgeInsets> insetForSection(ui::CollectionView& collection,
                                                  ui::CollectionViewFlowLayout& layout,
                                                  int section) override;
    std::optional<double> minimumLineSpacing(ui::CollectionView& collection,
                                             ui::CollectionViewFlowLayout& layout,
                                             int section) override;
    std::optional<double> minimumInteritemSpacing(ui::CollectionView& collection,
                                                  ui::CollectionViewFlowLayout& layout,
                                                  int section) override;

  private:
    void buildHeader();
    void buildTimeline();
    void buildCardLists();
    struct CardListNames {
        const char* list;
        const char* strip;
        const char* heading;  // the heading label's outlet name
        const char* title;    // the heading's text
    };
    std::shared_ptr<ui::CollectionView> buildCardList(const CardListNames& names, double top,
                                                      double height,
                                                      std::shared_ptr<ui::View>& strip,
                                                      std::shared_ptr<ui::Label>& label);
    void loadBanner();
    void showLists(const json::Json& reply);
    void showNormalState();
    // The action of a button: what it runs in the state the screen is in when tapped.
    void editButtonTapped();
    void cancelButtonTapped();
    const json::Json& cardsOf(const ui::CollectionView& collection) const;
    void didSetPeriod();
    void didFailToSetPeriod();

    std::string objectID_;
    std::string produceName_;
    json::Json produceImage_;
    bool editing_ = false;
    widgets::RequestProgress settingPeriod_;
};

}  // namespace vlm::farm
