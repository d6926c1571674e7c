/*
 * Reads back from the stub the GET that GetNotificationRequest sends, with and without a stored
 * token. Neither test sets a command, so do=notifications comes from the request object itself.
 */
#include "Velmorandi/api/get_notification_request.h"

#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

class GetNotificationRequestTest : public ApiTest {};

TEST_F(GetNotificationRequestTest, GetsFixedAddressWithIgnoreReadAndToken) {
    storeToken();
    auto outcome = sendAndWait([](auto success, auto failure) {
        api::GetNotificationRequest request;
        request.ignoreRead = "1";
        request.getNotifications(std::move(success), std::move(failure));
    });
    EXPECT_EQ(onlyRequestAsText(),
              "GET /api/?do=notifications&ignore_read=1&bearer=<token> | Content-Type: "
              "application/json; charset=UTF-8 | Authorization: Bearer <token>");
}

TEST_F(GetNotificationRequestTest, WithoutTokenSendsBearerNullAndNoBearerParameter) {
    // The temporary request is destroyed as soon as this call returns, before sendAndWait starts
    // running the loop. With ignoreRead unset, ignore_read is missing from the query.
    sendAndWait([](auto success, auto failure) {
        api::GetNotificationRequest{}.getNotifications(std::move(success), std::move(failure));
    });
    EXPECT_EQ(onlyRequestAsText(),
              "GET /api/?do=notifications | Content-Type: application/json; charset=UTF-8 | "
              "Authorization: Bearer (null)");
}

}  // namespace
}  // namespace vlm::testing
