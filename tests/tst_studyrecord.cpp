// The study record through the real windows: practices and exams taken from
// the main window's buttons end up in 学习记录, whose chart, tables and
// buttons are checked offscreen; the export and a record that cannot be
// written or read.
#include "BankFixture.h"
#include "FakeMessages.h"
#include "ModalDriver.h"
#include "ProgramWindows.h"
#include "app/AppWindows.h"
#include "store/Tdm.h"
#include "ui/QuestionView.h"
#include "ui/ScoreChart.h"
#include "ui/exam/TForm6.h"
#include "ui/exam/TForm7.h"
#include "ui/exam/TForm8.h"
#include "ui/history/TForm14.h"
#include "ui/main/TForm1.h"
#include "ui/practice/TForm10.h"
#include "ui/practice/TForm2.h"

#include <QChartView>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

QStringList Column(const QTableWidget* table, int column) {
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

QList<QPointF> SeriesPoints(ScoreChart* chart, const QString& name) {
    auto* view = qobject_cast<QChartView*>(chart->Widget());
    if (!view)
        return {};
    for (QAbstractSeries* series : view->chart()->series())
        if (series->name() == name)
            return static_cast<QLineSeries*>(series)->points();
    return {};
}

}  // namespace

class TestStudyRecord : public QObject {
    Q_OBJECT

    std::unique_ptr<BankFixture> m_bank;
    std::unique_ptr<ProgramWindows> m_program;

    TForm14& Record() { return *m_program->windows->Form14; }

    // In the practice window now opening: answer each question with
    // `buttons` (1 = A, 0 = leave it), moving on, then end with 确定.
    void PractiseAndConfirm(QList<int> buttons) {
        ModalDriver::OnNextModal([buttons](QWidget* modal) {
            auto* practice = qobject_cast<TForm2*>(modal);
            QVERIFY(practice);
            for (int button : buttons) {
                if (button)
                    practice->View->答题[button - 1]->click();
                practice->下一题->click();
            }
            ModalDriver::OnNextModal([](QWidget* result) { qobject_cast<TForm10*>(result)->确定->click(); });
            practice->结束->click();
        });
    }
    void BankPractice(QList<int> buttons) {
        ModalDriver::OnNextModal([this, buttons](QWidget* modal) {
            PractiseAndConfirm(buttons);
            modal->findChild<QPushButton*>("安全法规")->click();
        });
        m_program->main->试题练习->click();
    }
    void CategoryPractice(const QString& chapter, QList<int> buttons) {
        ModalDriver::OnNextModal([this, chapter, buttons](QWidget* modal) {
            for (QRadioButton* radio : modal->findChildren<QRadioButton*>())
                if (radio->text() == chapter)
                    radio->setChecked(true);
            PractiseAndConfirm(buttons);
            modal->findChild<QPushButton*>("sBitBtn1")->click();
        });
        m_program->main->分类练习->click();
    }
    // An exam of two questions answered with `buttons`, handed in, left.
    void Exam(QList<int> buttons) {
        ModalDriver::OnNextModal([](QWidget* modal) { qobject_cast<TForm8*>(modal)->sBitBtn1->click(); });
        m_program->main->模拟考试->click();
        TForm6& exam = *m_program->windows->Form6;
        QVERIFY(exam.isVisible());
        for (int button : buttons) {
            if (button)
                exam.View->答题[button - 1]->click();
            exam.下一题->click();
        }
        ModalDriver::OnNextModal([](QWidget* modal) { qobject_cast<TForm7*>(modal)->sBitBtn2->click(); });
        exam.交卷->click();
        QVERIFY(!exam.isVisible());
    }
    // Opens 学习记录 and runs during while it is up; closes it afterwards.
    void WithRecord(const std::function<void(TForm14&)>& during) {
        bool shown = false;
        ModalDriver::OnNextModal([&](QWidget* modal) {
            shown = modal == &Record();
            if (shown)
                during(Record());
            modal->close();
        });
        m_program->main->学习记录->click();
        QVERIFY(shown);
    }
    // Exports through the file dialog, answering it with path.
    void Export(TForm14& record, const QString& path) {
        ModalDriver::OnNextModal([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            // As a user types the name into the dialog's own field.
            dialog->setDirectory(QFileInfo(path).path());
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            name->setText(QFileInfo(path).fileName());
            QMetaObject::invokeMethod(dialog, "accept");  // as the dialog's own save button does
        });
        record.导出CSV->click();
    }

private slots:
    void init() {
        m_bank = std::make_unique<BankFixture>();
        const QStringList sections{"法律法规", "法律法规", "火灾预防", "火灾预防"};
        for (int i = 0; i < 4; ++i) {
            QuestionRow row;
            row.TitleID = QString("Q%1").arg(i + 1);
            row.ExamName = "安全法规";
            row.Sections = sections[i];
            row.Subjects = i < 2 ? "01" : "02";
            row.TitleValue = "50";
            // The exam draws two single-choice questions: 法律法规's, always the same two.
            if (i >= 2) {
                row.QuestionTypes = "判断";
                row.TitleItems = "正确|错误";
                row.TitleAnswer = "对";
            }
            m_bank->AddQuestion(row);
        }
        m_bank->Insert("TitleTypeValue", {{"SoftTitle", "消防考试"}, {"RadioNum", "2"}, {"MultiSelectNum", "0"},
                                          {"JudgeNum", "0"}, {"ExamTime", 60}});
        m_bank->Insert("dfInfo", {{"MinDF", 0}, {"MaxDF", 60}, {"Titles", "不及格"}, {"Msg", ""}, {"LenMsg", ""}});
        m_bank->Insert("dfInfo", {{"MinDF", 60}, {"MaxDF", 101}, {"Titles", "及格"}, {"Msg", ""}, {"LenMsg", ""}});
        m_program = std::make_unique<ProgramWindows>(*m_bank);
    }
    void cleanup() {
        m_program->CheckClean();
        m_program.reset();
        m_bank.reset();
    }

    void withoutRecordOneSentence() {
        WithRecord([](TForm14& record) {
            QCOMPARE(record.页面->currentWidget(), record.无记录);
            QCOMPARE(record.无记录->text(),
                     QString("还没有学习记录。做完一次练习或模拟考试后，这里会显示您的成绩变化和薄弱章节。"));
            QVERIFY(!record.导出CSV->isEnabled());
            QVERIFY(!record.Chart());
        });
        QVERIFY(m_program->messages->shown.isEmpty());
        QVERIFY(!QFile::exists(m_program->historyFolder.filePath("history.sqlite")));  // reading made nothing
    }

    // Two practices and two exams: both scores on the chart and in its
    // table, the chapter answered worst first, 练习本章 starting that
    // chapter's category practice, the sessions newest first.
    void practicesAndExamsShowInTheRecord() {
        BankPractice({1, 1});                // 法律法规: both right
        CategoryPractice("火灾预防", {2, 2});  // 火灾预防: both wrong
        Exam({1, 1});                         // 法律法规 again: 100 points
        Exam({1, 0});                         // 50 points
        QVERIFY(m_program->messages->shown.isEmpty());

        WithRecord([this](TForm14& record) {
            QCOMPARE(record.页面->currentIndex(), 1);
            QCOMPARE(record.考试次数->text(), QString("2"));
            QCOMPARE(record.最近成绩->text(), QString("50分"));
            QCOMPARE(record.最好成绩->text(), QString("100分"));
            QCOMPARE(record.及格线->text(), QString("60分"));
            QCOMPARE(record.练习题数->text(), QString("4"));
            QCOMPARE(record.最近成绩->accessibleName(), QString("最近成绩：50分"));

            QVERIFY(record.Chart());
            QCOMPARE(SeriesPoints(record.Chart(), "成绩"), (QList<QPointF>{{1, 100}, {2, 50}}));
            const QList<QPointF> pass = SeriesPoints(record.Chart(), "及格线 60分");
            QVERIFY(!pass.isEmpty() && pass.first().y() == 60 && pass.last().y() == 60);
            QCOMPARE(Column(record.成绩表, 2), (QStringList{"100", "50"}));
            QCOMPARE(Column(record.成绩表, 3), (QStringList{"及格", "不及格"}));
            QVERIFY(!record.Chart()->Widget()->accessibleName().isEmpty());

            QCOMPARE(Column(record.章节表, 0), (QStringList{"火灾预防", "法律法规"}));
            QCOMPARE(record.章节表->item(0, 3)->text(), QString("2"));  // both marked wrong now
            QVERIFY(m_program->messages->shown.isEmpty());
            QCOMPARE(Column(record.最近记录, 1), (QStringList{"模拟考试", "模拟考试", "分类练习", "试题练习"}));
            QCOMPARE(Column(record.最近记录, 2).mid(2), (QStringList{"火灾预防", "安全法规"}));

            // 练习本章: the category practice of 火灾预防, as 分类练习 starts it.
            auto* practise = qobject_cast<QPushButton*>(record.章节表->cellWidget(0, 4));
            QVERIFY(practise);
            QCOMPARE(practise->accessibleName(), QString("练习本章：火灾预防"));
            QStringList ids;
            QString caption, progress;
            ModalDriver::OnNextModal([&](QWidget* modal) {
                auto* practice = qobject_cast<TForm2*>(modal);
                QVERIFY(practice);
                caption = practice->windowTitle();
                progress = practice->Engine.FProgressName;
                for (int i = 0; i < practice->Engine.List.Count(); ++i)
                    ids << practice->Engine.List.At(i).AskID;
                practice->View->答题[0]->click();  // right this time
                ModalDriver::OnNextModal([](QWidget* result) { qobject_cast<TForm10*>(result)->确定->click(); });
                practice->结束->click();
            });
            // Saved under the same name as 分类练习 saved it: the same offer to resume.
            m_program->messages->Answer({false});
            practise->click();
            QCOMPARE(m_program->messages->Log(), QStringList{"Q:是否要加载到上次练习进度？"});
            QCOMPARE(caption, QString("分类练习"));
            QCOMPARE(progress, QString("火灾预防"));
            QCOMPARE(ids, (QStringList{"Q3", "Q4"}));
            // The window shows what was just practised.
            QCOMPARE(record.最近记录->rowCount(), 5);
            QCOMPARE(Column(record.章节表, 0), (QStringList{"火灾预防", "法律法规"}));  // 1 of 3 right
            QCOMPARE(record.章节表->item(0, 3)->text(), QString("1"));
        });
        QCOMPARE(m_program->messages->shown.size(), 1);
    }

    // A grade from the bank that looks like markup is shown as written.
    void bankTextsStayText() {
        m_bank->Exec("update dfInfo set Titles='<b>及格</b>' where MinDF=60");
        Exam({1, 1});
        WithRecord([](TForm14& record) {
            QVERIFY(record.Chart());
            auto* view = qobject_cast<QChartView*>(record.Chart()->Widget());
            QVERIFY(view);
            QStringList shown;
            for (QGraphicsItem* item : view->scene()->items())
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
                    shown << text->toPlainText();
            QVERIFY2(shown.contains("<b>及格</b>"), qPrintable(shown.join('|')));
            QCOMPARE(record.成绩表->item(0, 3)->text(), QString("<b>及格</b>"));
        });
    }

    // The export writes the file the user picks, asks before replacing one,
    // and says where it went.
    void exportAsCsv() {
        BankPractice({1, 2});
        QTemporaryDir folder;
        const QString path = folder.filePath("学习记录.csv");
        WithRecord([&](TForm14& record) {
            Export(record, path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF开始时间,"));
            const QStringList lines = QString::fromUtf8(bytes).split("\r\n", Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 3);
            QVERIFY(lines[1].contains(",试题练习,安全法规,") && lines[1].endsWith(",Q1,法律法规,单选,A,对"));
            QVERIFY(lines[2].endsWith(",Q2,法律法规,单选,B,错"));
            file.close();

            m_program->messages->Answer({false});
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("mine");
            file.close();
            Export(record, path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("mine"));
        });
        QCOMPARE(m_program->messages->Log(),
                 (QStringList{"I:学习记录已导出到：" + path, "Q:该文件已存在，是否替换？"}));
    }

    // A record file that cannot be opened: the practices go on and write
    // their marks, the user hears of it once, and the window says why it stays shut.
    void unreadableRecord() {
        QFile damaged(m_program->historyFolder.filePath("history.sqlite"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        BankPractice({2, 0});
        m_program->messages->Answer({false});  // not where the last one stopped
        BankPractice({0, 2});
        QCOMPARE(m_bank->Scalar("select group_concat(ErrorNum) from BankTestlib order by rowid").toString(),
                 QString("1,1,0,0"));
        const QStringList log = m_program->messages->Log();
        QCOMPARE(log.size(), 2);  // one warning, and the question to resume
        QVERIFY(log[0].startsWith("W:学习记录保存失败，原因："));
        QCOMPARE(log[1], QString("Q:是否要加载到上次练习进度？"));
        m_program->messages->shown.clear();

        m_program->main->学习记录->click();
        QVERIFY(!Record().isVisible());
        QCOMPARE(m_program->messages->shown.size(), 1);
        QVERIFY(m_program->messages->shown[0].text.startsWith("读取学习记录失败，原因："));
    }
};

QTEST_MAIN(TestStudyRecord)
#include "tst_studyrecord.moc"
