/*
 * Serves the farm demo data from a listening server and reads it back over HTTP. One test follows
 * the picture and document addresses found in the field list, the other opens the crop periods of
 * the listed fields and compares them with the list. Both start from the same field list, so a
 * change to the demo fields reaches both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/demo.h"
#include "devserver/server.h"
#include "platform/foundation/bundle.h"
#include "platform/json/json.h"
#include "platform/net/http_client.h"
#include "tests/support/platform_test.h"

namespace vlm::devserver {
namespace {

// The farm demo as the executable serves it: every demo reply installed before the server
// has its port.
class FarmDemoTest : public testing::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Installing comes before starting, so addresses inside the replies have to be right even
        // though the port was unknown when the replies were registered.
        installDemoData(server_);
        server_.start();
        foundation::Bundle::main().setInfoValue(foundation::kApiBaseKey, server_.baseAddress());
    }

    net::HttpResponse fetch(const std::string& url) {
        net::HttpRequest request;
        request.method = "GET";
        request.url = url;
        // The callback fills this while runUntil waits. If no answer comes, the expectation fails
        // and an empty response is returned, so the test can go on to report its own failures.
        std::optional<net::HttpResponse> response;
        net::HttpClient::send(std::move(request),
                              [&](const net::HttpResponse& r) { response = r; });
        EXPECT_TRUE(runUntil([&] { return response.has_value(); }));
        return response.value_or(net::HttpResponse{});
    }

    // The argument is appended unencoded, so it can carry more parameters: "produce/periods&id=5"
    // is sent as "/?do=produce/periods&id=5". A body that does not parse gives a null value.
    json::Json command(const std::string& doAndQuery) {
        const auto reply = fetch(server_.baseAddress() + "/?do=" + doAndQuery);
        return json::parse(reply.body).value_or(json::Json());
    }

    // Returned by value, so the list outlives the temporary reply it is taken from.
    json::Json fields() { return command("farmer/produces")["data"]["farmerProduces"]; }

    Server server_;
};

TEST_F(FarmDemoTest, PictureAndDocumentAddressesAreOnTheListeningServer) {
    std::vector<std::string> addresses;
    for (const auto& field : fields()) {
        // Picture and document are optional per field, so the type is checked before the text is
        // read.
        if (field["image"].is_string())
            addresses.push_back(field["image"].get<std::string>());
        if (field["period_pdf"].is_object())
            addresses.push_back(field["period_pdf"]["pdf"].get<std::string>());
    }
    // The fixed count keeps the loop below from passing on an empty list.
    ASSERT_EQ(addresses.size(), 3u);
    for (const auto& address : addresses) {
        EXPECT_TRUE(address.starts_with(server_.rootAddress() + "/")) << address;
        EXPECT_EQ(fetch(address).status, 200) << address;
    }
}

TEST_F(FarmDemoTest, EveryDemoFieldOpensItsCropPeriods) {
    const json::Json shown = fields();
    ASSERT_EQ(shown.size(), 3u);
    for (const auto& field : shown) {
        const std::string id = field["id"].dump();
        const json::Json reply = command("produce/periods&id=" + id);
        EXPECT_EQ(reply["status"], 200) << "field " << id;
        EXPECT_FALSE(reply["data"]["periods"].empty()) << "field " << id;
        const auto& periods = reply["data"]["periods"];
        const auto current = std::find_if(periods.begin(), periods.end(), [&](const auto& p) {
            return p["id"] == reply["data"]["periodId"];
        });
        // This has to stop the test, because the next line dereferences the iterator.
        ASSERT_NE(current, periods.end()) << "field " << id;
        EXPECT_EQ((*current)["name"], field["period"]) << "the card and the detail agree";
    }
}

}  // namespace
}  // namespace vlm::devserver
