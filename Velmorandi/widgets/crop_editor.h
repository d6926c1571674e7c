#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "Velmorandi/widgets/crop_editor_values.h"
#include "platform/json/json.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace vlm::widgets {

// The editor's views: the field collection, the field panel, the crop picker and the
// product picker. Outlets of the screen that has the editor, made by CropEditor.
struct CropEditorOutlets {
    std::shared_ptr<ui::CollectionView> collFarms;
    std::shared_ptr<ui::View> viewNewProduce;
    std::shared_ptr<ui::Label> lblFarm;
    std::shared_ptr<ui::TextField> txtFarmSize;
    std::shared_ptr<ui::Label> lblProduct;
    std::shared_ptr<ui::Button> btnNewProduce;
    std::shared_ptr<ui::Button> btnUpdateProduce;
    std::shared_ptr<ui::Button> btnDeleteProduce;
    // Closes the field panel (removeNewProduceView).
    std::shared_ptr<ui::Button> btnCloseProduce;
    std::shared_ptr<ui::View> viewPlant;
    std::shared_ptr<ui::CollectionView> collPlants;
    std::shared_ptr<ui::LayoutConstraint> constCollPlantHeight;
    std::shared_ptr<ui::View> viewProduct;
    std::shared_ptr<ui::TableView> tblProducts;
};

// The editor's lists, held by the screen that has the editor.
struct CropEditorLists {
    json::Json arrFarms = json::Json::array();     // the fields
    json::Json arrPlants = json::Json::array();    // crops of "produces" ({id, name})
    json::Json arrProducts = json::Json::array();  // products of "produce/aps", names cleaned
    json::Json arrSelectedProducts = json::Json::array();  // names chosen in the picker
    int selectedPlantIndex = -1;                           // row in arrPlants, -1 for none
    // The field open for editing: its index in arrFarms for a local list, its `id` for
    // fields the server keeps.
    json::Json selectedProduceID = 0;
};

// What tells the three screens' editors apart.
struct CropEditorConfiguration {
    enum class Storage {
        LocalList,  // the fields stay in arrFarms, checked before they are kept
        Server,     // every change goes to the delegate, which stores it on the server
    };
    Storage storage = Storage::LocalList;
    std::size_t maxProducts = 3;
    // lblFarm after the crop picker closes without a choice.
    std::string noCropChosenText = kChooseCropText;
    // Only a reply with status 200 replaces the crop and product lists.
    bool listsNeedSuccessStatus = false;
    // Opening the product picker takes the choice from lblProduct (otherwise it keeps the
    // current choice).
    bool productPickerReadsLabel = true;
    // Field cards show the field's image (or the default picture).
    bool cardsShowImages = false;

    static CropEditorConfiguration signInScreen();
    static CropEditorConfiguration fieldsScreen();
    static CropEditorConfiguration homeScreen();
};

class CropEditor;

// The screen that has the editor. Server-stored editors store and delete through it.
class CropEditorDelegate {
  public:
    virtual ~CropEditorDelegate() = default;
    // The screen: alerts are presented on it, and its navigation bar takes no touches while
    // the field panel is open.
    virtual ui::ViewController& cropEditorScreen() = 0;
    // Stores draft as a new field (no fieldId) or as the field fieldId (Server storage).
    virtual void cropEditorSaveField(CropEditor& editor, const CropEditorDraft& draft,
                                     const std::optional<json::Json>& fieldId) {
        (void)editor, (void)draft, (void)fieldId;
    }
    // Deletes the field fieldId (Server storage).
    virtual void cropEditorDeleteField(CropEditor& editor, const json::Json& fieldId) {
        (void)editor, (void)fieldId;
    }
    // The field collection holds the most fields there may be (no add card), or not.
    virtual void cropEditorFieldsFull(bool full) { (void)full; }
};

// The add-crop editor: a field collection, a panel for one field, a crop picker and a
// product picker, with the crop and product lists it loads itself. One editor serves the
// sign-in screen, the fields screen and the home screen; a configuration says how they
// differ, and the delegate stores what a server-stored editor saves. The screen owns the
// editor, its outlets and its lists; the editor holds the screen weakly.
class CropEditor : public ui::CollectionViewDataSource,
                   public ui::CollectionViewDelegateFlowLayout,
                   public ui::TableViewDataSource,
                   public ui::TableViewDelegate,
                   public std::enable_shared_from_this<CropEditor> {
  public:
    static constexpr const char* kFarmCell = "FarmCell";
    static constexpr const char* kNewFarmCell = "NewFarmCell";
    static constexpr const char* kPlantCell = "PlantCell";
    static constexpr const char* kProductCell = "ProductCell";

    // Builds the three panels, full size and hidden, over panelParent, and wires them.
    static std::shared_ptr<CropEditor> make(CropEditorOutlets& outlets, CropEditorLists& lists,
                                            CropEditorConfiguration configuration,
                                            const std::shared_ptr<ui::View>& panelParent,
                                            std::weak_ptr<CropEditorDelegate> delegate);
    CropEditor(CropEditorOutlets& outlets, CropEditorLists& lists,
               CropEditorConfiguration configuration, std::weak_ptr<CropEditorDelegate> delegate);

    // Builds collFarms into parent at frame and makes the editor its data source. A screen
    // with cards of its own (the home screen) leaves it out and opens the field panel with
    // openNewProduceView.
    void buildFieldCollection(const std::shared_ptr<ui::View>& parent, ui::Rect frame);

    const CropEditorConfiguration& configuration() const { return configuration_; }

    // Loads of the crop and product lists.
    void getPlants();
    void getProducts();

    // Field panel.
    void openNewProduceView();
    void openFieldForEditing(std::size_t index);
    void removeNewProduceView();
    void addProduct();
    void updateProduce();
    void deleteProduce();
    // Crop picker.
    void openPlantsView();
    void removePlantsView();
    // Product picker.
    void openProductView();
    void removeProductView();
    void acceptProductView();

    // What the panel holds, as a save would read it.
    CropEditorDraft draft() const;

    // ui::CollectionViewDataSource / DelegateFlowLayout (collFarms and collPlants):
    int numberOfItems(ui::CollectionView& collection, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                        ui::IndexPath indexPath) override;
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
    // ui::TableViewDataSource / Delegate (tblProducts):
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

  private:
    void buildFieldPanel(const std::shared_ptr<ui::View>& parent);
    void buildCropPicker(const std::shared_ptr<ui::View>& parent);
    void buildProductPicker(const std::shared_ptr<ui::View>& parent);
    void wireActions();

    void showFieldPanel(bool editing);
    void setNavigationBarEnabled(bool enabled);
    void endEditing();
    bool isFieldCollection(const ui::CollectionView& collection) const;
    bool showsAddCard() const;
    std::shared_ptr<ui::CollectionViewCell> fieldCell(ui::CollectionView& collection,
                                                      ui::IndexPath indexPath);
    std::shared_ptr<ui::CollectionViewCell> plantCell(ui::CollectionView& collection,
                                                      ui::IndexPath indexPath);
    void choosePlant(int row);
    void didLoadPlants(const json::Json& reply);
    void didLoadProducts(const json::Json& reply);
    // Hands the panel's field to the delegate when the server stores the fields; false
    // when they stay in the local list.
    bool storeOnServer(const std::optional<json::Json>& fieldId);
    // Appends the panel's field to the local list, or puts it in place of the field at
    // replacing, when it passes the checks.
    void keepLocally(std::optional<std::size_t> replacing);
    // Whether the panel's field passes the checks of a local list; otherwise an alert shows
    // the first check it fails.
    bool passesChecks();
    void closeAndReloadFields();
    std::shared_ptr<CropEditorDelegate> delegate() const { return delegate_.lock(); }

    CropEditorOutlets& outlets_;
    CropEditorLists& lists_;
    CropEditorConfiguration configuration_;
    std::weak_ptr<CropEditorDelegate> delegate_;
    std::size_t selectedFarmIndex_ = 0;
};

}  // namespace vlm::widgets
