#include "ScoreChart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcCharts, "qexam.charts", QtWarningMsg)

CreateScoreChartFunction LoadModule() {
    // Beside the program when installed; tests find the build's copy.
    QStringList candidates{
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libqexam_charts.so"))};
#ifdef QEXAM_CHARTS_MODULE_PATH
    candidates << QStringLiteral(QEXAM_CHARTS_MODULE_PATH);
#endif
    QStringList errors;
    for (const QString& path : candidates) {
        if (!QFile::exists(path))
            continue;
        // Never unloaded: its charts and their classes live until the program ends.
        QLibrary library(path);
        if (auto create = reinterpret_cast<CreateScoreChartFunction>(library.resolve(kCreateScoreChartSymbol)))
            return create;
        errors << library.errorString();
    }
    qCWarning(lcCharts, "the chart module could not be loaded: %s",
              qUtf8Printable(errors.isEmpty() ? QStringLiteral("libqexam_charts.so not found") : errors.join(u"; ")));
    return nullptr;
}

}  // namespace

ScoreChart* CreateScoreChart(QWidget* parent) {
    static const CreateScoreChartFunction create = LoadModule();
    return create ? create(parent) : nullptr;
}
