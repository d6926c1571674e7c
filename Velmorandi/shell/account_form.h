#pragma once

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

// The layout the account screens (profile, dealer information) share: captioned fields one
// under another and a button below them, on the sign-in screen's measures.
namespace vlm::shell::account_form {

// Adds, at row (0 for the first), a caption and under it a bordered field named by its
// outlet; returns the field.
std::shared_ptr<ui::TextField> addCaptionedField(const std::shared_ptr<ui::View>& parent, int row,
                                                 const std::string& caption, const char* fieldName,
                                                 const std::string& placeholder,
                                                 bool numeric = false);
// The frame of the button below rows fields.
ui::Rect buttonFrameBelow(int rows);

// Puts the button that opens the side menu on the screen's navigation item.
void addMenuButton(ui::ViewController& screen);

}  // namespace vlm::shell::account_form
