#pragma once

#include <optional>
#include <string>

namespace vlm::foundation::detail {

// Replaces the file at path with contents: a temporary file beside it (created with mode
// 0600, so no other user can read it even briefly), flushed to disk, then renamed over the
// old file. On failure the old file stays as it was and false is returned.
// stopBeforeRename leaves the temporary file and skips the rename, as a crash there would.
// Without syncToDisk nothing waits for the disk: the caller syncs later (syncToDisk(path)).
bool writeFileAtomically(const std::string& path, const std::string& contents,
                         bool stopBeforeRename = false, bool syncToDisk = true);

// Waits until the file at path and its name in the folder are on the disk.
void syncToDisk(const std::string& path);
// Syncs the file at path on the process's one background sync thread, without waiting; a
// path still waiting there is not queued twice.
void syncToDiskLater(const std::string& path);

// The whole file, or none when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

}  // namespace vlm::foundation::detail
