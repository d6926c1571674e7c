#pragma once

#include <string>
#include <string_view>

namespace vlm::foundation {

// The UTF-8 text lower-cased with the default Unicode case mapping, whatever the device's
// language: an upper-case I becomes i, never the Turkish dotless ı.
std::string lowercased(std::string_view utf8);

}  // namespace vlm::foundation
