// The add-crop editor's views: the three panels, the field collection, and the flow-layout
// values of both collections.
#include "Velmorandi/widgets/crop_editor.h"
#include "Velmorandi/widgets/farms_collection_view_cell.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/plants_collection_view_cell.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"

namespace vlm::widgets {
namespace {

constexpr double kMargin = 16;
constexpr double kRowHeight = 44;
// The close button of the crop picker ends at y 60 (20 + 40), so a list starting at 64 clears it.
constexpr double kPickerTop = 64;
constexpr double kFieldCardHeight = 190;
constexpr double kAddCardHeight = 65;
constexpr double kCropCellHeight = 50;

// A full-size overlay, dimmed, hidden until opened.
std::shared_ptr<ui::View> makeOverlay(const char* name, const std::shared_ptr<ui::View>& parent) {
    auto overlay = makePanel(name, parent->bounds(), false);
    overlay->setBackgroundColor(dimmingColor());
    // The overlay takes the parent's bounds as they are now; the flexible width and height keep it
    // covering the parent when that is resized later.
    overlay->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                 ui::Autoresizing::FlexibleHeight);
    overlay->setHidden(true);
    parent->addSubview(overlay);
    return overlay;
}

// A label that opens a picker when tapped, one choice per line, in a bordered box added to
// card at frame.
std::shared_ptr<ui::Label> addChoiceLabel(const std::shared_ptr<ui::View>& card, const char* name,
                                          ui::Rect frame) {
    // The box carries the border and the label sits inside it, 10 points in from either side, so
    // the text keeps clear of the line. The box goes into card here, so callers must not add the
    // returned label again.
    auto box = makePanel("choiceBox", frame);
    box->layer().borderWidth = 1;
    box->layer().borderColor = vlm_borderColor();
    box->layer().cornerRadius = 4;
    box->layerDidChange();
    constexpr double kPadding = 10;
    auto label =
        makeLabel(name, {kPadding, 0, frame.width - 2 * kPadding, frame.height}, "", bodyText(16));
    // The tap lands on the label itself, which needs user interaction switched on to receive it.
    label->setUserInteractionEnabled(true);
    box->addSubview(label);
    card->addSubview(box);
    return label;
}

}  // namespace

// Frames are worked out once from the parent's width. For a parent 375 wide the card is 343, its
// content 311 and each half button 147.5: update spans 16 to 163.5 and delete 179.5 to 327, the
// content's right edge.
void CropEditor::buildFieldPanel(const std::shared_ptr<ui::View>& parent) {
    auto& o = outlets_;
    o.viewNewProduce = makeOverlay("viewNewProduce", parent);
    const double width = parent->bounds().width - 2 * kMargin;
    const double inner = width - 2 * kMargin;
    // The height is the button row's bottom plus one margin: 254 + 44 + 16 = 314. Moving or adding
    // a row means changing it too.
    auto card = makePanel("viewNewProduceCard", {kMargin, 80, width, 314});
    card->layer().cornerRadius = 6;
    card->layerDidChange();
    auto title = makeLabel("lblNewProduceTitle", {kMargin, 12, inner, 28}, "Tarla Bilgileri",
                           {mediumFont(18), vlm_leafColor()});
    o.lblFarm = addChoiceLabel(card, "lblFarm", {kMargin, 52, inner, kRowHeight});
    o.txtFarmSize = makeField("txtFarmSize", {kMargin, 106, inner, kRowHeight},
                              "Tarla büyüklüğü (dekar)", true);
    // Taller than the crop row because the chosen products are shown one per line.
    o.lblProduct = addChoiceLabel(card, "lblProduct", {kMargin, 160, inner, 80});
    const double half = (inner - kMargin) / 2;
    // The add button fills the same strip at y 254 that the update and delete buttons share, so
    // either it or the pair may be visible, not both.
    o.btnNewProduce =
        makeButton("btnNewProduce", {kMargin, 254, inner, kRowHeight}, "Ekle", vlm_leafColor());
    o.btnUpdateProduce = makeButton("btnUpdateProduce", {kMargin, 254, half, kRowHeight},
                                    "Güncelle", vlm_leafColor());
    o.btnDeleteProduce = makeButton("btnDeleteProduce", {2 * kMargin + half, 254, half, kRowHeight},
                                    "Sil", ui::Color::rgb255(200, 50, 40));
    o.btnCloseProduce =
        makeTitleButton("btnCloseProduce", {width - 90, 8, 80, 36}, "Kapat", vlm_blackColor());
    // lblFarm and lblProduct are absent from this list because addChoiceLabel has already put
    // their boxes into the card.
    addAll(card, {title, o.txtFarmSize, o.btnNewProduce, o.btnUpdateProduce, o.btnDeleteProduce,
                  o.btnCloseProduce});
    o.viewNewProduce->addSubview(card);
}

void CropEditor::buildCropPicker(const std::shared_ptr<ui::View>& parent) {
    auto& o = outlets_;
    o.viewPlant = makeOverlay("viewPlant", parent);
    const double width = parent->bounds().width - 2 * kMargin;
    // The right edge is width - 64 + 80 = width + 16, level with that of the crop list below.
    auto close = makeTitleButton("btnClosePlants", {width - 64, 20, 80, 40}, "Kapat",
                                 ui::Color::whiteColor());
    // The button outlives this call and keeps its action, so the action holds the editor weakly
    // and does nothing once the editor is gone.
    close->addAction([weak = weak_from_this()] {
        if (auto editor = weak.lock())
            editor->removePlantsView();
    });
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    // Starts with no height; didLoadPlants sets the real one through constCollPlantHeight once the
    // number of crops is known.
    o.collPlants = ui::CollectionView::make({kMargin, kPickerTop, width, 0}, layout);
    o.collPlants->setName("collPlants");
    // This colour shows through the one-point gaps between the cells and so draws the grid lines.
    o.collPlants->setBackgroundColor(hairlineColor());
    o.collPlants->registerCellClass<PlantsCollectionViewCell>(kPlantCell);
    // The editor must already be owned by a shared_ptr when the builders run: in its constructor
    // weak_from_this() would be empty, leaving the lists without data and the buttons without
    // effect.
    o.collPlants->setDataSource(weak_from_this());
    o.collPlants->setDelegate(weak_from_this());
    o.constCollPlantHeight =
        o.collPlants->addConstraint(ui::LayoutConstraint::Attribute::Height, 0);
    addAll(o.viewPlant, {close, o.collPlants});
}

void CropEditor::buildProductPicker(const std::shared_ptr<ui::View>& parent) {
    auto& o = outlets_;
    o.viewProduct = makeOverlay("viewProduct", parent);
    const ui::Rect bounds = parent->bounds();
    const double width = bounds.width - 2 * kMargin;
    // Leaves room under the table for a margin, the button row, and another row and margin below
    // it. With bounds 667 high the table gets 483, the buttons start at 563 and end at 607, and 60
    // points stay free.
    const double tableHeight = bounds.height - kPickerTop - 2 * kRowHeight - 2 * kMargin;
    o.tblProducts = ui::TableView::make({kMargin, kPickerTop, width, tableHeight});
    o.tblProducts->setName("tblProducts");
    // Laid out on the screen's first bounds; the list and its buttons follow the screen once
    // it is sized under the navigation bar.
    o.tblProducts->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                       ui::Autoresizing::FlexibleHeight);
    o.tblProducts->setRowHeight(kRowHeight);
    o.tblProducts->registerCell(kProductCell, [](const std::string& id) {
        return ui::TableViewCell::make(ui::TableViewCell::Style::Default, id);
    });
    o.tblProducts->setDataSource(weak_from_this());
    o.tblProducts->setDelegate(weak_from_this());
    const double buttonsTop = kPickerTop + tableHeight + kMargin;
    const double half = (width - kMargin) / 2;
    auto cancel = makeButton("btnRemoveProducts", {kMargin, buttonsTop, half, kRowHeight}, "Vazgeç",
                             vlm_blackColor());
    auto accept =
        makeButton("btnAcceptProducts", {2 * kMargin + half, buttonsTop, half, kRowHeight}, "Tamam",
                   vlm_leafColor());
    // The flexible top margin holds the buttons at a fixed distance from the bottom while the
    // table above stretches. Cancel keeps its left margin and accept its right one, so extra width
    // goes to the buttons and the space between them.
    cancel->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin |
                                ui::Autoresizing::FlexibleWidth |
                                ui::Autoresizing::FlexibleRightMargin);
    accept->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin |
                                ui::Autoresizing::FlexibleLeftMargin |
                                ui::Autoresizing::FlexibleWidth);
    const std::weak_ptr<CropEditor> weak = weak_from_this();
    cancel->addAction([weak] {
        if (auto editor = weak.lock())
            editor->removeProductView();
    });
    accept->addAction([weak] {
        if (auto editor = weak.lock())
            editor->acceptProductView();
    });
    addAll(o.viewProduct, {o.tblProducts, cancel, accept});
}

void CropEditor::buildFieldCollection(const std::shared_ptr<ui::View>& parent, ui::Rect frame) {
    auto& o = outlets_;
    o.collFarms = ui::CollectionView::make(frame, std::make_shared<ui::CollectionViewFlowLayout>());
    o.collFarms->setName("collFarms");
    o.collFarms->setBackgroundColor(pageBackgroundColor());
    // Field cards and the add card use one class under two identifiers, so a recycled card of one
    // kind is not handed out for the other.
    o.collFarms->registerCellClass<FarmsCollectionViewCell>(kFarmCell);
    o.collFarms->registerCellClass<FarmsCollectionViewCell>(kNewFarmCell);
    o.collFarms->setDataSource(weak_from_this());
    o.collFarms->setDelegate(weak_from_this());
    // Below the editor's panels, which lie over the whole screen.
    parent->insertSubview(o.collFarms, 0);
}

// Crop cells stand two to a line with one point between them: in a list 343 wide each is 171, and
// 171 + 1 + 171 fills it exactly.
std::optional<ui::Size> CropEditor::sizeForItem(ui::CollectionView& collection,
                                                ui::CollectionViewFlowLayout&,
                                                ui::IndexPath indexPath) {
    const double width = collection.bounds().width;
    if (!isFieldCollection(collection))
        return ui::Size{(width - 1) * 0.5, kCropCellHeight};
    // Rows up to the number of fields are field cards and the row after them is the add card: with
    // two fields, rows 0 and 1 are 190 high and row 2 is 65.
    const bool addCard = static_cast<std::size_t>(indexPath.row) >= lists_.arrFarms.size();
    // The 32 is the sum of the left and right insets from insetForSection; change them together. A
    // card then fills its line, giving one per line.
    return ui::Size{width - 32, addCard ? kAddCardHeight : kFieldCardHeight};
}

std::optional<ui::EdgeInsets> CropEditor::insetForSection(ui::CollectionView& collection,
                                                          ui::CollectionViewFlowLayout&, int) {
    return !isFieldCollection(collection) ? ui::EdgeInsets{0, 0, 0, 0}
                                          : ui::EdgeInsets{16, 16, 16, 16};
}

// One point between crop lines leaves the grid line visible; field cards stand 16 apart, like
// their insets.
std::optional<double> CropEditor::minimumLineSpacing(ui::CollectionView& collection,
                                                     ui::CollectionViewFlowLayout&, int) {
    return !isFieldCollection(collection) ? 1 : 16;
}

// Matters for the crop cells, whose width in sizeForItem allows for exactly this one point; a
// larger value would push the second cell onto the next line.
std::optional<double> CropEditor::minimumInteritemSpacing(ui::CollectionView&,
                                                          ui::CollectionViewFlowLayout&, int) {
    return 1;
}

}  // namespace vlm::widgets
