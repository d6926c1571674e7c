#pragma once

#include <functional>
#include <string>

#include "platform/ui/view_controller.h"

// The end of a dealer's sale or gift, shared by the basket and the product-code scanner.
namespace vlm::qr {

// The alert that reports a sale closed ("Uyarı", message, "Tamam"), presented on the next
// turn of the main loop. "Tamam" closes every screen presented over the window's root, so
// the dealer is back on the entry chosen in the menu, and empties the basket.
void presentClosingAlert(ui::ViewController& screen, const std::string& message);

// The alert of an end or confirm that did not go through: the dealer stays where they are,
// the basket as it was. after runs when "Tamam" is tapped (may be empty).
void presentNotClosedAlert(ui::ViewController& screen, const std::string& message,
                           std::function<void()> after = nullptr);

// The question before ending the session: "Evet" runs end, "Vazgeç" does nothing.
void askToEndSession(ui::ViewController& screen, std::function<void()> end);

inline constexpr const char* kClosedMessage = "İşlem Başarıyla Tamamlandı";
inline constexpr const char* kNotClosedMessage = "Bilinmeyen Hata";

}  // namespace vlm::qr
