/*
 * Sets up and clears the state shared by the catalogue tests and turns fixtures and received
 * requests into replies and text. Module state and catalogue state are reset on both sides of a
 * test, so nothing carries over. The stub server starts only when stub() is first called, and that
 * call resets the module state again, so tests call it before writing there.
 */
#include "tests/catalogue/catalogue_test.h"

#include <fstream>
#include <sstream>

#include "Velmorandi/api/module_state.h"
#include "Velmorandi/api/stored_state.h"
#include "Velmorandi/catalogue/catalogue_state.h"

namespace vlm::testing {

void CatalogueTest::SetUp() {
    PlatformTest::SetUp();
    api::resetModuleStateForTesting();
    catalogue::resetCatalogueStateForTesting();
    // A token is used only together with a user record, as after a sign-in.
    ASSERT_TRUE(api::signIn({{"type", "farmer"}, {"token", kCatalogueToken}}, nullptr));
}

void CatalogueTest::TearDown() {
    stub_.reset();
    api::resetModuleStateForTesting();
    catalogue::resetCatalogueStateForTesting();
    PlatformTest::TearDown();
}

StubApi& CatalogueTest::stub() {
    if (!stub_) {
        stub_ = std::make_unique<StubApi>();
        api::resetModuleStateForTesting();  // baseUrl is taken at first use: the stub's
    }
    return *stub_;
}

std::string CatalogueTest::fixture(const std::string& name) {
    std::ifstream file(std::string(VLM_TEST_FIXTURES) + "/catalogue/" + name, std::ios::binary);
    // A missing file fails the test but does not stop it; the caller gets an empty string.
    EXPECT_TRUE(file.good()) << "no fixture " << name;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

devserver::Reply CatalogueTest::jsonFixture(const std::string& name, int status) {
    devserver::Reply reply;
    reply.status = status;
    reply.body = fixture(name);
    return reply;
}

std::string CatalogueTest::onlyRequestAsText() {
    const auto requests = stub().requests();
    // The count is returned as text, so the caller's comparison fails with a readable message.
    if (requests.size() != 1)
        return "expected one request, got " + std::to_string(requests.size());
    const auto& request = requests.front();
    std::string text = request.method + ' ' + request.path;
    char separator = '?';
    for (const auto& [key, value] : request.query) {
        text += separator + key + '=' + value;
        separator = '&';
    }
    auto authorization = request.header("Authorization");
    text += authorization ? " | Authorization: " + *authorization : " | no Authorization";
    if (!request.body.empty())
        text += " | body";
    const std::string token = kCatalogueToken;
    // The search resumes at the replaced spot and ends because "<token>" does not contain the
    // token.
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at))
        text.replace(at, token.size(), "<token>");
    return text;
}

}  // namespace vlm::testing
