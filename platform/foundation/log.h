#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::foundation {

// The longest message the device log writes; a longer one is cut (on a UTF-8 boundary)
// before it is masked, so masking and writing are bounded whatever a page or server sends.
inline constexpr std::size_t kMaxLogLineBytes = 4096;
// How many of the latest lines loggedLines() keeps.
inline constexpr std::size_t kKeptLogLines = 1000;

// Writes a line to the device log (standard error). The line is cut to kMaxLogLineBytes,
// then the values of bearer, token, code and hash are masked, in URL queries (also
// percent-encoded), in JSON and after "Bearer ". Lines are buffered: they reach standard
// error when the buffer fills, on the next turn of the event loop, and at exit.
void log(std::string_view message);
// Writes the buffered lines now.
void flushLog();

// The masking applied by log(); exposed for tests and for other writers. A linear scan:
// a secret value that runs to the end of the text is masked to the end.
std::string maskSecrets(std::string_view text);

// The latest lines logged since the last clear, at most kKeptLogLines (tests read what
// reached the log).
std::vector<std::string> loggedLines();
void clearLoggedLines();

}  // namespace vlm::foundation
