/*
 * Puts the demo server behind DemoApi and exports a C function creating it, so the loader needs
 * only a symbol name and the interface.
 */
#include "app/demo_api_module.h"

#include <exception>
#include <memory>

#include "devserver/demo.h"
#include "devserver/server.h"

namespace vlm::app {
namespace {

class ServedDemoApi final : public DemoApi {
  public:
    ServedDemoApi() {
        devserver::installDemoData(server_);
        server_.start();
    }
    std::string rootAddress() const override { return server_.rootAddress(); }
    std::string baseAddress() const override { return server_.baseAddress(); }

  private:
    devserver::Server server_;
};

}  // namespace
}  // namespace vlm::app

extern "C" __attribute__((visibility("default"))) vlm::app::DemoApi* vlm_start_demo_api() {
    try {
        return std::make_unique<vlm::app::ServedDemoApi>().release();
    } catch (const std::exception&) {
        // A std::exception from the constructor stops here instead of crossing the C boundary;
        // startedDemoApi turns the null into its error text.
        return nullptr;
    }
}
