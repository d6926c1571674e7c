#pragma once

#include <string>

namespace vlm::widgets {

// A crop-protection product name as the screens show and compare it: "<sup>&reg;</sup>"
// becomes "®", then every remaining "<sup>" and "</sup>" is removed.
std::string cleanProductName(std::string name);

}  // namespace vlm::widgets
