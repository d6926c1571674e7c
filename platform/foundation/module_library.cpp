#include "platform/foundation/module_library_p.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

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
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const QFunctionPointer entry = library.resolve(symbol);
    return {entry, entry ? QString() : library.errorString()};
}

}  // namespace vlm::foundation
