#pragma once

#include <string>

// The build settings of the executable's API, shared by the executable and the test that
// walks the demo as `make run` serves it.
namespace vlm::app {

// Points every build setting at the embedded demo API (served at rootAddress, its API base
// at baseAddress): the API base and every site the screens open, so the whole app stays on
// loopback.
void pointSettingsAtDemoApi(const std::string& rootAddress, const std::string& baseAddress);

// Points the API base at api (an absolute address), leaving the sites as built.
void pointApiBaseAt(const std::string& api);

}  // namespace vlm::app
