/*
 * Finds a module's entry point by trying the candidate paths in order, the program's folder before
 * the build copy, and logs a single warning when none has it.
 */
#include "ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcModules, "qexam.modules", QtWarningMsg)
}  // namespace

QStringList ModuleCandidates(const QString& fileName, const char* buildPath) {
    QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(fileName)};
    if (buildPath)
        candidates << QString::fromUtf8(buildPath);
    return candidates;
}

QFunctionPointer ResolveModuleEntry(const QStringList& candidates, const char* symbol, const char* what) {
    QStringList errors;
    for (const QString& path : candidates) {
        // A missing file adds no error, so the log tells a module that was never found from one
        // that failed to load or lacked the symbol.
        if (!QFile::exists(path))
            continue;
        QLibrary library(path);
        if (QFunctionPointer entry = library.resolve(symbol))
            return entry;
        errors << library.errorString();
    }
    qCWarning(lcModules, "the %s module could not be loaded: %s", what,
              qUtf8Printable(errors.isEmpty() ? QStringLiteral("not found in ") + candidates.join(u", ")
                                              : errors.join(u"; ")));
    return nullptr;
}
