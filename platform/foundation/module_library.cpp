/*
 * Locates and loads shared libraries, and lets the memory of mapped ones be paged out. The path
 * from moduleLibraryPath is in the form moduleEntry takes to load a library and look up a symbol.
 * Separately, loadedObjectPaths collects link-free paths, the form releaseObjectPages compares
 * with the kernel's list of mappings.
 */
#include "platform/foundation/module_library_p.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <link.h>
#include <sys/mman.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vlm::foundation {

QString moduleLibraryPath(const char* fileName, const char* buildFolder) {
    const QString besideExecutable =
        QCoreApplication::applicationDirPath() + u'/' + QLatin1String(fileName);
    if (QFileInfo::exists(besideExecutable))
        return besideExecutable;
    return QLatin1String(buildFolder) + u'/' + QLatin1String(fileName);
}

std::pair<QFunctionPointer, QString> moduleEntry(const QString& path, const char* symbol) {
    QLibrary library(path);
    // Set before resolve(), which loads the library: the hint has to be in place by then to keep
    // it mapped.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const QFunctionPointer entry = library.resolve(symbol);
    return {entry, entry ? QString() : library.errorString()};
}

namespace {

// With a null buffer realpath allocates the result, which is freed here once copied; a path that
// can't be resolved gives an empty string.
std::string resolvedPath(const char* path) {
    char* resolved = ::realpath(path, nullptr);
    if (resolved == nullptr)
        return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

}  // namespace

std::set<std::string> loadedObjectPaths() {
    std::set<std::string> paths;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            // An entry with an empty name, or one that names no file, resolves to nothing and is
            // left out.
            std::string path = info->dlpi_name ? resolvedPath(info->dlpi_name) : std::string();
            if (!path.empty())
                static_cast<std::set<std::string>*>(found)->insert(std::move(path));
            // A nonzero result would end the iteration early.
            return 0;
        },
        &paths);
    return paths;
}

void releaseObjectPages(const std::set<std::string>& paths) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // start-end perms offset device inode path
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode >> path;
        const auto dash = range.find('-');
        if (path.empty() || dash == std::string::npos || !paths.contains(path))
            continue;
        // The bounds are hexadecimal without a prefix: 1000-3000 gives start 0x1000 and a length
        // of 0x2000 bytes.
        const auto start = std::stoull(range.substr(0, dash), nullptr, 16);
        const auto end = std::stoull(range.substr(dash + 1), nullptr, 16);
        // Where the kernel lacks it, the pages simply stay.
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_PAGEOUT);
    }
}

}  // namespace vlm::foundation
