#include "BankFixture.h"
#include "FakeMessages.h"
#include "ModalDriver.h"
#include "Records.h"
#include "practice/PracticeMarks.h"
#include "practice/Progress.h"
#include "ui/practice/TForm10.h"
#include "ui/practice/TForm2.h"
#include "store/Tdm.h"
#include "ui/QuestionView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

class TestPractice : public QObject {
    Q_OBJECT

    std::unique_ptr<BankFixture> m_bank;
    std::unique_ptr<Tdm> m_module;
    std::unique_ptr<TForm2> m_form;
    std::unique_ptr<TForm10> m_result;
    std::unique_ptr<FakeMessages> m_messages;

    // A practice of `types.size()` questions Q1.. with the given types and right answers.
    TForm2& Start(const QStringList& types, const QStringList& rights, bool review = false, int resumeAt = -1) {
        auto& list = m_form->Questions();
        list.Clear();
        for (int i = 0; i < types.size(); ++i) {
            list.FQuestions.push_back(Record(i, types[i], rights[i]));
            list.At(i).ID = i;
        }
        list.FinishLoad();
        list.FCurrentIndex = std::max(resumeAt, 0);
        m_form->Engine.FResume = resumeAt >= 0;
        m_form->Engine.FReviewMode = review;
        m_form->Engine.FProgressName = "练习一";
        m_form->show();
        QApplication::setActiveWindow(m_form.get());  // keys go to the focused control, as on a desktop
        return *m_form;
    }
    QPushButton* Button(int i) { return m_form->View->答题[i - 1]; }
    QString Pressed() {
        QString letters;
        for (int i = 1; i <= 4; ++i)
            if (Button(i)->isChecked())
                letters += Button(i)->text();
        return letters;
    }
    QStringList StoredAnswers() {
        QStringList answers;
        for (const AAskInfo& record : m_form->Questions().FQuestions)
            answers << record.AskAnswer;
        return answers;
    }
    QString Verdict() { return m_form->View->答题结果->text(); }
    QString Counters() {
        return QStringList{m_form->总题数->text(), m_form->已答题数->text(), m_form->未答题数->text(),
                           m_form->答对题数->text(), m_form->答错题数->text()}
            .join(' ');
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == m_form.get() ? focus : m_form.get(), Qt::Key(key), modifiers);
    }
    // The message boxes shown by the time the result window was answered.
    QStringList m_boxesWhileResultOpen;
    // Ends the practice, answering the result window with "确定" or "返回".
    QStringList End(bool confirm) {
        QStringList texts;
        QWindow* owner = nullptr;
        ModalDriver::OnNextModal([&](QWidget* modal) {
            auto* result = qobject_cast<TForm10*>(modal);
            QVERIFY(result);
            owner = result->windowHandle()->transientParent();
            m_boxesWhileResultOpen = m_messages->Log();
            texts << result->信息->text() << result->结果->text();
            (confirm ? result->确定 : result->返回)->click();
        });
        m_form->结束Click();
        [&] { QCOMPARE(owner, m_form->windowHandle()); }();  // the result stood over the practice
        return texts;
    }

private slots:
    void init() {
        m_bank = std::make_unique<BankFixture>();
        for (int i = 1; i <= 20; ++i) {
            QuestionRow row;
            row.TitleID = QString("Q%1").arg(i);
            m_bank->AddQuestion(row);
        }
        m_module = m_bank->Open();
        dm = m_module.get();
        m_messages = std::make_unique<FakeMessages>();
        m_form = std::make_unique<TForm2>();
        m_result = std::make_unique<TForm10>();
        m_form->SetResultWindow(m_result.get());
    }
    void cleanup() {
        const QStringList missed = ModalDriver::Finish();
        if (m_form->isVisible()) {
            m_form->FCanClose = true;
            m_form->close();
        }
        QVERIFY2(m_messages->unexpected.isEmpty(), qPrintable(m_messages->unexpected.join(',')));
        m_form.reset();
        m_result.reset();
        m_messages.reset();
        dm = nullptr;
        m_module.reset();
        m_bank.reset();
        QVERIFY(ModalDriver::VisibleTopLevels().isEmpty());
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(',')));
    }

    void singleChoiceToggles() {
        Start({"单选"}, {"B"});
        m_form->答题Click(1);
        QVERIFY(Button(1)->isChecked());
        QCOMPARE(Button(1)->palette().color(QPalette::ButtonText), QuestionView::PressedColor());
        QCOMPARE(Verdict(), QString("您答错了！"));
        m_form->答题Click(2);
        QVERIFY(!Button(1)->isChecked());
        QCOMPARE(Button(1)->palette().color(QPalette::ButtonText), QuestionView::ReleasedColor());
        QVERIFY(Button(2)->isChecked());
        QCOMPARE(Verdict(), QString("您答对了！"));
        QCOMPARE(m_form->View->答题结果->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        m_form->答题Click(2);  // releasing the only pressed button judges an empty answer
        QVERIFY(!Button(2)->isChecked());
        QCOMPARE(m_form->View->当前答案->text(), QString("您未答题!"));
        QCOMPARE(Verdict(), QString("您答错了！"));
        QCOMPARE(m_form->View->答题结果->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    }

    void multipleChoiceWaitsForSubmit_data() {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("right") << "ACD" << "您答对了！";
        QTest::newRow("wrong") << "AC" << "您答错了！";
    }
    void multipleChoiceWaitsForSubmit() {
        QFETCH(QString, right);
        QFETCH(QString, verdict);
        Start({"多选"}, {right});
        for (int button : {4, 1, 3})
            m_form->答题Click(button);
        QCOMPARE(Verdict(), QString("您未答题!"));
        QCOMPARE(m_form->View->当前答案->text(), QString("您选择的答案:ACD"));
        m_form->提交Click();
        QCOMPARE(Verdict(), verdict);
        QCOMPARE(m_form->View->当前答案->text(), QString("您选择的答案:ACD"));
    }

    // Enter only ever checks through an enabled 提交: it presses no answer
    // button, on this question or, after an automatic move, on the next.
    void enterOnlyChecksThroughSubmit_data() {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<bool>("autoAdvance");
        QTest::addColumn<int>("enters");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QStringList>("stored");  // once the question on display is left
        QTest::addColumn<QString>("counters");
        QTest::newRow("single choice, nothing pressed")
            << QStringList{"单选", "单选"} << QStringList{"A", "A"} << QList<int>{} << false << 2 << 0 << ""
            << "您未答题!" << QStringList{"", ""} << "2 0 2 0 0";
        QTest::newRow("single choice, answered")
            << QStringList{"判断", "单选"} << QStringList{"对", "A"} << QList<int>{2} << true << 1 << 0 << "错"
            << "您答错了！" << QStringList{"错", ""} << "2 1 1 0 1";
        QTest::newRow("multiple choice checks once")
            << QStringList{"多选", "单选"} << QStringList{"AC", "A"} << QList<int>{2, 3, 4} << false << 2 << 0
            << "BCD" << "您答错了！" << QStringList{"BCD", ""} << "2 1 1 0 1";
        QTest::newRow("auto-advance leaves the next question alone")
            << QStringList{"多选", "单选"} << QStringList{"AC", "A"} << QList<int>{1, 3} << true << 2 << 1 << ""
            << "您答对了！" << QStringList{"AC", ""} << "2 1 1 1 0";
    }
    void enterOnlyChecksThroughSubmit() {
        QFETCH(QStringList, types);
        QFETCH(QStringList, rights);
        QFETCH(QList<int>, clicks);
        QFETCH(bool, autoAdvance);
        QFETCH(int, enters);
        QFETCH(int, index);
        QFETCH(QString, pressed);
        QFETCH(QString, verdict);
        QFETCH(QStringList, stored);
        QFETCH(QString, counters);
        Start(types, rights);
        m_form->IsDD->setChecked(autoAdvance);
        for (int button : clicks)
            Button(button)->click();
        for (int i = 0; i < enters; ++i)
            Key(Qt::Key_Return);
        m_form->IsDD->setChecked(false);
        QCOMPARE(m_form->Questions().FCurrentIndex, index);
        QCOMPARE(Pressed(), pressed);
        QCOMPARE(Verdict(), verdict);
        m_form->下一题Click();
        QCOMPARE(StoredAnswers(), stored);
        QCOMPARE(Counters(), counters);
    }

    void trueFalseAndStandardAnswer() {
        Start({"判断", "判断"}, {"对", "错"});
        m_form->答题Click(1);
        QCOMPARE(Verdict(), QString("您答对了！"));
        QCOMPARE(m_form->View->标准答案->text(), QString());
        m_form->View->IsBZ->setChecked(true);
        QCOMPARE(m_form->View->标准答案->text(), QString());  // ticking alone changes nothing
        m_form->答题Click(2);
        QCOMPARE(Verdict(), QString("您答错了！"));
        QCOMPARE(m_form->View->标准答案->text(), QString("标准答案:对"));
        QVERIFY(!Button(1)->isChecked());
        m_form->View->IsBZ->setChecked(false);
    }

    void autoAdvance_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("counters");
        QTest::newRow("right moves on") << 4 << 1 << 5 << "您答对了！" << "10 1 9 1 0";
        QTest::newRow("right on the last stays") << 9 << 1 << 9 << "您答对了！" << "10 1 9 1 0";
        QTest::newRow("wrong never moves") << 4 << 2 << 4 << "您答错了！" << "10 0 10 0 0";
    }
    void autoAdvance() {
        QFETCH(int, position);
        QFETCH(int, button);
        QFETCH(int, after);
        QFETCH(QString, verdict);
        QFETCH(QString, counters);
        QStringList types, rights;
        for (int i = 0; i < 10; ++i) {
            types << "单选";
            rights << "A";
        }
        Start(types, rights, false, position);
        QCOMPARE(m_form->Questions().FCurrentIndex, position);
        m_form->IsDD->setChecked(true);
        m_form->答题Click(button);
        m_form->IsDD->setChecked(false);
        QCOMPARE(m_form->Questions().FCurrentIndex, after);
        QCOMPARE(Verdict(), verdict);
        QCOMPARE(Counters(), counters);
        if (after != position)
            QCOMPARE(m_form->View->当前答案->text(), QString("您未答题!"));
    }

    void countersFollowStoredAnswers() {
        Start({"单选", "单选", "单选"}, {"A", "A", "A"});
        QCOMPARE(Counters(), QString("3 0 3 0 0"));
        m_form->答题Click(2);  // wrong
        QCOMPARE(Counters(), QString("3 0 3 0 0"));  // nothing stored until the user moves
        m_form->下一题Click();
        QCOMPARE(Counters(), QString("3 1 2 0 1"));
        m_form->上一题Click();
        QVERIFY(Button(2)->isChecked());  // the stored answer shows again
        m_form->答题Click(2);             // cleared
        m_form->下一题Click();
        QCOMPARE(Counters(), QString("3 0 3 0 0"));
        QCOMPARE(m_form->Questions().At(0).IsError, QString("Y"));  // still counted wrong at the end
        m_form->上一题Click();
        m_form->上一题Click();  // on the first: stores, recounts, stays
        QCOMPARE(m_form->Questions().FCurrentIndex, 0);
    }

    // A jump stores the answer on display first, as moving on does; a number
    // outside the list jumps nowhere and stores nothing.
    void typedNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("counters");
        QTest::newRow("valid") << "7" << 6 << "A" << "10 1 9 1 0";
        QTest::newRow("the same question") << "3" << 2 << "A" << "10 1 9 1 0";
        QTest::newRow("empty") << "" << 2 << "" << "10 0 10 0 0";
        QTest::newRow("zero") << "0" << 2 << "" << "10 0 10 0 0";
        QTest::newRow("beyond the list") << "99" << 2 << "" << "10 0 10 0 0";
    }
    void typedNumber() {
        QFETCH(QString, typed);
        QFETCH(int, index);
        QFETCH(QString, stored);
        QFETCH(QString, counters);
        QStringList types, rights;
        for (int i = 0; i < 10; ++i) {
            types << "单选";
            rights << "A";
        }
        Start(types, rights, false, 2);
        m_form->答题Click(1);
        Key(Qt::Key_F3);
        QVERIFY(!m_form->更改题号->isHidden());
        QCOMPARE(m_form->更改题号->text(), QString("3"));
        m_form->更改题号->setText(typed);
        Key(Qt::Key_Return);
        QVERIFY(m_form->更改题号->isHidden());
        QCOMPARE(m_form->Questions().FCurrentIndex, index);
        QCOMPARE(m_form->Questions().At(2).AskAnswer, stored);
        QCOMPARE(Counters(), counters);
        QVERIFY(index != 2 || Button(1)->isChecked());  // still on question 3, the answer shows
    }

    // A multiple-choice answer already checked right counts after an F3 jump.
    void jumpKeepsCheckedMultipleChoice() {
        Start({"多选", "单选", "单选"}, {"AC", "A", "A"});
        Button(1)->click();
        Button(3)->click();
        Key(Qt::Key_Return);
        QCOMPARE(Verdict(), QString("您答对了！"));
        Key(Qt::Key_F3);
        m_form->更改题号->setText("3");
        Key(Qt::Key_Return);
        QCOMPARE(m_form->Questions().FCurrentIndex, 2);
        QCOMPARE(StoredAnswers(), (QStringList{"AC", "", ""}));
        QCOMPARE(Counters(), QString("3 1 2 1 0"));
    }

    void keypad() {
        Start({"单选", "多选"}, {"A", "AB"});
        Key(Qt::Key_0);  // main keyboard: nothing
        QVERIFY(!Button(1)->isChecked());
        Key(Qt::Key_0, Qt::KeypadModifier);
        QVERIFY(Button(1)->isChecked());
        QCOMPARE(Verdict(), QString("您答对了！"));
        Key(Qt::Key_Return);  // single choice: Enter does nothing
        Key(Qt::Key_6, Qt::KeypadModifier);
        QCOMPARE(m_form->Questions().FCurrentIndex, 1);
        // With the number field open the keypad types digits.
        Key(Qt::Key_F3);
        m_form->更改题号->clear();
        Key(Qt::Key_1, Qt::KeypadModifier);
        QCOMPARE(m_form->更改题号->text(), QString("1"));
        QVERIFY(!Button(2)->isChecked());
        m_form->更改题号->hide();
        Key(Qt::Key_0, Qt::KeypadModifier);
        Key(Qt::Key_1, Qt::KeypadModifier);
        QCOMPARE(Verdict(), QString("您未答题!"));  // multiple choice waits for 提交
        QCOMPARE(m_form->View->当前答案->text(), QString("您选择的答案:AB"));
        Key(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Verdict(), QString("您答对了！"));
        m_form->答题Click(2);
        Key(Qt::Key_Return);
        QCOMPARE(Verdict(), QString("您答错了！"));
        Key(Qt::Key_4, Qt::KeypadModifier);
        QCOMPARE(m_form->Questions().FCurrentIndex, 0);
        // A digit for a button the question does not show does nothing.
        m_form->Questions().At(1).AskType = "判断";
        m_form->Questions().At(1).AskItem = "正确|错误";
        Key(Qt::Key_6, Qt::KeypadModifier);
        const QString shown = m_form->View->当前答案->text();
        Key(Qt::Key_2, Qt::KeypadModifier);
        QCOMPARE(m_form->View->当前答案->text(), shown);
        QVERIFY(!Button(3)->isChecked());
    }

    void closingIsRefusedDuringPractice() {
        Start({"单选"}, {"A"});
        m_form->close();
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_messages->Log(), QStringList{"I:请按“结束”来结束本次练习！"});
        Key(Qt::Key_Escape);  // does nothing at all
        QTest::keyClick(m_form.get(), Qt::Key_Escape);
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_messages->Log(), QStringList{"I:请按“结束”来结束本次练习！"});
    }

    // The frame fills the work area, also with a title of one long unbroken
    // run, which wraps rather than widening the window.
    void fillsTheWorkArea_data() {
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "题目";
        QTest::newRow("long address") << "https://example.com/" + QString(280, 'x');
    }
    void fillsTheWorkArea() {
        QFETCH(QString, title);
        m_form->Questions().Clear();
        Start({"单选"}, {"A"});
        m_form->Questions().At(0).AskTitle = title;
        m_form->Questions().At(0).AskItem = title + "|乙";
        m_form->hide();
        m_form->show();
        const QRect area = m_form->screen()->availableGeometry();
        QTRY_COMPARE(m_form->frameGeometry(), area);
        QVERIFY(m_form->isMaximized());
        QVERIFY(m_form->View->TitleCaption->minimumSizeHint().width() < area.width() / 2);
        QVERIFY(m_form->View->选项[0]->minimumSizeHint().width() < area.width() / 2);
    }

    // The number typed after F3 or a click on 题号, counted from 1.
    void numberJump_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("index");
        QTest::newRow("first") << "1" << 0;
        QTest::newRow("last") << "3" << 2;
        QTest::newRow("past the end") << "4" << -1;
        QTest::newRow("zero") << "0" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("leading zeros") << "002" << 1;
    }
    void numberJump() {
        QFETCH(QString, typed);
        QFETCH(int, index);
        PracticeEngine engine;
        for (int i = 0; i < 3; ++i)
            engine.List.FQuestions.push_back(Record(i));
        engine.List.FinishLoad();
        QCOMPARE(engine.IndexOfNumber(typed), index);
    }

    // Marks: right resets, wrong adds one, unanswered and never-left write nothing.
    void marksPass() {
        m_bank->Exec("update BankTestlib set ErrorNum=2, ErrorTitle='Y' where TitleID='Q1'");
        m_bank->Exec("update BankTestlib set ErrorNum=5, ErrorTitle='Y' where TitleID='Q4'");
        Start({"单选", "单选", "单选", "单选", "单选"}, {"A", "A", "A", "A", "A"});
        m_form->答题Click(1);  // Q1 right
        m_form->下一题Click();
        m_form->答题Click(2);  // Q2 wrong
        m_form->下一题Click();
        m_form->下一题Click();  // Q3 unanswered
        m_form->答题Click(2);  // Q4 wrong, then cleared
        m_form->下一题Click();
        m_form->上一题Click();
        m_form->答题Click(2);
        m_form->下一题Click();
        m_form->答题Click(2);  // Q5 answered on screen, never left: 结束 stores it
        const QStringList texts = End(false);
        QCOMPARE(texts, (QStringList{"还有1道题未答题，是否要结束本次练习？", "本次练习，总计5道题，答对1道题"}));
        QCOMPARE(Counters(), QString("5 3 2 1 2"));
        QCOMPARE(ErrorNums(*m_bank, 5), (QList<qint64>{0, 1, 0, 6, 1}));
        QCOMPARE(m_bank->Scalar("select group_concat(ErrorTitle, ',') from BankTestlib where rowid<=5").toString(),
                 QString("N,Y,,Y,Y"));  // Q3 keeps its empty mark
        // Going back and ending again writes nothing twice and tells the same.
        QCOMPARE(End(false), texts);
        QCOMPARE(ErrorNums(*m_bank, 5), (QList<qint64>{0, 1, 0, 6, 1}));
        // A changed judgement is written: Q2 now right.
        m_form->上一题Click();
        m_form->上一题Click();
        m_form->上一题Click();
        m_form->答题Click(1);
        m_form->下一题Click();
        QCOMPARE(End(false), (QStringList{"还有1道题未答题，是否要结束本次练习？", "本次练习，总计5道题，答对2道题"}));
        QCOMPARE(ErrorNums(*m_bank, 5), (QList<qint64>{0, 0, 0, 6, 1}));
        QVERIFY(m_messages->shown.isEmpty());
    }

    // Each practice writes its own marks, also the second in the same run.
    void secondPracticeWritesItsMarks() {
        for (int practice = 1; practice <= 2; ++practice) {
            Start({"单选", "单选"}, {"A", "A"});
            m_form->答题Click(2);
            m_form->下一题Click();
            End(true);
            QCOMPARE(ErrorNums(*m_bank, 2), (QList<qint64>{practice, 0}));
        }
    }

    void marksRollBackTogether() {
        Start({"单选", "单选", "单选"}, {"A", "A", "A"});
        m_form->答题Click(2);
        m_form->下一题Click();
        m_form->答题Click(2);
        m_form->下一题Click();
        m_form->答题Click(2);
        m_form->下一题Click();
        m_bank->Exec("create trigger refuse before update on BankTestlib when new.TitleID = 'Q3' "
                     "begin select raise(abort, '磁盘已满'); end");
        // The result still counts every answer; the failure is told over it.
        QCOMPARE(End(false), (QStringList{"还有0道题未答题，是否要结束本次练习？", "本次练习，总计3道题，答对0道题"}));
        QCOMPARE(m_boxesWhileResultOpen, QStringList{"W:保存错题标记失败，原因：磁盘已满"});
        QCOMPARE(ErrorNums(*m_bank, 3), (QList<qint64>{0, 0, 0}));
        m_bank->Exec("drop trigger refuse");
        End(false);  // nothing was written, so the next end writes all three
        QCOMPARE(ErrorNums(*m_bank, 3), (QList<qint64>{1, 1, 1}));
        QCOMPARE(m_messages->Log(), QStringList{"W:保存错题标记失败，原因：磁盘已满"});
    }

    void deleteMark_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void deleteMark() {
        QFETCH(bool, yes);
        m_bank->Exec("update BankTestlib set ErrorNum=3, ErrorTitle='Y' where TitleID='Q1'");
        Start({"单选"}, {"A"}, true);
        QVERIFY(m_form->删除错题->isVisible());
        m_messages->Answer({yes});
        m_form->删除错题Click();
        QCOMPARE(ErrorNums(*m_bank, 1), (QList<qint64>{yes ? 0 : 3}));
        QStringList expected{"Q:是否要删除当前试题的错题标示？"};
        if (yes)
            expected << "I:删除当前题错题标示成功，重新进入错题复习后生效！";
        QCOMPARE(m_messages->Log(), expected);
        QCOMPARE(m_form->Questions().Count(), 1);  // stays in the running review
    }

    void progress() {
        QStringList types, rights;
        for (int i = 0; i < 20; ++i) {
            types << "单选";
            rights << "A";
        }
        Start(types, rights);
        QVERIFY(m_form->删除错题->isHidden());
        for (int i = 0; i < 7; ++i)
            m_form->下一题Click();
        QCOMPARE(End(true).size(), 2);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(LoadProgress(*dm, "练习一"), 7);
        QCOMPARE(m_form->Questions().FCurrentIndex, 0);  // reset on close
        QVERIFY(!m_form->Engine.FResume);

        // Resuming opens at question 8; a second save updates the one row.
        m_form->Questions().FCurrentIndex = 7;
        m_form->Engine.FResume = true;
        m_form->show();
        QCOMPARE(m_form->View->题号->text(), QString("8"));
        QCOMPARE(Counters(), QString("20 0 20 0 0"));
        m_form->下一题Click();
        End(true);
        QCOMPARE(LoadProgress(*dm, "练习一"), 8);
        QCOMPARE(m_bank->Scalar("select count(*) from VerInfo").toInt(), 1);

        // A saved position beyond the list starts at the first question.
        for (int saved : {20, 25}) {
            m_form->Questions().FCurrentIndex = saved;
            m_form->Engine.FResume = true;
            m_form->show();
            QCOMPARE(m_form->Questions().FCurrentIndex, 0);
            QCOMPARE(m_form->View->题号->text(), QString("1"));
            End(true);
        }

        // A review saves nothing.
        m_form->Engine.FReviewMode = true;
        m_form->Engine.FProgressName.clear();
        m_form->show();
        End(true);
        QCOMPARE(m_bank->Scalar("select count(*) from VerInfo").toInt(), 1);
        QVERIFY(m_messages->shown.isEmpty());
    }

    void saveFailureIsReported() {
        Start({"单选"}, {"A"});
        m_bank->Exec("create trigger refuse before insert on VerInfo begin select raise(abort, '磁盘已满'); end");
        End(true);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_messages->Log(), (QStringList{"W:保存当前进度失败，原因：磁盘已满"}));
        QCOMPARE(m_result->IsBC->isChecked(), true);
    }
};

QTEST_MAIN(TestPractice)
#include "tst_practice.moc"
