#pragma once

#include "history/StudyFigures.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;
class ScoreChart;
class StudyHistory;

// The study record (学习记录): how the user's exam scores move, which chapters
// he keeps getting wrong and what he has practised, for the bank in use. A
// summary, the chart of exam scores with the table of the same scores beside
// it (the chart's text alternative), the chapters weakest first with a
// button that practises each, the recent sessions, and the export of the
// whole record as CSV. Without any record yet it says so in one sentence.
// Created once at start-up, hidden; filled anew before every showing.
class TForm14 : public QDialog {
    Q_OBJECT

public:
    explicit TForm14(QWidget* parent = nullptr);

    void SetHistory(StudyHistory* history) { m_history = history; }
    // Starts the category practice of a chapter, exactly as 分类练习 does with
    // that chapter chosen and no type; set by start-up.
    std::function<void(const QString& chapter)> PracticeChapter;

    // Reads the record and the bank again and fills the window. False, after
    // a warning, when the record cannot be read.
    bool Reload();
    const StudyFigures& Figures() const { return m_figures; }

    QStackedWidget* 页面 = nullptr;
    QLabel* 无记录 = nullptr;
    QLabel* 练习题数 = nullptr;
    QLabel* 正确率 = nullptr;
    QLabel* 考试次数 = nullptr;
    QLabel* 最近成绩 = nullptr;
    QLabel* 最好成绩 = nullptr;
    QLabel* 及格线 = nullptr;
    QWidget* 成绩图区 = nullptr;
    QLabel* 无成绩图 = nullptr;  // stands in for the chart while there is no exam, or no chart module
    QTableWidget* 成绩表 = nullptr;
    QTableWidget* 章节表 = nullptr;
    QTableWidget* 最近记录 = nullptr;
    QPushButton* 导出CSV = nullptr;
    QPushButton* 关闭 = nullptr;

    // What the user does; tests call these as a click would.
    void 练习本章Click(const QString& chapter);
    void 导出CSVClick();

    // The chart, once made (nullptr before the first exam, or without the module).
    ScoreChart* Chart() const { return m_chart; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildSummary(QWidget* parent);
    QWidget* BuildScores(QWidget* parent);
    QWidget* BuildChapters(QWidget* parent);
    QWidget* BuildRecent(QWidget* parent);
    QLabel* AddFigure(QWidget* parent, class QGridLayout* grid, int column, const QString& caption);
    void ShowFigure(QLabel* value, const QString& text);
    void FillSummary();
    void FillScores();
    void FillChapters();
    void FillRecent();
    QString ChooseExportFile();

    StudyHistory* m_history = nullptr;
    StudyFigures m_figures;
    ScoreChart* m_chart = nullptr;
};
