#pragma once

// Private to platform/: the code library, loaded with the first code read or drawn, never at
// process start.

#include <optional>
#include <string>

struct VlmCodeFunctions;

namespace vlm::media {

// Any thread: the code library's functions, the library loaded at the first call; null when
// it cannot be loaded (logged once).
const VlmCodeFunctions* codeFunctions();

// Tests: loads the library from path from now on (nothing: the build's own), as if it had
// never been loaded. A library already mapped stays mapped.
void setCodesLibraryForTesting(std::optional<std::string> path);

}  // namespace vlm::media
