#pragma once

#include <optional>
#include <string>

#include "platform/foundation/run_loop.h"

namespace vlm::foundation {

// Formats and parses dates with a fixed pattern, in the device's time zone and the
// Gregorian calendar. Patterns use the platform's letters: "yyyy-MM-dd HH:mm:ss",
// "yyyy-MM-dd", "dd.MM.yyyy" and the like.
class DateFormatter {
  public:
    explicit DateFormatter(std::string pattern);

    std::string stringFromDate(WallTime date) const;
    std::optional<WallTime> dateFromString(const std::string& text) const;

  private:
    std::string pattern_;
};

}  // namespace vlm::foundation
