#pragma once

#include <cstddef>
#include <string>

namespace vlm::widgets {

// The most characters a person may enter into the form field of this outlet name: a name,
// an e-mail address, a phone number, an SMS code, an identity or tax number, a size. Fields
// not listed keep the platform's general bound.
std::size_t fieldLengthLimit(const std::string& outletName);

}  // namespace vlm::widgets
