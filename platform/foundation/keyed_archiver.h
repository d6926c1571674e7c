#pragma once

#include <optional>

#include "platform/foundation/user_defaults.h"
#include "platform/json/json.h"

namespace vlm::foundation {

// The keyed archive of a dictionary: the data form stored under a preference key.
// JSON null is kept as null, so an archived record unarchives to the same value.
Data archivedDataWithRootObject(const json::Json& object);
// None when the data is not an archive this platform wrote.
std::optional<json::Json> unarchiveObjectWithData(const Data& data);

}  // namespace vlm::foundation
