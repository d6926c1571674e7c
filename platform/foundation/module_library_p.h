#pragma once

#include <QString>

namespace vlm::foundation {

// Where a module library the platform loads on first use lies: beside the executable,
// else in the build folder it was built in (buildFolder).
QString moduleLibraryPath(const char* fileName, const char* buildFolder);

}  // namespace vlm::foundation
