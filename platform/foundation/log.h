#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vlm::foundation {

// Writes a line to the device log (standard error). The values of bearer, token, code
// and hash are masked, in URL queries and in JSON, before the line is written.
void log(std::string_view message);

// The masking applied by log(); exposed for tests and for other writers.
std::string maskSecrets(std::string_view text);

// Lines written since the last clear (tests read what reached the log).
std::vector<std::string> loggedLines();
void clearLoggedLines();

}  // namespace vlm::foundation
