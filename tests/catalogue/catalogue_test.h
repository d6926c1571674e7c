#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "devserver/server.h"
#include "tests/support/platform_test.h"
#include "tests/support/stub_api.h"

namespace vlm::testing {

// A recognisable fake bearer token; request texts show it as "<token>".
inline constexpr const char* kCatalogueToken = "tok-FAKE-c47a10e2";

// Base of the catalogue tests: a fresh module state and catalogue state, a stored token
// and, on first use, the stub API on loopback with the bundle's addresses pointed at it.
class CatalogueTest : public PlatformTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    StubApi& stub();

    // A reply fixture of tests/fixtures/catalogue.
    static std::string fixture(const std::string& name);
    static devserver::Reply jsonFixture(const std::string& name, int status = 200);

    // The one request the stub received: method, path, query and the "Authorization"
    // header (or "no Authorization"), the token shown as "<token>".
    std::string onlyRequestAsText();

  private:
    std::unique_ptr<StubApi> stub_;
};

// Names the cases of a table by their `name` member.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& tested) {
    return tested.param.name;
}

}  // namespace vlm::testing
