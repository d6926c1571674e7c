#pragma once

#include <string>

// The embedded demo API of the executable lives in a library of its own
// (libvlm_demo_api.so), which the executable loads after its first frame: the HTTP server's
// and the TLS libraries then stay out of the process start.
namespace vlm::app {

class DemoApi {
  public:
    virtual ~DemoApi() = default;
    virtual std::string rootAddress() const = 0;  // "http://127.0.0.1:<port>"
    virtual std::string baseAddress() const = 0;  // rootAddress() + "/api"
};

}  // namespace vlm::app

// The library's entry point: fills the demo API with its data and starts it on loopback;
// null when it could not start. The caller owns the result.
#define VLM_DEMO_API_START_SYMBOL "vlm_start_demo_api"
using VlmStartDemoApiFunction = vlm::app::DemoApi* (*)();
