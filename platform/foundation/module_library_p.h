#pragma once

#include <QString>
#include <QtGlobal>

#include <set>
#include <string>
#include <utility>

namespace vlm::foundation {

// Where a module library the platform loads on first use lies: beside the executable,
// else in the build folder it was built in (buildFolder).
QString moduleLibraryPath(const char* fileName, const char* buildFolder);

// The entry point symbol of the module library at path, which stays mapped for the process's
// life (the module's threads may outlive any of its objects); null and the loader's error
// text when the library or the symbol is not there.
std::pair<QFunctionPointer, QString> moduleEntry(const QString& path, const char* symbol);

// The paths of the shared objects mapped in this process now, links resolved.
std::set<std::string> loadedObjectPaths();

// Gives back to the system the pages of these objects' mappings that only this process
// holds (no other process has them in use), for code that will not run for a while: they are
// read in again from the file when it next runs. The objects stay mapped. Any thread; it
// takes a few milliseconds.
void releaseObjectPages(const std::set<std::string>& paths);

}  // namespace vlm::foundation
