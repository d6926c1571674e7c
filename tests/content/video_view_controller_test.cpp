/*
 * Opens the video list in a launched app with canned server replies, then checks which ids become
 * thumbnails or stream requests, how the player and the rotation lock behave when nothing can be
 * played, and where closing leads. The fixture signs a user in before launching. Tests then
 * register a list reply, open the screen through the menu and advance the clock before reading
 * state.
 */
#include "Velmorandi/content/video_view_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Velmorandi/shell/show_as_content.h"
#include "devserver/demo.h"
#include "platform/media/image_loader.h"
#include "platform/ui/application.h"
#include "platform/ui/player_view_controller.h"
#include "tests/support/app_harness.h"

namespace vlm::testing {
namespace {

using namespace std::chrono_literals;
using content::VideoViewController;
using devserver::Reply;

class VideoViewControllerTest : public AppHarness {
  protected:
    void SetUp() override {
        AppHarness::SetUp();
        storeSignedInUser(userRecord("farmer", {0, 1}));
        launch();
    }

    std::shared_ptr<VideoViewController> openList(const devserver::Json& videos) {
        // The reply is registered before the screen is shown, so the list's own request finds it
        // during the second that follows.
        api().on("videos", Reply::envelope({{"videos", videos}}));
        EXPECT_TRUE(shell::showAsContent(*menu(), VideoViewController::kStoryboardIdentifier));
        advanceAndSettle(1s);
        // The cast gives null when another screen is on top, so tests assert the result before
        // using it.
        return std::dynamic_pointer_cast<VideoViewController>(content()->topViewController());
    }

    // Null means either that nothing is presented or that something other than a player is.
    std::shared_ptr<ui::PlayerViewController> player() const {
        return std::dynamic_pointer_cast<ui::PlayerViewController>(presented());
    }
};

TEST_F(VideoViewControllerTest, AnIdOutsideTheAlphabetGetsNoThumbnailAndIsNotPlayed) {
    auto list = openList({{{"title", "Yabancı"}, {"youtubeVideoHash", "../../x?y"}},
                          {{"title", "Doğru"}, {"youtubeVideoHash", "ok_id-1"}}});
    ASSERT_TRUE(list);
    // The entry with the bad id keeps its row, so row numbers still match positions in arrVideos.
    ASSERT_EQ(list->tblVideo->numberOfRows(0), 2);
    EXPECT_EQ(content::videoRow(list->arrVideos[0]).thumbnailUrl, "");
    EXPECT_EQ(content::videoRow(list->arrVideos[1]).thumbnailUrl,
              api().rootAddress() + "/vi/ok_id-1/0.jpg");
    list->tblVideo->selectRow({0, 0});
    advanceAndSettle(1s);
    EXPECT_FALSE(player());
    // Presenting a player lifts the lock, so a lock still in place is a second sign that none was
    // shown.
    EXPECT_TRUE(appDelegate()->restrictRotation);
    EXPECT_TRUE(api().requestsFor("/streams/../../x?y").empty());
}

TEST_F(VideoViewControllerTest, NoUsableStreamClosesThePlayerAndTheListLocksRotationAgain) {
    auto list = openList({{{"title", "Kayıp"}, {"youtubeVideoHash", "kayip"}}});
    ASSERT_TRUE(list);
    // The reply is well formed and does offer a stream, so this exercises the choice of stream and
    // not a failed request.
    api()->onPath("/streams/kayip", Reply::json(200, {{"streams", {{"43", "https://v.test/a"}}}}));
    list->tblVideo->selectRow({0, 0});
    // Nothing has advanced or settled since the tap, so the stream request cannot have been
    // answered yet.
    EXPECT_TRUE(player()) << "the player is presented before the answer";
    EXPECT_FALSE(appDelegate()->restrictRotation);
    advanceAndSettle(1s);
    EXPECT_EQ(api().requestsFor("/streams/kayip").size(), 1u);
    EXPECT_FALSE(player()) << "a video without a usable stream kept the player";
    // The list is shown again: portrait and locked.
    EXPECT_TRUE(appDelegate()->restrictRotation);
    EXPECT_EQ(ui::Device::current().orientation(), 1);
}

TEST_F(VideoViewControllerTest, CloseGivesWayToTheHomeScreenWhenShownAsContent) {
    auto list = openList({{{"title", "Bir"}, {"youtubeVideoHash", "a1"}}});
    ASSERT_TRUE(list);
    list->btnClose->tap();
    advanceAndSettle(1s);
    EXPECT_EQ(topScreen(), shell::kHomeScreenId);
}

}  // namespace
}  // namespace vlm::testing
