// The exam window, its result window and notice, and whole exams started
// from the main window, with the bank checked afterwards.
#include "BankFixture.h"
#include "FakeMessages.h"
#include "ProgramWindows.h"
#include "Records.h"
#include "ModalDriver.h"
#include "app/AppWindows.h"
#include "ui/main/TForm1.h"
#include "ui/exam/AnswerCard.h"
#include "ui/exam/TForm6.h"
#include "ui/exam/TForm7.h"
#include "ui/exam/TForm8.h"
#include "store/Tdm.h"
#include "ui/QuestionView.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {
// How HandIn answers the result window: with its first button, its second button, or its frame's
// close box.
enum class Choice { Review, Exit, CloseBox };

// While it lives, closes any modal window that opens and remembers that one did.
class UnexpectedModals {
public:
    // A timer polls every 10 ms, so a modal window is caught only while events are being
    // processed, for instance inside that window's own exec.
    UnexpectedModals() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                appeared = true;
                modal->close();
            }
        });
        m_timer.start();
    }
    bool appeared = false;

private:
    QTimer m_timer;
};
}  // namespace

// Each test gets its own bank of twelve questions and new exam and result windows. cleanup ends
// any running exam first, so the exam's refusal to close cannot leave it open.
class TestExamWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<BankFixture> m_bank;
    std::unique_ptr<Tdm> m_module;
    std::unique_ptr<FakeMessages> m_messages;
    std::unique_ptr<TForm6> m_exam;
    std::unique_ptr<TForm7> m_result;

    // Shows the exam window over a paper of the given types and right answers.
    TForm6& Start(const QStringList& types, const QStringList& rights, double value = 1, int seconds = 3600) {
        // The paper is rebuilt in the window's own list, so a second Start on the same windows is
        // a new exam on the same objects. Making the exam the active window lets key clicks reach
        // it.
        QuestionList& list = m_exam->Questions();
        list.Clear();
        for (int i = 0; i < types.size(); ++i)
            list.FQuestions.push_back(Record(i, types[i], rights[i], value));
        list.FinishLoad();
        m_exam->SetExamSeconds(seconds);
        m_exam->show();
        QApplication::setActiveWindow(m_exam.get());
        return *m_exam;
    }
    TForm6& StartSingles(int count, double value = 1) {
        return Start(QStringList(count, "单选"), QStringList(count, "A"), value);
    }
    // Keys default to the keypad modifier because the window ignores the main keyboard's digits.
    // They go to the focused widget when it belongs to the exam, and otherwise to the exam window
    // itself.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::KeypadModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == m_exam.get() ? focus : m_exam.get(), Qt::Key(key), modifiers);
    }
    void ClickCell(TForm6& exam, int row, int col) {
        AnswerCard* card = exam.题卡表;
        const QModelIndex index = card->model()->index(row, col);
        // scrollTo comes first, so the centre of visualRect lies inside the viewport for a cell
        // that was scrolled out of view.
        card->scrollTo(index);
        QTest::mouseClick(card->viewport(), Qt::LeftButton, {}, card->visualRect(index).center());
    }
    QString Cell(TForm6& exam, int row, int col) { return exam.题卡表->CellText(row, col); }
    QList<int> Selected(TForm6& exam) { return {exam.题卡表->currentRow(), exam.题卡表->currentColumn()}; }
    QString Title(TForm6& exam) { return exam.View->TitleCaption->text(); }

    // Seen in the result window by HandIn.
    QStringList m_boxesWhileResultOpen;
    QColor m_gradeColour;
    // Hands in (by `handIn`) and answers the result window; returns its texts.
    QStringList HandIn(TForm6& exam, Choice choice, const std::function<void()>& handIn = {}) {
        QStringList texts;
        QWindow* owner = nullptr;
        // The handler has to be registered before the hand-in, because the result window runs
        // modally inside the click. Its labels, colour and the message log are read before the
        // chosen button or the close box dismisses it.
        ModalDriver::OnNextModal([&](QWidget* modal) {
            auto* result = qobject_cast<TForm7*>(modal);
            QVERIFY(result);
            owner = result->windowHandle()->transientParent();
            m_boxesWhileResultOpen = m_messages->Log();
            m_gradeColour = result->及格->palette().color(QPalette::WindowText);
            for (QLabel* label : {result->总题数, result->答对数, result->得分, result->及格, result->及格说明, result->信息})
                texts << label->text();
            if (choice == Choice::Review)
                result->sBitBtn1->click();
            else if (choice == Choice::Exit)
                result->sBitBtn2->click();
            else
                result->close();
        });
        if (handIn)
            handIn();
        else
            exam.交卷->click();
        // On failure QCOMPARE returns from the enclosing function, which cannot compile in a
        // function returning QStringList, so it runs in a lambda called at once.
        [&] { QCOMPARE(owner, exam.windowHandle()); }();  // the result stood over the exam
        return texts;
    }
    // The bands run from 0 to below 60 and from 60 to below 100, so 100 falls in neither.
    void AddBands() {
        m_bank->Insert("dfInfo", {{"MinDF", 0}, {"MaxDF", 60}, {"Titles", "不及格"}, {"Msg", "继续努力"}, {"LenMsg", "多练习"}});
        m_bank->Insert("dfInfo", {{"MinDF", 60}, {"MaxDF", 100}, {"Titles", "合格"}, {"Msg", "恭喜"}, {"LenMsg", "再接再厉"}});
    }

private slots:
    void init() {
        m_bank = std::make_unique<BankFixture>();
        // The twelve inserts run in one transaction. dm points at the module while the test runs
        // and is cleared in cleanup before the module is destroyed.
        m_bank->Exec("begin");
        for (int i = 1; i <= 12; ++i) {
            QuestionRow row;
            row.TitleID = QString("Q%1").arg(i);
            m_bank->AddQuestion(row);
        }
        m_bank->Exec("commit");
        m_module = m_bank->Open();
        dm = m_module.get();
        m_messages = std::make_unique<FakeMessages>();
        m_exam = std::make_unique<TForm6>();
        m_result = std::make_unique<TForm7>();
        // The result window is owned by the test and lent to the exam window, which opens it at
        // hand-in.
        m_exam->SetResultWindow(m_result.get());
    }
    void cleanup() {
        // Finish returns the modal handlers that were never used; they are checked only at the
        // end, once the windows and bank are gone.
        const QStringList missed = ModalDriver::Finish();
        if (m_exam->isVisible()) {
            // FExamOver must be set first, or close would be refused with the message seen in
            // closingIsRefusedDuringTheExam.
            m_exam->Engine.FExamOver = true;
            m_exam->close();
        }
        QVERIFY2(m_messages->unexpected.isEmpty(), qPrintable(m_messages->unexpected.join(',')));
        m_exam.reset();
        m_result.reset();
        m_messages.reset();
        dm = nullptr;
        m_module.reset();
        m_bank.reset();
        QVERIFY2(ModalDriver::VisibleTopLevels().isEmpty(), qPrintable(ModalDriver::VisibleTopLevels().join(',')));
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(',')));
    }

    void layoutFollowsTheWorkArea() {
        TForm6& exam = StartSingles(100);
        const QRect area = exam.screen()->availableGeometry();
        QTRY_COMPARE(exam.frameGeometry(), area);
        QVERIFY(exam.isMaximized());
        QVERIFY(!(exam.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
        QCOMPARE(exam.计时->interval(), 1000);
        QCOMPARE(exam.windowTitle(), QString("模拟考试"));
        QCOMPARE(exam.显示版->height(), qRound(0.68 * area.height()));
        QCOMPARE(exam.操作板->geometry(), QRect(0, exam.显示版->height(), exam.width(), 96));
        QCOMPARE(exam.sPanel3->width(), 176);
        QCOMPARE(exam.View->TitleCaption->height(), 145);
        QCOMPARE(exam.View->MediaPanel->width(), 425);
        QCOMPARE(exam.时间->width(), 175);
        QCOMPARE(exam.时间->text(), QString("剩余时间:01:00:00"));
        QCOMPARE(exam.sPanel2->width(), 319);
        const QList<std::pair<QWidget*, QRect>> buttons{
            {exam.View->答题[0], {7, 4, 45, 40}},   {exam.View->答题[1], {57, 4, 45, 40}},
            {exam.View->答题[2], {7, 50, 45, 40}},  {exam.View->答题[3], {57, 50, 45, 40}},
            {exam.上一题, {106, 4, 100, 40}},       {exam.下一题, {211, 4, 100, 40}},
            {exam.View->提交, {106, 50, 100, 40}},  {exam.交卷, {211, 50, 100, 40}}};
        for (const auto& [button, geometry] : buttons) {
            QCOMPARE(button->parentWidget(), exam.sPanel2);
            QCOMPARE(button->geometry(), geometry);
        }
        QCOMPARE(exam.sPanel5->height(), 33);
        QCOMPARE(exam.View->当前答案->width(), 192);
        QCOMPARE(exam.提示->width(), 119);
        QVERIFY(exam.View->题型->isVisible() && exam.View->当前答案->isVisible());
        QVERIFY(!exam.View->标准答案->isVisible() && !exam.提示->isVisible());
        QCOMPARE(exam.IsZD->text(), QString("答完后自动转到下一题"));
        QVERIFY(!exam.IsZD->isChecked());
        QVERIFY(exam.sLabel2->text().startsWith("用鼠标点击某一题号，可以定位到该题。键盘操作:0-A√,1-B×，2-C，3-D,"));
        QStringList fixed;
        for (QLabel* label : exam.sPanel3->findChildren<QLabel*>())
            fixed << label->text();
        QCOMPARE(fixed.mid(1), (QStringList{"考生姓名:", "匿名", "考生性别:", "X", "准考证号:", "XXXXXXXXXXXXXXXX",
                                            "身份证号:", "XXXXXXXXXXXXXXXX\nXX"}));

        // The card: as many 40-pixel columns as the width holds, below the strip.
        AnswerCard* card = exam.题卡表;
        QCOMPARE(card->y(), exam.操作板->geometry().bottom() + 1);
        // The card has (work area width - 15) / 40 columns and as many rows as the count needs,
        // rounded up. On a work area 1366 wide that is 33 columns, and 4 rows for 100 questions.
        const int columns = (area.width() - 15) / 40;
        QCOMPARE(card->columnCount(), columns);
        QCOMPARE(card->rowCount(), (100 + columns - 1) / columns);
        QCOMPARE(card->columnWidth(0), 40);
        QCOMPARE(card->rowHeight(0), 33);
        QCOMPARE(Cell(exam, 0, 0), QString("1\n"));
        QCOMPARE(Selected(exam), (QList<int>{0, 0}));
        QCOMPARE(card->palette().color(QPalette::Highlight), QColor(0, 128, 0));
        QCOMPARE(card->palette().color(QPalette::Base), QColor(205, 225, 245));
        // The card exposes an accessible table whose cells read like CellText.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(card);
        QVERIFY(access && access->tableInterface());
        QCOMPARE(access->tableInterface()->cellAt(0, 1)->text(QAccessible::Name), QString("2\n"));
    }

    void answersReachTheCard() {
        TForm6& exam = Start({"单选", "多选", "判断"}, {"A", "AB", "对"});
        exam.View->答题[1]->click();
        QCOMPARE(exam.View->当前答案->text(), QString("您选择的答案:B"));
        QCOMPARE(Cell(exam, 0, 0), QString("1\n"));  // stored only when the question is left
        exam.下一题->click();
        QCOMPARE(Cell(exam, 0, 0), QString("1\nB"));
        // Leaving Q1 with B against the right answer A marks it wrong at once, before any hand-in.
        QCOMPARE(exam.Questions().At(0).IsError, QString("Y"));
        QCOMPARE(Selected(exam), (QList<int>{0, 1}));
        QVERIFY(exam.View->提交->isEnabled());
        for (int button : {3, 0, 2})
            exam.View->答题[button]->click();
        QCOMPARE(exam.View->当前答案->text(), QString("您选择的答案:ACD"));
        exam.View->提交->click();  // without auto-advance it does nothing
        QCOMPARE(exam.Questions().FCurrentIndex, 1);
        // Clicking another cell also stores the answer of the question being left, ACD here.
        ClickCell(exam, 0, 0);
        QCOMPARE(Cell(exam, 0, 1), QString("2\nACD"));
        QCOMPARE(exam.Questions().FCurrentIndex, 0);
        QVERIFY(Title(exam).startsWith("    第1题:题目1"));
        QVERIFY(exam.View->答题[1]->isChecked());
        QCOMPARE(exam.View->当前答案->text(), QString("您选择的答案:B"));
        exam.View->答题[1]->click();  // released: no answer
        QCOMPARE(exam.View->当前答案->text(), QString("您未答题"));
        // A cell behind the last question: the selection goes back, nothing else changes.
        ClickCell(exam, 0, 5);
        QCOMPARE(Selected(exam), (QList<int>{0, 0}));
        QCOMPARE(exam.Questions().FCurrentIndex, 0);
        QVERIFY(Title(exam).startsWith("    第1题:"));
        QCOMPARE(Cell(exam, 0, 0), QString("1\n"));  // the press stored the cleared answer
        // Storing the empty answer does not undo the wrong judgement that B earned.
        QCOMPARE(exam.Questions().At(0).IsError, QString("Y"));
    }

    // Column 1 row 10 and column 11 row 0 share ACellID 110; a click on
    // either shows the question in that cell.
    void largeCardCellsShowTheirOwnQuestion() {
        // With fewer than twelve columns there is no column 11 to click, so the test is skipped.
        const int columns = (m_exam->screen()->availableGeometry().width() - 15) / 40;
        if (columns < 12)
            QSKIP("the screen is too narrow for twelve columns");
        // With 10 * columns + 2 questions, the last one, index 10 * columns + 1, lands at row 10,
        // column 1. Its ACellID "110" equals that of index 11 at row 0, column 11.
        TForm6& exam = StartSingles(10 * columns + 2);
        const int lower = 10 * columns + 1;
        QCOMPARE(exam.Questions().At(lower).ACellID, QString("110"));
        QCOMPARE(exam.Questions().At(11).ACellID, QString("110"));
        ClickCell(exam, 10, 1);
        QCOMPARE(exam.Questions().FCurrentIndex, lower);
        QVERIFY(Title(exam).startsWith(QString("    第%1题:题目%1 ").arg(lower + 1)));
        QCOMPARE(Selected(exam), (QList<int>{10, 1}));
        ClickCell(exam, 0, 11);
        QCOMPARE(exam.Questions().FCurrentIndex, 11);
        QVERIFY(Title(exam).startsWith("    第12题:题目12 "));
    }

    // On the keypad, 0 to 3 press the answer buttons, 6 moves to the next question, 4 to the
    // previous one and 5 hands in. Enter and Return act as 提交, which moves on only when IsZD is
    // checked.
    void keypad() {
        TForm6& exam = Start({"单选", "多选", "判断"}, {"A", "AB", "对"});
        Key(Qt::Key_0, Qt::NoModifier);  // the main keyboard's digits do nothing
        QVERIFY(!exam.View->答题[0]->isChecked());
        Key(Qt::Key_1);
        QCOMPARE(exam.View->当前答案->text(), QString("您选择的答案:B"));
        exam.IsZD->setChecked(true);
        Key(Qt::Key_Return, Qt::NoModifier);  // 提交 is disabled on single choice
        exam.IsZD->setChecked(false);
        QCOMPARE(exam.Questions().FCurrentIndex, 0);
        QCOMPARE(exam.View->当前答案->text(), QString("您选择的答案:B"));
        Key(Qt::Key_6);
        // Key 6 stores B for Q1, a wrong answer, and moves to Q2.
        QCOMPARE(exam.Questions().FCurrentIndex, 1);
        Key(Qt::Key_0);
        Key(Qt::Key_1);
        Key(Qt::Key_Enter);  // no auto-advance: stays
        QCOMPARE(exam.Questions().FCurrentIndex, 1);
        exam.IsZD->setChecked(true);
        Key(Qt::Key_Enter);
        QCOMPARE(exam.Questions().FCurrentIndex, 2);
        QCOMPARE(exam.Questions().At(1).AskAnswer, QString("AB"));
        Key(Qt::Key_2);  // no third button on a true/false question
        QCOMPARE(exam.View->当前答案->text(), QString("您未答题"));
        Key(Qt::Key_0);  // auto-advance on the last question stores and stays
        QCOMPARE(exam.Questions().FCurrentIndex, 2);
        QCOMPARE(exam.Questions().At(2).AskAnswer, QString("对"));
        QCOMPARE(Cell(exam, 0, 2), QString("3\n对"));
        Key(Qt::Key_4);
        QCOMPARE(exam.Questions().FCurrentIndex, 1);
        exam.IsZD->setChecked(false);
        // Key 5 hands in from Q2. Q2's AB and Q3's 对 are right and Q1's B is wrong: 2 of 3
        // questions and 2 points.
        const QStringList texts = HandIn(exam, Choice::Exit, [this] { Key(Qt::Key_5); });
        QCOMPARE(texts.mid(0, 3), (QStringList{"3题", "2题", "2分"}));
        QVERIFY(!exam.isVisible());
    }

    void closingIsRefusedDuringTheExam() {
        TForm6& exam = StartSingles(2);
        exam.close();
        // Closing during the exam is refused with one information message. The Escape presses that
        // follow neither close the window nor add a message.
        QCOMPARE(m_messages->Log(), QStringList{"I:请按交卷来结束本次考试！"});
        Key(Qt::Key_Escape, Qt::NoModifier);  // not one of the exam's keys: nothing
        QTest::keyClick(&exam, Qt::Key_Escape);
        QVERIFY(exam.isVisible());
        QCOMPARE(m_messages->Log(), QStringList{"I:请按交卷来结束本次考试！"});
    }

    // 10 questions worth 10: 7 right, 2 wrong, 1 unanswered. A second exam on
    // the same windows starts afresh, keeps IsZD, and a score no band holds
    // leaves the band texts of the first.
    void resultAndSecondExam() {
        AddBands();
        m_bank->Exec("update BankTestlib set ErrorNum=2, ErrorTitle='Y' where TitleID in ('Q1','Q9','Q10')");
        TForm6& exam = StartSingles(10, 10);
        // Button 0 gives the right A, buttons 1 and 2 wrong answers, and -1 moves on without
        // answering. So Q1 to Q7 are right, Q8 and Q9 wrong and Q10 unanswered: 70 points, in the
        // band from 60 to below 100.
        for (int button : {0, 0, 0, 0, 0, 0, 0, 1, 2, -1}) {
            if (button >= 0)
                exam.View->答题[button]->click();
            exam.下一题->click();
        }
        QStringList texts = HandIn(exam, Choice::Exit);
        QCOMPARE(texts, (QStringList{"10题", "7题", "70分", "合格", "注:恭喜", "再接再厉"}));
        QCOMPARE(m_gradeColour, QColor(0, 128, 0));
        // Once the exam is handed in, the time label shows the score.
        QCOMPARE(exam.时间->text(), QString("得分:70"));
        QVERIFY(!exam.isVisible() && !exam.计时->isActive());
        // Q1, answered right, drops from 2 to 0; Q8 and Q9 gain one; the unanswered Q10 keeps 2.
        QCOMPARE(ErrorNums(*m_bank, {"Q1", "Q2", "Q7", "Q8", "Q9", "Q10"}), (QList<qint64>{0, 0, 0, 1, 3, 2}));
        QCOMPARE(m_bank->Scalar("select group_concat(ErrorTitle, '') from BankTestlib where rowid <= 10").toString(),
                 QString("NNNNNNNYYY"));

        // IsZD survives the next Start. With it checked, the first click answers Q1 and moves to
        // Q2; the second answers Q2 and, on the last question, stays.
        exam.IsZD->setChecked(true);
        Start(QStringList(2, "单选"), {"A", "A"}, 50);
        QVERIFY(exam.IsZD->isChecked());
        QCOMPARE(exam.时间->text(), QString("剩余时间:01:00:00"));
        QCOMPARE(Cell(exam, 0, 0), QString("1\n"));
        exam.View->答题[0]->click();  // auto-advance
        exam.View->答题[0]->click();
        texts = HandIn(exam, Choice::Exit);
        // No band holds 100: no grade, rather than the last exam's.
        QCOMPARE(texts, (QStringList{"2题", "2题", "100分", "", "", ""}));
        exam.IsZD->setChecked(false);
    }

    // Each exam writes its own marks, also the second in the same run.
    void secondExamWritesItsMarks() {
        // Round r answers Q1 with B, a wrong answer, so its count reaches r: the second exam on
        // the same windows does not take the first exam's marks as already written.
        for (int round = 1; round <= 2; ++round) {
            TForm6& exam = StartSingles(2);
            exam.View->答题[1]->click();
            HandIn(exam, Choice::Exit);
            QCOMPARE(ErrorNums(*m_bank, {"Q1", "Q2"}), (QList<qint64>{round, 0}));
        }
    }

    // A hand-in whose marks cannot be written still scores every answer; the
    // failure is told over the result and nothing of the batch is written.
    void failedMarksWriteKeepsTheScore() {
        AddBands();
        m_bank->Exec("update BankTestlib set ErrorNum=2 where TitleID='Q1'");
        // Q1 starts at 2. The trigger refuses Q7's update, and its reason text reappears in the
        // warning.
        m_bank->Exec("create trigger refuse before update on BankTestlib when new.TitleID = 'Q7' "
                     "begin select raise(abort, '磁盘已满'); end");
        TForm6& exam = StartSingles(8, 10);
        // Q1 to Q6 are right, Q7 wrong and Q8 unanswered: 60 points, the lowest score in the
        // second band.
        for (int button : {0, 0, 0, 0, 0, 0, 1, -1}) {
            if (button >= 0)
                exam.View->答题[button]->click();
            exam.下一题->click();
        }
        QCOMPARE(HandIn(exam, Choice::Exit), (QStringList{"8题", "6题", "60分", "合格", "注:恭喜", "再接再厉"}));
        QCOMPARE(m_boxesWhileResultOpen, QStringList{"W:保存错题标记失败，原因：磁盘已满"});
        // Rolled back: Q1 was answered right, which would have cleared its 2, but it keeps 2.
        QCOMPARE(ErrorNums(*m_bank, {"Q1", "Q7"}), (QList<qint64>{2, 0}));
        QCOMPARE(m_bank->Scalar("select count(*) from BankTestlib where ErrorTitle<>''").toInt(), 0);
    }

    void timeOutHandsInTheAnswerOnDisplay() {
        TForm6& exam = StartSingles(2);
        exam.SetExamSeconds(60);
        exam.show();  // shown again: nothing changes for a window already open
        exam.View->答题[0]->click();  // never confirmed by leaving the question
        // The timer slot is called directly, without waiting for the timer: 59 of the 60 seconds
        // leave one.
        for (int i = 0; i < 59; ++i)
            exam.计时Timer();
        QCOMPARE(exam.时间->text(), QString("剩余时间:00:00:01"));
        QStringList seen;
        const QStringList texts = HandIn(exam, Choice::Exit, [&] {
            exam.计时Timer();
            seen << exam.时间->text();
        });
        QCOMPARE(texts.mid(0, 3), (QStringList{"2题", "1题", "1分"}));
        QCOMPARE(seen, QStringList{"得分:1"});  // the hand-in ran within the last tick
        // The answer A on display was scored and written as right, although no move had stored it.
        QCOMPARE(m_bank->Scalar("select ErrorTitle from BankTestlib where TitleID='Q1'").toString(), QString("N"));
        QVERIFY(!exam.计时->isActive());
    }

    void reviewPaintsWrongAndUnanswered() {
        AddBands();
        TForm6& exam = Start(QStringList(4, "单选"), QStringList(4, "A"));
        exam.View->答题[0]->click();  // right
        exam.下一题->click();
        exam.View->答题[1]->click();  // wrong
        exam.下一题->click();
        exam.下一题->click();         // unanswered
        // C is stored on Q4 as wrong when 上一题 leaves it, then released after coming back. So Q4 is
        // handed in empty yet still judged wrong.
        exam.View->答题[2]->click();  // wrong, then cleared
        exam.上一题->click();
        exam.下一题->click();
        exam.View->答题[2]->click();
        const QStringList first = HandIn(exam, Choice::Review);
        QCOMPARE(first.mid(0, 4), (QStringList{"4题", "1题", "1分", "不及格"}));
        // Below 60 the grade is drawn in red (255, 0, 0); the 70 of resultAndSecondExam drew it in
        // green (0, 128, 0).
        QCOMPARE(m_gradeColour, QColor(255, 0, 0));
        QVERIFY(exam.isVisible());
        QVERIFY(exam.Engine.FExamOver);
        QVERIFY(exam.View->标准答案->isVisible());
        QCOMPARE(exam.View->标准答案->text(), QString("标准答案:A"));
        QVERIFY(exam.提示->isVisible());
        QCOMPARE(exam.提示->text(), QString("红色块为答错题"));
        const QColor red(255, 147, 147);
        // Cell colours: the right question keeps the default, and the other three get (255, 147,
        // 147). Cell texts keep the stored answers, Q4's empty.
        QCOMPARE((QList<QColor>{exam.题卡表->CellColour(0, 0), exam.题卡表->CellColour(0, 1),
                                exam.题卡表->CellColour(0, 2), exam.题卡表->CellColour(0, 3)}),
                 (QList<QColor>{QColor(), red, red, red}));
        QCOMPARE((QStringList{Cell(exam, 0, 0), Cell(exam, 0, 1), Cell(exam, 0, 2), Cell(exam, 0, 3)}),
                 (QStringList{"1\nA", "2\nB", "3\n", "4\n"}));
        const QList<qint64> marks = ErrorNums(*m_bank, {"Q1", "Q2", "Q3", "Q4"});
        QCOMPARE(marks, (QList<qint64>{0, 1, 0, 1}));

        // Moving on in review shows each standard answer; handing in again writes nothing.
        ClickCell(exam, 0, 1);
        QCOMPARE(exam.View->当前答案->text(), QString("您选择的答案:B"));
        // In review, a button click changes neither what is stored nor what is scored: the next
        // hand-in shows the same texts and writes no marks.
        exam.View->答题[0]->click();
        QCOMPARE(HandIn(exam, Choice::Review), first);
        QCOMPARE(ErrorNums(*m_bank, {"Q1", "Q2", "Q3", "Q4"}), marks);
        QCOMPARE(HandIn(exam, Choice::Exit, [this] { Key(Qt::Key_5); }), first);
        QVERIFY(!exam.isVisible());
        QCOMPARE(ErrorNums(*m_bank, {"Q1", "Q2", "Q3", "Q4"}), marks);
    }

    // Closed through its frame, the result leaves the exam open, stopped and
    // not over; the next hand-in scores again without counting a wrong answer twice.
    void frameCloseThenHandInWritesOnce() {
        TForm6& exam = StartSingles(2);
        exam.View->答题[1]->click();
        // B on Q1 was never confirmed, yet the hand-in reads it as Q1's answer: 0 right.
        QCOMPARE(HandIn(exam, Choice::CloseBox).mid(0, 3), (QStringList{"2题", "0题", "0分"}));
        QVERIFY(exam.isVisible());
        QVERIFY(!exam.计时->isActive() && !exam.Engine.FExamOver);
        // Still refused, because the exam is not over.
        exam.close();
        QVERIFY(exam.isVisible());
        exam.下一题->click();
        exam.View->答题[0]->click();
        QCOMPARE(HandIn(exam, Choice::Exit).mid(0, 3), (QStringList{"2题", "1题", "1分"}));
        // Q1 was wrong at both hand-ins and is counted once.
        QCOMPARE(ErrorNums(*m_bank, {"Q1", "Q2"}), (QList<qint64>{1, 0}));
        // The one refusal is the only message; neither hand-in adds any.
        QCOMPARE(m_messages->Log(), QStringList{"I:请按交卷来结束本次考试！"});
    }

    void gradingFailureEndsTheExam() {
        TForm6& exam = StartSingles(2);
        // With the band table gone the grading fails. No result window opens, no message reaches
        // the fake, and the exam is ended and hidden.
        m_bank->Exec("drop table dfInfo");
        UnexpectedModals modals;
        exam.交卷->click();
        QVERIFY(!modals.appeared);
        QVERIFY(!exam.isVisible());
        QVERIFY(exam.Engine.FExamOver);
        QVERIFY(m_messages->shown.isEmpty());
    }

    void notice_data() {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("action");
        QTest::newRow("返回") << "一、<b>遵守</b>考场纪律。\n二、独立完成。" << "返回";
        QTest::newRow("close box, no rules") << "" << "close";
        QTest::newRow("开始考试") << "一、遵守考场纪律。" << "开始考试";
    }
    void notice() {
        QFETCH(QString, memo);
        QFETCH(QString, action);
        // The notice reads ExamMemo from TitleTypeValue and replaces the earlier text. It shows
        // the memo as plain text, so the <b> tags appear as written.
        m_bank->Insert("TitleTypeValue", {{"ExamMemo", memo}});
        TForm8 notice;
        notice.SetExamWindow(m_exam.get());
        notice.考试须知->setPlainText("上一次的须知");
        // The exam window gets a one-question paper and is then ended and hidden, so only the
        // notice's 开始考试 can show it again.
        Start({"单选"}, {"A"});
        m_exam->Engine.FExamOver = true;
        m_exam->close();
        QString shown;
        bool readOnly = false;
        ModalDriver::OnNextModal([&](QWidget* modal) {
            QCOMPARE(modal, &notice);
            shown = notice.考试须知->toPlainText();
            readOnly = notice.考试须知->isReadOnly();
            if (action == "返回")
                notice.sBitBtn2->click();
            else if (action == "close")
                notice.close();
            else
                notice.sBitBtn1->click();
        });
        const int result = notice.exec();
        QCOMPARE(shown, memo);
        QVERIFY(readOnly);
        QCOMPARE(notice.size(), QSize(797, 562));
        QCOMPARE(result, action == "开始考试" ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Only 开始考试 accepts the notice and shows the exam, non-modal, with its timer running on
        // the first question.
        QCOMPARE(m_exam->isVisible(), action == "开始考试");
        if (m_exam->isVisible()) {
            QVERIFY(!m_exam->isModal());
            QVERIFY(m_exam->计时->isActive());
            QCOMPARE(m_exam->Questions().FCurrentIndex, 0);
        }
    }
};

// Whole exams from the main window's button.
class TestExamFlow : public QObject {
    Q_OBJECT

    std::unique_ptr<BankFixture> m_bank;
    std::unique_ptr<ProgramWindows> m_program;

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::KeypadModifier) {
        TForm6* exam = m_program->windows->Form6.get();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == exam ? focus : exam, Qt::Key(key), modifiers);
    }
    void ClickCell(int row, int col) {
        AnswerCard* card = m_program->windows->Form6->题卡表;
        const QModelIndex index = card->model()->index(row, col);
        card->scrollTo(index);
        QTest::mouseClick(card->viewport(), Qt::LeftButton, {}, card->visualRect(index).center());
    }
    void AddQuestion(const QString& id, const QString& type, const QString& answer, qint64 errorNum = 0) {
        QuestionRow row;
        row.TitleID = id;
        row.QuestionTypes = type;
        row.TitleAnswer = answer;
        // Single and multiple-choice questions get four items, true/false questions two.
        row.TitleItems = type == "判断" ? "正确|错误" : "甲|乙|丙|丁";
        row.ErrorNum = errorNum;
        m_bank->AddQuestion(row);
    }

private slots:
    void init() {
        m_bank = std::make_unique<BankFixture>();
        // Before any exam, S1 and S2 have ErrorNum 2 and M1 has 1, 5 in all; the one band covers 0
        // to below 60.
        AddQuestion("S1", "单选", "A", 2);
        AddQuestion("S2", "单选", "A", 2);
        AddQuestion("S3", "单选", "A");
        AddQuestion("M1", "多选", "AC", 1);
        AddQuestion("J1", "判断", "对");
        m_bank->Insert("dfInfo", {{"MinDF", 0}, {"MaxDF", 60}, {"Titles", "不及格"}, {"Msg", "继续努力"}, {"LenMsg", ""}});
        m_program = std::make_unique<ProgramWindows>(*m_bank);
    }
    void cleanup() {
        m_program->CheckClean();
        m_program.reset();
        m_bank.reset();
    }

    void paperThatCannotBeBuilt_data() {
        QTest::addColumn<QStringList>("counts");  // single, multiple, true/false
        // Zero counts or a fraction make the paper impossible to build. The main window then warns
        // once and opens neither the notice nor the exam.
        QTest::newRow("all 0") << QStringList{"0", "0", "0"};
        QTest::newRow("not whole numbers") << QStringList{"2", "1.5", "1"};
    }
    void paperThatCannotBeBuilt() {
        QFETCH(QStringList, counts);
        m_bank->Insert("TitleTypeValue", {{"RadioNum", counts[0]}, {"MultiSelectNum", counts[1]},
                                          {"JudgeNum", counts[2]}, {"ExamTime", 60}});
        UnexpectedModals modals;
        m_program->main->模拟考试->click();
        QVERIFY(!modals.appeared);
        QVERIFY(!m_program->windows->Form6->isVisible());
        QCOMPARE(m_program->messages->Log(), QStringList{"W:加载随机题库失败,原因：没有题库！"});
    }

    // 退出软件 while an exam runs ends the program: every window goes, the
    // exam's close refusal is not asked, and the exam writes no marks.
    void quittingDuringAnExam() {
        m_bank->Insert("TitleTypeValue", {{"RadioNum", "2"}, {"MultiSelectNum", "0"}, {"JudgeNum", "0"},
                                          {"ExamTime", 60}});
        // The notice is accepted, so the exam starts.
        ModalDriver::OnNextModal([](QWidget* modal) { qobject_cast<TForm8*>(modal)->sBitBtn1->click(); });
        m_program->main->模拟考试->click();
        TForm6& exam = *m_program->windows->Form6;
        QVERIFY(exam.isVisible());
        // A wrong B is stored on the first single by moving on. It would raise a count if the exam
        // wrote marks.
        exam.View->答题[1]->click();
        exam.下一题->click();
        m_program->main->show();
        // The click is posted through a zero-delay timer, so it runs inside QApplication::exec
        // below.
        QTimer::singleShot(0, m_program->main.get(), [this] { m_program->main->退出软件->click(); });
        // Should the program not end, the loop is left after a while all the same.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(5000);
        // exec returns 0 when the program quits by itself. If it does not, the guard's exit(1)
        // after 5000 ms fails this comparison instead of hanging.
        QCOMPARE(QApplication::exec(), 0);
        // The main window closing also asked the application to quit; a real
        // program is gone by now, the test goes on without that request.
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
        QVERIFY(m_program->messages->shown.isEmpty());
        QVERIFY2(ModalDriver::VisibleTopLevels().isEmpty(), qPrintable(ModalDriver::VisibleTopLevels().join(',')));
        QCOMPARE(m_bank->Scalar("select sum(ErrorNum) from BankTestlib").toInt(), 5);  // as before the exam
        exam.Engine.FExamOver = true;  // for the next test's windows
    }

    // Main window, notice, an exam answered by keypad and card beside the
    // usable main window, hand-in, result, review, exit; then the bank.
    void wholeExam() {
        m_bank->Insert("TitleTypeValue", {{"RadioNum", "2"}, {"MultiSelectNum", "1"}, {"JudgeNum", "1"},
                                          {"ExamTime", 60}, {"ExamMemo", "考试须知正文"}});
        TForm6& exam = *m_program->windows->Form6;
        QString rules;
        ModalDriver::OnNextModal([&](QWidget* modal) {
            auto* notice = qobject_cast<TForm8*>(modal);
            QVERIFY(notice);
            rules = notice->考试须知->toPlainText();
            notice->sBitBtn1->click();
        });
        m_program->main->模拟考试->click();
        QCOMPARE(rules, QString("考试须知正文"));
        // ExamTime of 60 minutes becomes 3600 seconds, both in the main window's composition and
        // in the engine.
        QCOMPARE(m_program->main->FQuesNumInfo.ExamTime, 3600);
        QVERIFY(exam.isVisible());
        QVERIFY(!QApplication::activeModalWidget());  // the main window stays usable
        QCOMPARE(exam.Engine.FExamSeconds, 3600);
        QCOMPARE(exam.Questions().Count(), 4);
        QStringList paper;
        for (const AAskInfo& record : exam.Questions().FQuestions)
            paper << record.AskID;
        // The two singles are drawn at random, so only M1 and J1 have fixed places.
        QCOMPARE(paper.mid(2), (QStringList{"M1", "J1"}));
        QApplication::setActiveWindow(&exam);

        // Without auto-advance, keypad 0 answers and 6 moves on, storing the A.
        Key(Qt::Key_0);  // first single choice: A, right
        Key(Qt::Key_6);
        Key(Qt::Key_1);  // second: B, wrong
        // Clicking cell 3 stores B for the second single.
        ClickCell(0, 2);
        QVERIFY(exam.View->TitleCaption->text().startsWith("    第3题:"));
        Key(Qt::Key_0);
        Key(Qt::Key_2);  // AC
        ClickCell(0, 3);
        // J1's right answer is 对, so 错 is wrong.
        exam.View->答题[1]->click();  // 错
        QCOMPARE(exam.题卡表->CellText(0, 2), QString("3\nAC"));

        // "模拟考试" again while the exam runs: the exam comes forward, nothing is rebuilt.
        {
            UnexpectedModals modals;
            m_program->main->模拟考试->click();
            QVERIFY(!modals.appeared);
        }
        QVERIFY(exam.isVisible());
        QCOMPARE(exam.Questions().FCurrentIndex, 3);
        QCOMPARE(exam.Questions().At(2).AskAnswer, QString("AC"));

        QStringList texts;
        ModalDriver::OnNextModal([&](QWidget* modal) {
            auto* result = qobject_cast<TForm7*>(modal);
            QVERIFY(result);
            texts << result->总题数->text() << result->答对数->text() << result->得分->text() << result->及格->text();
            result->sBitBtn1->click();
        });
        exam.交卷->click();
        // The first single and M1 are right: 2 points, below 60.
        QCOMPARE(texts, (QStringList{"4题", "2题", "2分", "不及格"}));
        QVERIFY(exam.isVisible());
        const QColor red(255, 147, 147);
        // The second single and J1 are painted red.
        QCOMPARE((QList<QColor>{exam.题卡表->CellColour(0, 0), exam.题卡表->CellColour(0, 1),
                                exam.题卡表->CellColour(0, 2), exam.题卡表->CellColour(0, 3)}),
                 (QList<QColor>{QColor(), red, QColor(), red}));

        ModalDriver::OnNextModal([](QWidget* modal) { qobject_cast<TForm7*>(modal)->sBitBtn2->click(); });
        // Key 5 in review hands in again, and the result's second button ends the exam.
        Key(Qt::Key_5);
        QVERIFY(!exam.isVisible());

        auto errorNum = [this](const QString& id) {
            return m_bank->Scalar("select ErrorNum from BankTestlib where TitleID='" + id + "'").toLongLong();
        };
        QCOMPARE(errorNum(paper[0]), 0);  // right: cleared
        // Which single came second is random: S3 started at 0 and rises to 1, while S1 or S2 rises
        // from 2 to 3.
        QCOMPARE(errorNum(paper[1]), paper[1] == "S3" ? 1 : 3);
        // M1, answered right, has its 1 cleared.
        QCOMPARE(errorNum("M1"), 0);
        QCOMPARE(errorNum("J1"), 1);
        // Exactly the two wrong questions carry Y.
        QCOMPARE(m_bank->Scalar("select count(*) from BankTestlib where ErrorTitle='Y'").toInt(), 2);
        QVERIFY(m_program->messages->shown.isEmpty());
    }
};

int main(int argc, char* argv[]) {
    // Both test classes share one QApplication, which the windows need. Each object is destroyed
    // before the next runs, and the exit status ORs the two results.
    QApplication app(argc, argv);
    int status = 0;
    {
        TestExamWindow windows;
        status |= QTest::qExec(&windows, argc, argv);
    }
    {
        TestExamFlow flow;
        status |= QTest::qExec(&flow, argc, argv);
    }
    return status;
}

#include "tst_examwindow.moc"
