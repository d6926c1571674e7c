#include "platform/foundation/module_library_p.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vlm::foundation {

QString moduleLibraryPath(const char* fileName, const char* buildFolder) {
    const QString besideExecutable =
        QCoreApplication::applicationDirPath() + u'/' + QLatin1String(fileName);
    if (QFileInfo::exists(besideExecutable))
        return besideExecutable;
    return QLatin1String(buildFolder) + u'/' + QLatin1String(fileName);
}

}  // namespace vlm::foundation
