/*
 * Plays a person's input on a crop editor from plain test values: a name is looked up in the
 * editor's lists, and the item or row at the same index is tapped in the matching widget. Outlets
 * and lists are held by reference, so both must outlive the driver, and each lookup sees the lists
 * as they stand at that moment. A picker that stays closed or an unknown name records a fatal
 * failure, which ends the helper that met it but not its caller.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Velmorandi/widgets/crop_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"

namespace vlm::testing {

// Drives an editor as a person would: cards, pickers, the size field and the buttons.
class EditorDriver {
  public:
    EditorDriver(widgets::CropEditorOutlets& outlets, widgets::CropEditorLists& editorLists)
        : o(outlets), lists(editorLists) {}

    // The add card comes right after the farm cards: with 3 farms, items 0 to 2 are farms and item
    // 3 is tapped.
    void tapAddCard() { o.collFarms->selectItem({0, static_cast<int>(lists.arrFarms.size())}); }
    void tapCard(int index) { o.collFarms->selectItem({0, index}); }

    // Opens the crop picker and taps the crop of that name.
    void tapCrop(const std::string& name) {
        o.lblFarm->tap();
        ASSERT_FALSE(o.viewPlant->isHidden()) << "the crop picker did not open";
        for (std::size_t row = 0; row < lists.arrPlants.size(); ++row) {
            if (lists.arrPlants[row]["name"] == name) {
                o.collPlants->selectItem({0, static_cast<int>(row)});
                return;
            }
        }
        FAIL() << "no crop " << name;
    }

    // Opens the product picker, taps each product of these names and accepts.
    void chooseProducts(const std::vector<std::string>& names) {
        o.lblProduct->tap();
        ASSERT_FALSE(o.viewProduct->isHidden()) << "the product picker did not open";
        for (const auto& name : names)
            tapProduct(name);
        // Reached even after an unknown name, since the failure in tapProduct returns from
        // tapProduct alone.
        o.viewProduct->findByName("btnAcceptProducts")->tap();
    }

    void tapProduct(const std::string& name) {
        for (std::size_t row = 0; row < lists.arrProducts.size(); ++row) {
            if (lists.arrProducts[row]["name"] == name) {
                o.tblProducts->selectRow({0, static_cast<int>(row)});
                return;
            }
        }
        FAIL() << "no product " << name;
    }

    void addField(const std::string& crop, const std::string& size,
                  const std::vector<std::string>& products = {}) {
        tapAddCard();
        // An empty crop or product list leaves that picker unopened, while the size is set even
        // when empty.
        if (!crop.empty())
            tapCrop(crop);
        o.txtFarmSize->setText(size);
        if (!products.empty())
            chooseProducts(products);
        o.btnNewProduce->tap();
    }

    std::string shownTexts() const {
        return o.lblFarm->text() + "|" + o.txtFarmSize->text() + "|" + o.lblProduct->text();
    }

    widgets::CropEditorOutlets& o;
    widgets::CropEditorLists& lists;
};

}  // namespace vlm::testing
