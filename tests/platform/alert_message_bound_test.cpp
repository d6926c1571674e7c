#include <gtest/gtest.h>

#include "platform/ui/alert_controller.h"
#include "platform/ui/view_controller.h"
#include "tests/support/platform_test.h"

namespace vlm::ui {
namespace {

class AlertMessageBoundTest : public vlm::testing::PlatformTest {};

// A message may come from a server's reply: a huge one is cut to 2,000 characters, never
// inside a character.
TEST_F(AlertMessageBoundTest, HugeMessageIsCutOnACharacterBoundary) {
    std::string message;
    for (int i = 0; i < 600000; ++i)
        message += "ğ";
    auto alert = AlertController::make("Uyarı", message);
    EXPECT_EQ(alert->message().size(), 2000 * std::string("ğ").size());
    EXPECT_TRUE(message.starts_with(alert->message()));
    EXPECT_EQ(AlertController::make("Uyarı", "Kısa mesaj")->message(), "Kısa mesaj");
}

}  // namespace
}  // namespace vlm::ui
