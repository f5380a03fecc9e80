#pragma once

#include <QString>
#include <optional>
#include <vector>

class QWidget;

// What the study record's chart shows: a point per exam in the order they
// were taken, the score bands as coloured areas and the pass line.
struct ScoreChartData {
    struct Point {
        double score = 0;
        QString tip;  // date and score, shown when the pointer rests on the point
    };
    struct Band {
        double from = 0;
        double to = 0;  // already cut to the chart's top
        QString title;
        bool fail = false;
    };
    std::vector<Point> points;  // oldest first
    std::vector<Band> bands;    // lowest first
    std::optional<double> passLine;
    double top = 100;
};

// The chart of exam scores. Qt Charts is a set of libraries of its own that
// only this window needs, so the chart lives in a module that is loaded the
// first time a chart is made; start-up never loads it.
class ScoreChart {
public:
    virtual ~ScoreChart() = default;

    // The chart's widget; its parent owns it, and with it this object.
    virtual QWidget* Widget() = 0;
    virtual void SetData(const ScoreChartData& data) = 0;
};

// A new chart under parent, or nullptr when the chart module cannot be loaded
// (the reason is logged once); the window then shows the scores as a table alone.
ScoreChart* CreateScoreChart(QWidget* parent);

// The module's one entry point, looked up by name.
using CreateScoreChartFunction = ScoreChart* (*)(QWidget* parent);
inline constexpr char kCreateScoreChartSymbol[] = "qexam_create_score_chart";
