#pragma once

#include <QString>
#include <QtGlobal>

#include <utility>

namespace vlm::foundation {

// Where a module library the platform loads on first use lies: beside the executable,
// else in the build folder it was built in (buildFolder).
QString moduleLibraryPath(const char* fileName, const char* buildFolder);

// The entry point symbol of the module library at path, which stays mapped for the process's
// life (the module's threads may outlive any of its objects); null and the loader's error
// text when the library or the symbol is not there.
std::pair<QFunctionPointer, QString> moduleEntry(const QString& path, const char* symbol);

}  // namespace vlm::foundation
