#pragma once

#include <string>
#include <string_view>

namespace vlm::foundation {

// The UTF-8 text lower-cased with the default Unicode case mapping, whatever the device's
// language: an upper-case I becomes i, never the Turkish dotless ı.
std::string lowercased(std::string_view utf8);

// Every word (a run of non-blank characters) with its first letter upper-cased and the
// rest lower-cased, by the Turkish rules (İ and i, I and ı are pairs), as names are
// written: "İSMAİL YILDIZ" -> "İsmail Yıldız", "ALİ IŞIK" -> "Ali Işık".
std::string capitalized(std::string_view utf8);

}  // namespace vlm::foundation
