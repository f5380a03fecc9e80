/*
 * Shows the study record for the current bank: six summary figures, an exam score chart with a
 * table of the same scores, a chapter table with a practise button in each row, and the most
 * recent sessions. Reload reads everything into m_figures at once, and each Fill method draws one
 * part from it. With empty figures, the stacked page shows only the no-record text and export is
 * disabled. A chapter button calls PracticeChapter and then reloads. Export picks a file, builds
 * CSV from the bank's stored sessions and answers, and saves it, reporting each failure in a
 * warning.
 */
#include "TForm14.h"

#include "common/MessageBoxes.h"
#include "history/SessionKind.h"
#include "history/StudyHistory.h"
#include "history/StudyRecordCsv.h"
#include "store/DbError.h"
#include "store/Tdm.h"
#include "ui/Controls.h"
#include "ui/ScoreChart.h"
#include "ui/Skin.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The most recent sessions the list shows; the export has them all.
constexpr int kRecentRows = 100;

// Turns seconds since the epoch into local time with minute precision.
QString When(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// rate is a fraction: 0.875 reads "87.5%", and a missing rate reads as a dash.
QString Percent(const std::optional<double>& rate) {
    return rate ? QString::number(*rate * 100, 'f', 1) + QLatin1Char('%') : QStringLiteral("—");
}

// A missing score reads as a dash, not as zero.
QString Points(const std::optional<double>& score) {
    return score ? FormatScore(*score) + QStringLiteral("分") : QStringLiteral("—");
}

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Skin::YouYuanPx(15, true));
    Skin::SetTextColor(label, QColor(0, 0, 160));
    return label;
}

// A read-only table of whole rows; the heading names it for assistive technology.
QTableWidget* Table(const char* name, const QString& accessibleName, const QStringList& columns, QWidget* parent) {
    // The number of column titles sets the number of columns. Rows are selected whole, cells
    // cannot be edited, all columns fit their contents and the last one stretches.
    auto* table = new QTableWidget(0, int(columns.size()), parent);
    table->setObjectName(QString::fromUtf8(name));
    table->setAccessibleName(accessibleName);
    table->setHorizontalHeaderLabels(columns);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->setAlternatingRowColors(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void SetCell(QTableWidget* table, int row, int column, const QString& text,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    // Each call creates a new item, and the table takes ownership of it.
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    table->setItem(row, column, item);
}

// The chart's scale: the fullest paper or the best score, whichever is higher,
// at least 100, up to the next ten.
double ChartTop(const StudyFigures& figures) {
    // Examples: no exams give 100. A best score of 92 on a paper with a full score of 150 gives
    // 150, and ceil(15) * 10 stays 150. A best score of 104.5 with no full score gives ceil(10.45)
    // * 10 = 110. value_or(0) keeps a missing full score from counting.
    double top = 100;
    for (const ExamPoint& exam : figures.exams)
        top = std::max({top, exam.score, exam.fullScore.value_or(0)});
    return std::ceil(top / 10) * 10;
}

ScoreChartData ChartData(const StudyFigures& figures) {
    ScoreChartData data;
    data.top = ChartTop(figures);
    data.passLine = figures.passLine;
    for (const ExamPoint& exam : figures.exams) {
        // Each point's tooltip gives its date and score, followed by the grade in full-width
        // brackets when there is one.
        QString tip = When(exam.when) + QLatin1Char('\n') + FormatScore(exam.score) + QStringLiteral("分");
        if (!exam.grade.isEmpty())
            tip += QStringLiteral("（") + exam.grade + QStringLiteral("）");
        data.points.push_back({exam.score, tip});
    }
    for (const ScoreBand& band : figures.bands) {
        // Bands are clipped to the chart's range, and dropped if nothing is left. With top 100, a
        // band from 90 to 120 becomes 90 to 100, and one from 100 to 120 disappears.
        const double from = std::max<double>(double(band.MinDF), 0);
        const double to = std::min<double>(double(band.MaxDF), data.top);
        if (from < to)
            data.bands.push_back({from, to, band.Titles, IsFailGrade(band.Titles)});
    }
    return data;
}

}  // namespace

TForm14::TForm14(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm14"));
    setWindowTitle(QStringLiteral("学习记录"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(Skin::YouYuanPx(13));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    // Page 0 is the no-record text and page 1 the content. Reload picks between them.
    页面 = new QStackedWidget(this);
    页面->setObjectName(QStringLiteral("页面"));
    layout->addWidget(页面, 1);
    无记录 = new QLabel(QStringLiteral("还没有学习记录。做完一次练习或模拟考试后，这里会显示您的成绩变化和薄弱章节。"), 页面);
    无记录->setObjectName(QStringLiteral("无记录"));
    无记录->setWordWrap(true);
    无记录->setAlignment(Qt::AlignCenter);
    无记录->setFont(Skin::YouYuanPx(18));
    Skin::SetTextColor(无记录, QColor(0, 0, 160));
    页面->addWidget(无记录);

    auto* content = new QWidget(页面);
    content->setObjectName(QStringLiteral("记录"));
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(BuildSummary(content));
    // The scores row and the lower row share the height 5 to 6. Below, the chapters and the recent
    // sessions share the width 3 to 2.
    rows->addWidget(BuildScores(content), 5);
    auto* lower = new QHBoxLayout;
    lower->addWidget(BuildChapters(content), 3);
    lower->addWidget(BuildRecent(content), 2);
    rows->addLayout(lower, 6);
    页面->addWidget(content);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The buttons get an empty rectangle because the layout sizes them, with at least 110x36 each.
    导出CSV = Controls::Button(this, QStringLiteral("导出CSV"), QStringLiteral("导出CSV"), {}, Skin::YouYuanPx(13, true),
                               "document-save.png", 20);
    关闭 = Controls::Button(this, QStringLiteral("关闭"), QStringLiteral("关闭"), {}, Skin::YouYuanPx(13, true),
                            "exit.png", 20);
    for (QPushButton* button : {导出CSV, 关闭}) {
        button->setMinimumSize(110, 36);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(导出CSV, &QPushButton::clicked, this, [this] { 导出CSVClick(); });
    connect(关闭, &QPushButton::clicked, this, [this] { close(); });
}

// The caption becomes the value label's object name, which ShowFigure uses for the accessible
// name. The value starts as a dash until Reload fills it.
QLabel* TForm14::AddFigure(QWidget* parent, QGridLayout* grid, int column, const QString& caption) {
    auto* name = new QLabel(caption, parent);
    name->setAlignment(Qt::AlignCenter);
    Skin::SetTextColor(name, QColor(80, 80, 80));
    auto* value = new QLabel(QStringLiteral("—"), parent);
    value->setObjectName(caption);
    value->setAlignment(Qt::AlignCenter);
    value->setFont(Skin::YouYuanPx(20, true));
    Skin::SetTextColor(value, QColor(0, 0, 160));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ShowFigure(value, value->text());
    grid->addWidget(name, 0, column);
    grid->addWidget(value, 1, column);
    return value;
}

// A figure read alone would say only its number: the reader hears the caption with it.
void TForm14::ShowFigure(QLabel* value, const QString& text) {
    value->setText(text);
    // Example: the 正确率 label showing "87.5%" has the accessible name "正确率：87.5%".
    value->setAccessibleName(value->objectName() + QStringLiteral("：") + text);
}

QWidget* TForm14::BuildSummary(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("概况"));
    // The box paints its own background in the skin's work area colour, so the figures stand on a
    // panel.
    box->setAttribute(Qt::WA_StyledBackground);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Skin::WorkAreaColor());
    box->setPalette(palette);
    auto* grid = new QGridLayout(box);
    练习题数 = AddFigure(box, grid, 0, QStringLiteral("练习题数"));
    正确率 = AddFigure(box, grid, 1, QStringLiteral("正确率"));
    考试次数 = AddFigure(box, grid, 2, QStringLiteral("考试次数"));
    最近成绩 = AddFigure(box, grid, 3, QStringLiteral("最近成绩"));
    最好成绩 = AddFigure(box, grid, 4, QStringLiteral("最好成绩"));
    及格线 = AddFigure(box, grid, 5, QStringLiteral("及格线"));
    return box;
}

QWidget* TForm14::BuildScores(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->addWidget(Heading(QStringLiteral("考试成绩变化"), box));
    // This area holds the 无成绩图 label. FillScores adds the chart widget to it the first time there
    // are scores to draw.
    成绩图区 = new QWidget(box);
    成绩图区->setObjectName(QStringLiteral("成绩图区"));
    auto* chartLayout = new QVBoxLayout(成绩图区);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    无成绩图 = new QLabel(成绩图区);
    无成绩图->setObjectName(QStringLiteral("无成绩图"));
    无成绩图->setAlignment(Qt::AlignCenter);
    无成绩图->setWordWrap(true);
    chartLayout->addWidget(无成绩图);
    left->addWidget(成绩图区, 1);
    row->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    right->addWidget(Heading(QStringLiteral("考试成绩表"), box));
    成绩表 = Table("成绩表", QStringLiteral("考试成绩表"),
                   {QStringLiteral("次序"), QStringLiteral("日期"), QStringLiteral("得分"), QStringLiteral("等级")}, box);
    // The table carries the same scores as the chart, as text.
    成绩表->setAccessibleDescription(QStringLiteral("成绩图的文字版：每次模拟考试的日期、得分和等级"));
    right->addWidget(成绩表, 1);
    row->addLayout(right, 2);
    return box;
}

QWidget* TForm14::BuildChapters(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Heading(QStringLiteral("章节掌握情况（薄弱的在前）"), box));
    章节表 = Table("章节表", QStringLiteral("章节掌握情况"),
                   {QStringLiteral("章节"), QStringLiteral("正确率"), QStringLiteral("做过题数"),
                    QStringLiteral("现错题数"), QStringLiteral("练习")},
                   box);
    // The chapter's name takes the room; the button only what it needs.
    章节表->horizontalHeader()->setStretchLastSection(false);
    // The chapter name takes the spare width instead of the button column.
    章节表->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    章节表->setAccessibleDescription(QStringLiteral("正确率最低的章节在前，每章可直接开始练习"));
    column->addWidget(章节表, 1);
    return box;
}

QWidget* TForm14::BuildRecent(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Heading(QStringLiteral("最近记录"), box));
    最近记录 = Table("最近记录", QStringLiteral("最近记录"),
                     {QStringLiteral("日期"), QStringLiteral("类型"), QStringLiteral("名称"), QStringLiteral("已答"),
                      QStringLiteral("答对"), QStringLiteral("成绩")},
                     box);
    column->addWidget(最近记录, 1);
    return box;
}

void TForm14::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Large enough for the chart and both tables, never past the work area.
    if (const QScreen* target = screen()) {
        const QRect area = target->availableGeometry();
        // Example: a 1366x728 work area gives 1120 by 668, and the window is then centred in that
        // area.
        resize(std::min(1120, area.width() - 40), std::min(760, area.height() - 60));
        move(area.center() - rect().center());
    }
}

bool TForm14::Reload() {
    // Without a history or a data module, nothing is read and the window keeps what it showed
    // before.
    if (!m_history || !dm)
        return false;
    try {
        m_figures = ReadStudyFigures(*m_history, *dm);
    } catch (const DbError& e) {
        // A failed read leaves the window as it was and reports the reason.
        Messages().Warning(QStringLiteral("读取学习记录失败，原因：") + e.Message());
        return false;
    }
    页面->setCurrentIndex(m_figures.Empty() ? 0 : 1);
    // With no record at all, there is nothing to export.
    导出CSV->setEnabled(!m_figures.Empty());
    FillSummary();
    FillScores();
    FillChapters();
    FillRecent();
    return true;
}

void TForm14::FillSummary() {
    ShowFigure(练习题数, QString::number(m_figures.questionsPractised));
    ShowFigure(正确率, Percent(m_figures.RightRate()));
    ShowFigure(考试次数, QString::number(m_figures.examsTaken));
    ShowFigure(最近成绩, Points(m_figures.lastScore));
    ShowFigure(最好成绩, Points(m_figures.bestScore));
    ShowFigure(及格线, Points(m_figures.passLine));
}

void TForm14::FillScores() {
    const std::vector<ExamPoint>& exams = m_figures.exams;
    成绩表->setRowCount(int(exams.size()));
    for (int i = 0; i < int(exams.size()); ++i) {
        const ExamPoint& exam = exams[size_t(i)];
        // Rows are numbered from 1, in the order the figures list the exams.
        SetCell(成绩表, i, 0, QString::number(i + 1), Qt::AlignCenter);
        SetCell(成绩表, i, 1, When(exam.when));
        SetCell(成绩表, i, 2, FormatScore(exam.score), Qt::AlignRight | Qt::AlignVCenter);
        SetCell(成绩表, i, 3, exam.grade);
    }
    // Newest at hand: the list grows downwards.
    if (!exams.empty())
        成绩表->scrollToBottom();

    // With no exams, the explanation shows and any chart made earlier is hidden, so no stale chart
    // remains.
    if (exams.empty()) {
        无成绩图->setText(QStringLiteral("还没有模拟考试成绩，考过之后这里会画出成绩的变化。"));
        无成绩图->show();
        if (m_chart)
            m_chart->Widget()->hide();
        return;
    }
    // The chart is created once and then reused by later reloads.
    if (!m_chart) {
        m_chart = CreateScoreChart(成绩图区);
        if (m_chart)
            成绩图区->layout()->addWidget(m_chart->Widget());
    }
    // When CreateScoreChart gives no chart, the text points the user to the table, which still
    // holds every score.
    if (!m_chart) {
        无成绩图->setText(QStringLiteral("成绩图无法显示，各次成绩见右边的考试成绩表。"));
        无成绩图->show();
        return;
    }
    无成绩图->hide();
    m_chart->SetData(ChartData(m_figures));
    m_chart->Widget()->show();
}

void TForm14::FillChapters() {
    const std::vector<ChapterFigures>& chapters = m_figures.chapters;
    章节表->setRowCount(int(chapters.size()));
    for (int i = 0; i < int(chapters.size()); ++i) {
        const ChapterFigures& chapter = chapters[size_t(i)];
        SetCell(章节表, i, 0, chapter.chapter);
        SetCell(章节表, i, 1, Percent(chapter.RightRate()), Qt::AlignRight | Qt::AlignVCenter);
        SetCell(章节表, i, 2, QString::number(chapter.seen), Qt::AlignRight | Qt::AlignVCenter);
        SetCell(章节表, i, 3, QString::number(chapter.wrongNow), Qt::AlignRight | Qt::AlignVCenter);
        // Each row gets a new button. setCellWidget replaces any button that was in that cell
        // earlier.
        auto* practise = new QPushButton(QStringLiteral("练习本章"));
        practise->setObjectName(QStringLiteral("练习本章%1").arg(i));
        practise->setAccessibleName(QStringLiteral("练习本章：") + chapter.chapter);
        // In a dialog, push buttons default to auto-default, so Enter could press one. This turns
        // that off.
        practise->setAutoDefault(false);
        practise->setCursor(Qt::PointingHandCursor);
        // The lambda captures the chapter name by value, so it stays valid after a reload replaces
        // m_figures.
        connect(practise, &QPushButton::clicked, this, [this, name = chapter.chapter] { 练习本章Click(name); });
        章节表->setCellWidget(i, 4, practise);
    }
}

void TForm14::FillRecent() {
    // At most kRecentRows sessions are shown, taken from the start of the list in the order the
    // figures give them.
    const int count = std::min<int>(int(m_figures.sessions.size()), kRecentRows);
    最近记录->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        const HistorySession& session = m_figures.sessions[size_t(i)];
        SetCell(最近记录, i, 0, When(session.endedAt));
        SetCell(最近记录, i, 1, SessionKindTitle(session.kind));
        SetCell(最近记录, i, 2, session.name);
        SetCell(最近记录, i, 3, QString::number(session.answered), Qt::AlignRight | Qt::AlignVCenter);
        SetCell(最近记录, i, 4, QString::number(session.right), Qt::AlignRight | Qt::AlignVCenter);
        // A session without a score leaves the cell empty instead of showing a dash.
        SetCell(最近记录, i, 5, session.score ? FormatScore(*session.score) + QStringLiteral("分") : QString(),
                Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TForm14::练习本章Click(const QString& chapter) {
    // Without a PracticeChapter callback, the button does nothing.
    if (!PracticeChapter)
        return;
    PracticeChapter(chapter);
    // The practice and its result close together and the window manager may
    // leave no window with the keys: this one takes them back, as the window
    // the user returns to. What was just practised shows at once.
    if (isVisible())
        activateWindow();
    Reload();
}

QString TForm14::ChooseExportFile() {
    // The documents folder where there is one, else home: never the program's
    // own folder, where the dialog would otherwise start.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // The suggested file name carries the current date as yyyyMMdd.
    const QString name =
        QStringLiteral("学习记录-%1.csv").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    QFileDialog dialog(this, QStringLiteral("导出CSV"), QDir(folder).filePath(name),
                       QStringLiteral("CSV 文件 (*.csv)"));
    dialog.setObjectName(QStringLiteral("导出CSV对话框"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The question whether to replace a file is the program's own box.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog, or one with no selection, returns an empty path, which 导出CSVClick treats
    // as no export.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    // Declining to replace an existing file also returns an empty path.
    if (QFileInfo::exists(path) && !Messages().Question(QStringLiteral("该文件已存在，是否替换？")))
        return {};
    return path;
}

void TForm14::导出CSVClick() {
    if (!m_history || !dm)
        return;
    const QString path = ChooseExportFile();
    if (path.isEmpty())
        return;
    QByteArray bytes;
    try {
        // Both the bank identity and the reads can throw DbError. Without a history to read, the
        // CSV is built from empty lists.
        const QString bank = m_history->BankIdentity(*dm);
        const HistoryDb* record = m_history->ForReading();
        bytes = record ? StudyRecordCsv(record->Sessions(bank), record->Answers(bank)) : StudyRecordCsv({}, {});
    } catch (const DbError& e) {
        Messages().Warning(QStringLiteral("导出学习记录失败，原因：") + e.Message());
        return;
    }
    // An empty failure text means the file was saved.
    if (const QString failure = SaveStudyRecordCsv(path, bytes); !failure.isEmpty()) {
        Messages().Warning(QStringLiteral("导出学习记录失败，原因：") + failure);
        return;
    }
    // The path is shown with the platform's own separators.
    Messages().Information(QStringLiteral("学习记录已导出到：") + QDir::toNativeSeparators(path));
}
