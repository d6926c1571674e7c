// The filter screen's scene: the three filter buttons, the action buttons and the options
// panel, laid out for the screen's width.

#include "Velmorandi/catalogue/home_view_controller.h"
#include "Velmorandi/widgets/palette.h"
#include "Velmorandi/widgets/typography.h"
#include "Velmorandi/widgets/view_factory.h"
#include "platform/ui/image.h"
#include "platform/ui/weak_action.h"

namespace vlm::catalogue {
namespace {

// The vertical positions below are summed from these sizes, so changing kFilterHeight or
// kFilterGap also moves the action buttons.
constexpr double kMargin = 16;
constexpr double kFilterHeight = 52;
constexpr double kFilterGap = 12;
constexpr double kButtonHeight = 46;
constexpr double kPanelBarHeight = 48;

// The label starts 14 in and is 48 narrower than its box, which keeps it clear of the chevron: in
// a box 343 wide it ends at 309 and the chevron starts at 313.
std::shared_ptr<ui::Label> makeFilterLabel(const char* name, double width) {
    auto label = ui::Label::make({14, 0, width - 48, kFilterHeight});
    label->setName(name);
    label->setFont(widgets::mediumFont(15));
    label->setTextColor(widgets::vlm_blackColor());
    return label;
}

// A filter button: a framed box with the chosen entry's name and a chevron.
std::shared_ptr<ui::View> makeFilterBox(const char* name, double top, double width,
                                        const std::shared_ptr<ui::Label>& label) {
    auto box = ui::View::make({kMargin, top, width, kFilterHeight});
    box->setName(name);
    box->setBackgroundColor(ui::Color::whiteColor());
    box->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    box->layer().borderWidth = 1;
    box->layer().borderColor = widgets::vlm_borderColor();
    box->layer().cornerRadius = 6;
    box->layerDidChange();
    // The controller keeps this label as well, because it rewrites the text whenever a choice is
    // made or cleared.
    box->addSubview(label);
    auto chevron = ui::Label::make({width - 30, 0, 20, kFilterHeight});
    chevron->setText("›");
    chevron->setFont(widgets::mediumFont(22));
    chevron->setTextColor(widgets::vlm_ceruleanColor());
    // The box stretches with the screen, so the extra space has to go to the left of the chevron;
    // it then stays 10 from the right edge.
    chevron->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    box->addSubview(chevron);
    return box;
}

// Action buttons share the filter boxes' left edge and width and stretch in the same way, so the
// column stays aligned when the screen's width changes.
std::shared_ptr<ui::Button> makeActionButton(const char* name, const char* title, double top,
                                             double width, ui::Color background) {
    auto button =
        widgets::makeButton(name, {kMargin, top, width, kButtonHeight}, title, background);
    button->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    return button;
}

}  // namespace

// The width is measured once, 343 for a view 375 wide; later size changes are left to the resizing
// masks. The options panel is built last so that it is added above the buttons it has to cover.
void HomeViewController::buildViews() {
    view()->setBackgroundColor(widgets::pageBackgroundColor());
    const double width = view()->bounds().width - 2 * kMargin;
    buildFilterButtons(width);
    buildActionButtons(width);
    buildCategoriesView();
}

// The boxes lie at 16, 80 and 144, each step being 52 of height and 12 of gap. The labels get no
// text here: viewWillAppear reaches resetLabels through loadFilters, which sets the captions.
void HomeViewController::buildFilterButtons(double width) {
    plantNameLbl = makeFilterLabel("plantNameLbl", width);
    productGrpLbl = makeFilterLabel("productGrpLbl", width);
    disasterLbl = makeFilterLabel("disasterLbl", width);
    double top = kMargin;
    bitkiAdiView = makeFilterBox("bitkiAdiView", top, width, plantNameLbl);
    top += kFilterHeight + kFilterGap;
    urunGrubuView = makeFilterBox("urunGrubuView", top, width, productGrpLbl);
    top += kFilterHeight + kFilterGap;
    hastalikView = makeFilterBox("hastalikView", top, width, disasterLbl);
    for (const auto& box : {bitkiAdiView, urunGrubuView, hastalikView})
        view()->addSubview(box);
}

void HomeViewController::buildActionButtons(double width) {
    // Starts below the three filter boxes: 16 + 3 * 64 + 8 = 216. The next buttons follow at 274,
    // 344 and 402, where the double gap sets the two that open other screens apart from search and
    // clear.
    double top = kMargin + 3 * (kFilterHeight + kFilterGap) + 8;
    selectedProductButton = makeActionButton("selectedProductButton", "Ürünleri Göster", top, width,
                                             widgets::vlm_leafColor());
    // The controller owns the button and the button holds its action, so a strong reference back
    // to the controller would keep both alive for good.
    selectedProductButton->addAction(
        ui::weakAction(this, &HomeViewController::selectedProductButtonTapped));
    top += kButtonHeight + kFilterGap;
    clearFiltersButton = makeActionButton("clearFiltersButton", "Filtreyi Temizle", top, width,
                                          widgets::vlm_borderColor());
    clearFiltersButton->addAction(
        ui::weakAction(this, &HomeViewController::clearFiltersButtonTapped));
    top += kButtonHeight + 2 * kFilterGap;
    btnAllProducts = makeActionButton("btnAllProducts", "Tüm Ürünler  ›", top, width,
                                      widgets::vlm_ceruleanColor());
    btnAllProducts->addAction(ui::weakAction(this, &HomeViewController::allProductsTapped));
    top += kButtonHeight + kFilterGap;
    btnSprayPrograms = makeActionButton("btnSprayPrograms", "İlaçlama Programları  ›", top, width,
                                        widgets::vlm_ceruleanColor());
    btnSprayPrograms->addAction(ui::weakAction(this, &HomeViewController::sprayProgramsTapped));
    for (const auto& button :
         {selectedProductButton, clearFiltersButton, btnAllProducts, btnSprayPrograms})
        view()->addSubview(button);
}

// The options panel over the screen: the search field with its magnifier and the close
// button on top, the options below.
void HomeViewController::buildCategoriesView() {
    const ui::Rect area = view()->bounds();
    const double width = area.width - 2 * kMargin;
    // Inset by 16 on each side: in a view 375 by 600 the panel is 343 by 568, and the table under
    // the 48 high bar gets the remaining 520.
    categoriesView = ui::View::make({kMargin, kMargin, width, area.height - 2 * kMargin});
    categoriesView->setName("categoriesView");
    categoriesView->setBackgroundColor(ui::Color::whiteColor());
    categoriesView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                        ui::Autoresizing::FlexibleHeight);
    categoriesView->layer().borderWidth = 1;
    categoriesView->layer().borderColor = widgets::vlm_borderColor();
    categoriesView->layerDidChange();
    searchImgView = ui::ImageView::make({10, 12, 24, 24});
    searchImgView->setName("searchImgView");
    searchImgView->setImage(ui::Image::named("search"));
    // The field runs from 42, right of the magnifier that ends at 34, to width - 54, which leaves
    // 6 before the close button.
    searchText = ui::TextField::make({42, 6, width - 96, 36});
    searchText->setName("searchText");
    searchText->setPlaceholder("Ara");
    searchText->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    closeButton = ui::Button::make({width - 48, 0, 48, kPanelBarHeight});
    closeButton->setName("closeButton");
    closeButton->setTitle("✕");
    closeButton->setTitleColor(widgets::vlm_blackColor());
    closeButton->setTitleFont(widgets::mediumFont(18));
    closeButton->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    closeButton->addAction(ui::weakAction(this, &HomeViewController::closeButtonTapped));
    tableView = ui::TableView::make(
        {0, kPanelBarHeight, width, categoriesView->bounds().height - kPanelBarHeight});
    tableView->setName("tableView");
    tableView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                   ui::Autoresizing::FlexibleHeight);
    // cellForRow dequeues by this same id, so the registration must be in place before the table
    // asks for its first row.
    tableView->registerCell(kOptionCellId, [](const std::string& id) {
        return ui::TableViewCell::make(ui::TableViewCell::Style::Default, id);
    });
    // The element type is spelled out because the four pointers have different types, from which a
    // plain braced list could not deduce one.
    for (const std::shared_ptr<ui::View>& part : std::initializer_list<std::shared_ptr<ui::View>>{
             searchImgView, searchText, closeButton, tableView})
        categoriesView->addSubview(part);
    // The panel is still visible at this point; viewDidLoad hides it once the scene is built.
    view()->addSubview(categoriesView);
}

}  // namespace vlm::catalogue
