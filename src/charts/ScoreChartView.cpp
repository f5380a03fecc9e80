// The chart of exam scores (libqexam_charts.so), behind the interface in
// ui/ScoreChart.h: the program loads it only when the study record window
// first shows a chart.
#include "ui/ScoreChart.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLineSeries>
#include <QToolTip>
#include <QValueAxis>
#include <cmath>

namespace {

// Light enough that the scores stay readable over them: the fail bands red,
// the passing ones greener the higher they lie.
QColor BandColour(const ScoreChartData::Band& band, int passingIndex) {
    if (band.fail)
        return QColor(255, 205, 205);
    static const QColor greens[] = {QColor(222, 242, 214), QColor(200, 233, 190), QColor(176, 222, 164),
                                    QColor(152, 210, 138)};
    return greens[std::min<size_t>(size_t(passingIndex), std::size(greens) - 1)];
}

QString Score(double score) { return QString::number(score, 'g', 15); }

class ScoreChartView : public QChartView, public ScoreChart {
public:
    explicit ScoreChartView(QWidget* parent) : QChartView(parent) {
        setObjectName(QStringLiteral("成绩图"));
        setAccessibleName(QStringLiteral("考试成绩图"));
        setRenderHint(QPainter::Antialiasing);
        setMinimumHeight(220);
        chart()->legend()->setAlignment(Qt::AlignBottom);
        chart()->setMargins(QMargins(4, 4, 4, 4));
    }

    QWidget* Widget() override { return this; }

    void SetData(const ScoreChartData& data) override {
        QChart* chart = this->chart();
        chart->removeAllSeries();
        for (QAbstractAxis* axis : chart->axes())
            chart->removeAxis(axis);
        m_tips.clear();

        const double left = 0.5;
        const double right = double(std::max<size_t>(data.points.size(), 1)) + 0.5;
        auto* xAxis = new QValueAxis(chart);
        xAxis->setRange(left, right);
        xAxis->setLabelFormat(QStringLiteral("%d"));
        xAxis->setTitleText(QStringLiteral("考试次序"));
        // A tick per exam while they fit, else as many as the axis has room for.
        if (data.points.size() <= 20) {
            xAxis->setTickType(QValueAxis::TicksDynamic);
            xAxis->setTickAnchor(1);
            xAxis->setTickInterval(1);
        }
        auto* yAxis = new QValueAxis(chart);
        yAxis->setRange(0, data.top);
        yAxis->setLabelFormat(QStringLiteral("%d"));
        yAxis->setTitleText(QStringLiteral("分数"));
        chart->addAxis(xAxis, Qt::AlignBottom);
        chart->addAxis(yAxis, Qt::AlignLeft);

        int passing = 0;
        for (const ScoreChartData::Band& band : data.bands) {
            auto* lower = new QLineSeries(chart);
            auto* upper = new QLineSeries(chart);
            lower->append({QPointF(left, band.from), QPointF(right, band.from)});
            upper->append({QPointF(left, band.to), QPointF(right, band.to)});
            auto* area = new QAreaSeries(upper, lower);
            // The range reads off the axis; the legend keeps to the grade, or it would be cut short.
            // Legend labels are rich text and the grade is the bank's: shown as it is written.
            area->setName(band.title.toHtmlEscaped());
            const QColor colour = BandColour(band, band.fail ? 0 : passing++);
            area->setColor(colour);
            area->setBorderColor(colour);
            Add(area, xAxis, yAxis);
        }
        if (data.passLine) {
            auto* line = new QLineSeries(chart);
            line->setName(QStringLiteral("及格线 %1分").arg(Score(*data.passLine)));
            line->append({QPointF(left, *data.passLine), QPointF(right, *data.passLine)});
            line->setPen(QPen(QColor(200, 0, 0), 2, Qt::DashLine));
            Add(line, xAxis, yAxis);
        }
        auto* scores = new QLineSeries(chart);
        scores->setObjectName(QStringLiteral("成绩"));
        scores->setName(QStringLiteral("成绩"));
        scores->setPen(QPen(QColor(0, 70, 160), 2));
        scores->setPointsVisible(true);
        // With a few exams each point carries its score; more would crowd.
        scores->setPointLabelsVisible(data.points.size() <= 20);
        scores->setPointLabelsFormat(QStringLiteral("@yPoint"));
        scores->setPointLabelsClipping(false);
        QStringList description;
        for (size_t i = 0; i < data.points.size(); ++i) {
            scores->append(double(i + 1), data.points[i].score);
            m_tips.push_back(data.points[i].tip);
            description << data.points[i].tip;
        }
        Add(scores, xAxis, yAxis);
        connect(scores, &QLineSeries::hovered, this, [this](const QPointF& point, bool state) { ShowTip(point, state); });
        // The same as the table of exam scores beside it, for a reader that cannot see the chart.
        setAccessibleDescription(description.join(QStringLiteral("；")));
    }

private:
    void Add(QAbstractSeries* series, QAbstractAxis* xAxis, QAbstractAxis* yAxis) {
        chart()->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }

    void ShowTip(const QPointF& point, bool state) {
        const long index = std::lround(point.x()) - 1;
        if (!state || index < 0 || size_t(index) >= m_tips.size()) {
            QToolTip::hideText();
            return;
        }
        // Plain text made rich on purpose: a grade from the bank that looks
        // like markup is shown as written, never run as markup.
        const QString tip = m_tips[size_t(index)].toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
        QToolTip::showText(QCursor::pos(), QLatin1String("<qt>") + tip + QLatin1String("</qt>"), this);
    }

    std::vector<QString> m_tips;
};

}  // namespace

extern "C" Q_DECL_EXPORT ScoreChart* qexam_create_score_chart(QWidget* parent) { return new ScoreChartView(parent); }
