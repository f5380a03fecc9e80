/*
 * Creates score charts through an entry point that is looked up only once in the separately loaded
 * chart module, giving nullptr when it cannot be found.
 */
#include "ScoreChart.h"

#include "ModuleLoader.h"

#ifndef QEXAM_CHARTS_MODULE_PATH
#define QEXAM_CHARTS_MODULE_PATH nullptr
#endif

ScoreChart* CreateScoreChart(QWidget* parent) {
    static const auto create = reinterpret_cast<CreateScoreChartFunction>(ResolveModuleEntry(
        ModuleCandidates(QStringLiteral("libqexam_charts.so"), QEXAM_CHARTS_MODULE_PATH), kCreateScoreChartSymbol,
        "chart"));
    return create ? create(parent) : nullptr;
}
