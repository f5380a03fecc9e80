/*
 * Qt Test cases for the windows that start a practice: the bank list, the category list, the
 * wrong-answer review and the main window's buttons. Each case fills a BankFixture, opens it
 * through Use, and shows its window modally with RunModal. ModalDriver callbacks act on the window
 * while it is up and then close it. WhenPracticeOpens records the practice window's engine state
 * when that window appears, so checks on the list, start index, resume flag and caption run after
 * exec returns. FakeMessages records every message box and supplies queued answers, and cleanup
 * fails the case if a modal handler went unused or a top-level window was left visible.
 */
#include "BankFixture.h"
#include "FakeMessages.h"
#include "ModalDriver.h"
#include "app/AppWindows.h"
#include "ui/main/TForm1.h"
#include "ui/practice/TForm3.h"
#include "ui/practice/TForm4.h"
#include "ui/practice/TForm9.h"
#include "ui/practice/TForm2.h"
#include "store/Tdm.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QtTest>
#include <functional>

namespace {
// The resume prompt as it appears in FakeMessages::Log, expected only when a saved position
// exists.
const QString kResumeQuestion = "Q:是否要加载到上次练习进度？";

// Builds a QuestionRow with only an id, bank name, question type and topic set. The defaults
// describe a single-choice question in a chapter-practice bank named 练习一.
QuestionRow Row(const QString& id, const QString& exam = "练习一", const QString& type = "单选",
                const QString& topic = "章节练习") {
    QuestionRow row;
    row.TitleID = id;
    row.ExamName = exam;
    row.QuestionTypes = type;
    row.TopicTypes = topic;
    return row;
}

// What the practice window had been given when it came up.
struct PracticeSeen {
    bool shown = false;
    QStringList ids;
    int startIndex = -1;
    bool resume = false;
    bool reviewMode = false;
    QString progressName;
    QString caption;
};

// Records the practice window once it is up and lets it close, as the end of
// a practice would. Checks come afterwards, so a failure cannot leave it open.
void WhenPracticeOpens(TForm2& practice, PracticeSeen& seen) {
    // Registers a handler for the next modal window. If some other window comes up first, the
    // handler closes it and records nothing, so seen.shown stays false and the later check fails.
    ModalDriver::OnNextModal([&practice, &seen](QWidget* modal) {
        if (modal != &practice) {
            modal->close();
            return;
        }
        const PracticeEngine& engine = practice.Engine;
        seen.shown = true;
        for (int i = 0; i < engine.List.Count(); ++i)
            seen.ids << engine.List.At(i).AskID;
        // The index is read while the practice is up, so a resumed practice shows its saved
        // position here.
        seen.startIndex = engine.List.FCurrentIndex;  // the question on display
        seen.resume = engine.FResume;
        seen.reviewMode = engine.FReviewMode;
        seen.progressName = engine.FProgressName;
        seen.caption = practice.windowTitle();
        // FCanClose is set before close(), as the end of a practice would set it.
        practice.FCanClose = true;
        practice.close();
    });
}

// Shows form modally, runs during once it is up, and closes it if it is still open.
void RunModal(QDialog& form, const std::function<void()>& during) {
    // during is copied into the handler, so the caller's function object does not have to outlive
    // this call.
    ModalDriver::OnNextModal([&form, during](QWidget*) {
        during();
        if (form.isVisible())
            form.close();
    });
    // exec blocks until the form closes. The handler closes the form after during() runs, so exec
    // returns even when during() leaves it open.
    form.exec();
}

// Controls a screen reader would find without a name.
QStringList Unnamed(QWidget* root) {
    QStringList unnamed;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Only widgets that are visible within root and are buttons, combo boxes, labels or scroll
        // areas count; hidden widgets and other kinds are skipped.
        if (!widget->isVisibleTo(root) ||
            !(qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
              qobject_cast<QLabel*>(widget) || qobject_cast<QScrollArea*>(widget)))
            continue;
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
        // A widget counts as unnamed when it has no accessible interface or its accessible name is
        // blank after trimming. Its objectName goes into the result so a failure names it.
        if (!access || access->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << widget->objectName();
    }
    return unnamed;
}

template <typename T>
QList<T*> Built(QWidget* area) {
    return area->findChildren<T*>(Qt::FindDirectChildrenOnly);
}
}  // namespace

class TestStarters : public QObject {
    Q_OBJECT

    std::unique_ptr<Tdm> m_module;

    // m_module keeps the opened module alive until cleanup, and the global is pointed at it for
    // the windows under test.
    void Use(const BankFixture& bank) {
        m_module = bank.Open();
        dm = m_module.get();
    }

private slots:
    void cleanup() {
        // Finish is called first, and every check waits until the global is cleared, the module is
        // released and deferred deletions are flushed. A failing QVERIFY returns at once, so this
        // order lets the teardown finish before the failure is reported.
        const QStringList missed = ModalDriver::Finish();
        dm = nullptr;
        m_module.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(',')));
        QVERIFY2(ModalDriver::VisibleTopLevels().isEmpty(), qPrintable(ModalDriver::VisibleTopLevels().join(',')));
    }

    // Seven banks in rows of six, ordered by their kind of bank rather than by
    // name; a name seen under two kinds is one bank; names need not suit code.
    void bankButtons() {
        BankFixture bank;
        // Nine rows make seven buttons. 庚 appears under two topics but gets one button, and 模拟,
        // the only row with topic 模拟考试, gets none.
        const QList<QPair<QString, QString>> banks{
            {"丁", "6练习"}, {"3号 题库", "2章节练习"}, {"甲", "7练习"},   {"庚", "1专项练习"},
            {"O'Neil", "3练习"}, {"甲 乙", "4练习"},   {"丙", "5练习"}, {"庚", "8练习"},
            {"模拟", "模拟考试"}};
        int id = 0;
        for (const auto& [name, topic] : banks)
            bank.AddQuestion(Row(QString::number(++id), name, "单选", topic));
        Use(bank);
        FakeMessages messages;
        TForm2 practice;
        TForm3 form;
        form.SetPracticeWindow(&practice);
        QCOMPARE(form.windowTitle(), QString("练习题库列表"));
        QCOMPARE(form.size(), QSize(794, 452));
        QCOMPARE(form.列表->geometry(), QRect(0, 0, 794, 452));

        // Sorting the topic strings gives this order: "1专项练习" puts 庚 first even though 庚 also has
        // "8练习", and 甲 comes last because its topic "7练习" is the largest of the rest. The names
        // with a space or an apostrophe become object names unchanged.
        const QStringList order{"庚", "3号 题库", "O'Neil", "甲 乙", "丙", "丁", "甲"};
        // Six columns 122 pixels apart starting at x 42 make one row at y 27. The seventh bank
        // wraps to the second row at y 94.
        const QList<QPoint> places{{42, 27}, {164, 27}, {286, 27}, {408, 27}, {530, 27}, {652, 27}, {42, 94}};
        QList<QPointer<QPushButton>> firstShowing;
        // The window is shown twice. Each showing must build the same buttons from scratch, and
        // each close must remove them again.
        for (int showing = 0; showing < 2; ++showing) {
            QStringList names, captions, unnamed;
            QList<QRect> geometry;
            bool fontsRight = true;
            RunModal(form, [&] {
                for (QPushButton* button : Built<QPushButton>(form.BankArea())) {
                    names << button->objectName();
                    captions << button->text();
                    geometry << button->geometry();
                    // Every bank button must be bold, 12 points, with pure blue text.
                    fontsRight = fontsRight && button->font().bold() && button->font().pointSize() == 12 &&
                                 button->palette().color(QPalette::ButtonText) == QColor(0, 0, 255);
                    if (showing == 0)
                        firstShowing << button;
                }
                unnamed = Unnamed(&form);
            });
            QCOMPARE(names, order);
            QCOMPARE(captions, order);
            QCOMPARE(form.FBankNames, order);
            for (int i = 0; i < places.size(); ++i)
                QCOMPARE(geometry[i], QRect(places[i], QSize(100, 40)));
            QVERIFY(fontsRight);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(',')));
            // Closing takes the buttons away.
            QVERIFY(Built<QPushButton>(form.BankArea()).isEmpty());
        }
        // The closed showings' buttons are deleted through deferred deletion, so the pending
        // events are flushed before the QPointers are checked for null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto& button : firstShowing)
            QVERIFY(button.isNull());
        QVERIFY(messages.shown.isEmpty());
    }

    void resumeBankPractice_data() {
        QTest::addColumn<int>("saved");  // -1: no saved position
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("start");
        QTest::newRow("no saved position") << -1 << false << 0;
        QTest::newRow("saved 0, yes") << 0 << true << 0;
        QTest::newRow("saved 0, no") << 0 << false << 0;
        // A saved position of 9 is used only when the prompt is answered yes. Answering no starts
        // at 0 and does not resume.
        QTest::newRow("saved 9, yes") << 9 << true << 9;
        QTest::newRow("saved 9, no") << 9 << false << 0;
    }
    void resumeBankPractice() {
        QFETCH(int, saved);
        QFETCH(bool, answer);
        QFETCH(int, start);
        BankFixture bank;
        // Q0, Q3, Q6 and Q9 are single choice and the other eight are 判断, so the first four ids on
        // the practice list show single choice ordered first.
        for (int i = 0; i < 12; ++i)
            bank.AddQuestion(Row(QString("Q%1").arg(i), "练习一", i % 3 ? "判断" : "单选"));
        bank.AddQuestion(Row("Other", "练习二"));
        if (saved >= 0) {
            // A second VerInfo row, for 练习二, checks that the saved position is looked up by the
            // clicked bank's own name.
            bank.Insert("VerInfo", {{"Name", "练习二"}, {"Ver", 5}});
            bank.Insert("VerInfo", {{"Name", "练习一"}, {"Ver", saved}});
        }
        Use(bank);
        FakeMessages messages;
        // An answer is queued only when the prompt is expected, and messages.unexpected must stay
        // empty.
        if (saved >= 0)
            messages.Answer({answer});
        TForm2 practice;
        TForm3 form;
        form.SetPracticeWindow(&practice);

        PracticeSeen seen;
        bool closedBehind = false;
        RunModal(form, [&] {
            WhenPracticeOpens(practice, seen);
            form.BankArea()->findChild<QPushButton*>("练习一")->click();
            // Read right after the click returns, while the list window's own handler is still
            // running.
            closedBehind = !form.isVisible();
        });

        QCOMPARE(messages.Log(), saved >= 0 ? QStringList{kResumeQuestion} : QStringList{});
        QVERIFY(messages.unexpected.isEmpty());
        QVERIFY(seen.shown);
        QCOMPARE(seen.ids.size(), 12);
        QCOMPARE(seen.ids.mid(0, 4), (QStringList{"Q0", "Q3", "Q6", "Q9"}));  // single choice first
        QCOMPARE(seen.resume, saved >= 0 && answer);
        QCOMPARE(seen.startIndex, start);
        QCOMPARE(seen.reviewMode, false);
        QCOMPARE(seen.progressName, QString("练习一"));
        QCOMPARE(seen.caption, QString("练习一"));
        // The list window closed behind the practice.
        QVERIFY(closedBehind);
    }

    void bankThatCannotStart_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        // A type outside the three practised types, and a score that does not parse as a number,
        // must both give the same failure warning.
        QTest::newRow("no question of the three types") << "填空" << "1";
        QTest::newRow("a score that is not a number") << "单选" << "abc";
    }
    void bankThatCannotStart() {
        QFETCH(QString, type);
        QFETCH(QString, value);
        BankFixture bank;
        QuestionRow row = Row("F1", "练习一", type);
        row.TitleValue = value;
        bank.AddQuestion(row);
        Use(bank);
        FakeMessages messages;
        TForm2 practice;
        TForm3 form;
        form.SetPracticeWindow(&practice);

        bool stillOpen = false;
        RunModal(form, [&] {
            form.BankArea()->findChild<QPushButton*>("练习一")->click();
            stillOpen = form.isVisible();
        });
        // The failure warning is the only message expected. The list window stays open and the
        // practice window never appears.
        QCOMPARE(messages.Log(), QStringList{"W:加载模拟题库失败,原因：没有找到对应题库！"});
        QVERIFY(stillOpen);
        QVERIFY(!practice.isVisible());
    }

    // Categories are made afresh on every showing, none chosen; the type keeps its choice.
    void categoryButtonsPerShowing() {
        BankFixture bank;
        const QList<QPair<QString, QString>> sections{
            {"第二章", "02"}, {"第一章", "01"}, {"第一章", "03"}, {"第三章", "04"}, {"第二章", "02"}};
        int id = 0;
        for (const auto& [section, subject] : sections) {
            QuestionRow row = Row(QString::number(++id), "练习一", "单选", section == "第三章" ? "模拟考试" : "章节练习");
            row.Sections = section;
            row.Subjects = subject;
            bank.AddQuestion(row);
        }
        Use(bank);
        FakeMessages messages;
        TForm2 practice;
        TForm4 form;
        form.SetPracticeWindow(&practice);
        QCOMPARE(form.windowTitle(), QString("分类练习列表"));
        QCOMPARE(form.size(), QSize(486, 451));
        const QList<QRadioButton*> types{form.单选题, form.判断题, form.多选题, form.图片题};

        const QStringList captions{"第一章", "第二章", "第一章", "第三章"};
        for (int showing = 0; showing < 2; ++showing) {
            QStringList names, texts, unnamed;
            QList<QRect> geometry;
            QList<int> tags;
            int checked = 0;
            QList<bool> typeChecked;
            RunModal(form, [&] {
                for (QRadioButton* button : Built<QRadioButton>(form.CategoryArea())) {
                    names << button->objectName();
                    texts << button->text();
                    geometry << button->geometry();
                    tags << button->property("Tag").toInt();
                    // Adds one for each checked category button; the check expects zero on every
                    // showing.
                    checked += button->isChecked();
                }
                for (QRadioButton* button : types)
                    typeChecked << button->isChecked();
                unnamed = Unnamed(&form);
                // Only the first showing makes a choice. The second showing then checks that the
                // category choice was cleared while the 判断题 choice was kept.
                if (showing == 0) {
                    form.CategoryArea()->findChild<QRadioButton*>("类别1")->click();
                    form.判断题->click();
                    QCOMPARE(form.SelectedCategory(), QString("第二章"));
                }
            });
            QCOMPARE(names, (QStringList{"类别0", "类别1", "类别2", "类别3"}));
            QCOMPARE(texts, captions);
            QCOMPARE(tags, (QList<int>{0, 1, 2, 3}));
            for (int i = 0; i < geometry.size(); ++i)
                QCOMPARE(geometry[i], QRect(32, 17 + 39 * i, 100, 40));
            QCOMPARE(checked, 0);
            QCOMPARE(typeChecked, showing == 0 ? (QList<bool>{false, false, false, false})
                                               : (QList<bool>{false, true, false, false}));
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(',')));
            QVERIFY(Built<QRadioButton>(form.CategoryArea()).isEmpty());
        }
        QVERIFY(messages.shown.isEmpty());
    }

    void categoryPractice_data() {
        QTest::addColumn<QString>("category");  // caption of the category to click; empty: none
        QTest::addColumn<QString>("type");      // type radio button; empty: none
        QTest::addColumn<int>("saved");         // -1: no saved position under the progress name
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("progressName");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("start");
        // With nothing chosen, the progress name is 全部 and the list holds every practice-bank
        // question. E is always left out because its topic is 模拟考试.
        QTest::newRow("nothing chosen") << "" << "" << -1 << false << "全部" << QStringList{"A", "B", "C", "D"} << 0;
        QTest::newRow("only 图片题") << "" << "图片题" << -1 << false << "图片题" << QStringList{"B", "D"} << 0;
        QTest::newRow("category alone") << "第一章" << "" << -1 << false << "第一章" << QStringList{"A", "B", "C"} << 0;
        // With both a category and a type chosen, the progress name joins them, giving 第一章单选题.
        // That name is also the VerInfo key that holds the saved position.
        QTest::newRow("category and type, saved, no")
            << "第一章" << "单选题" << 1 << false << "第一章单选题" << QStringList{"A", "C"} << 0;
        QTest::newRow("category and type, saved, yes")
            << "第一章" << "单选题" << 1 << true << "第一章单选题" << QStringList{"A", "C"} << 1;
    }
    void categoryPractice() {
        QFETCH(QString, category);
        QFETCH(QString, type);
        QFETCH(int, saved);
        QFETCH(bool, answer);
        QFETCH(QString, progressName);
        QFETCH(QStringList, ids);
        QFETCH(int, start);
        BankFixture bank;
        auto add = [&](const QString& id, const QString& section, const QString& qtype, const QString& isFiles,
                       const QString& topic = "章节练习") {
            QuestionRow row = Row(id, "练习一", qtype, topic);
            row.Sections = section;
            row.IsFiles = isFiles;
            bank.AddQuestion(row);
        };
        add("A", "第一章", "单选", "");
        add("B", "第一章", "判断", "1");
        add("C", "第一章", "单选", "");
        add("D", "第二章", "多选", "1");
        add("E", "第一章", "单选", "1", "模拟考试");
        if (saved >= 0)
            bank.Insert("VerInfo", {{"Name", progressName}, {"Ver", saved}});
        Use(bank);
        FakeMessages messages;
        if (saved >= 0)
            messages.Answer({answer});
        TForm2 practice;
        TForm4 form;
        form.SetPracticeWindow(&practice);

        PracticeSeen seen;
        bool closedBehind = false;
        RunModal(form, [&] {
            // With an empty category, no caption matches, so no category button is clicked.
            for (QRadioButton* button : Built<QRadioButton>(form.CategoryArea()))
                if (button->text() == category)
                    button->click();
            if (!type.isEmpty())
                form.findChild<QRadioButton*>(type)->click();
            WhenPracticeOpens(practice, seen);
            form.sBitBtn1->click();
            closedBehind = !form.isVisible();
        });

        QCOMPARE(messages.Log(), saved >= 0 ? QStringList{kResumeQuestion} : QStringList{});
        QVERIFY(seen.shown);
        QCOMPARE(seen.ids, ids);
        QCOMPARE(seen.progressName, progressName);
        QCOMPARE(seen.caption, QString("分类练习"));
        QCOMPARE(seen.reviewMode, false);
        QCOMPARE(seen.resume, saved >= 0 && answer);
        QCOMPARE(seen.startIndex, start);
        QVERIFY(closedBehind);
    }

    // A category whose questions all lie outside the practice banks is listed
    // but does not start; the window stays open with its choice.
    void categoryWithoutPracticeQuestions() {
        BankFixture bank;
        QuestionRow row = Row("E", "考试一", "单选", "模拟考试");
        row.Sections = "第三章";
        bank.AddQuestion(row);
        Use(bank);
        FakeMessages messages;
        TForm2 practice;
        TForm4 form;
        form.SetPracticeWindow(&practice);

        bool stillOpen = false;
        QString stillChosen;
        RunModal(form, [&] {
            form.CategoryArea()->findChild<QRadioButton*>("类别0")->click();
            form.sBitBtn1->click();
            stillOpen = form.isVisible();
            stillChosen = form.SelectedCategory();
        });
        // The category was listed but has no practice questions, so starting gives this warning.
        // The choice of 第三章 is still selected afterwards.
        QCOMPARE(messages.Log(), QStringList{"W:加载分类题库失败,原因：没有题库！"});
        QVERIFY(stillOpen);
        QCOMPARE(stillChosen, QString("第三章"));
        QVERIFY(!practice.isVisible());
    }

    // "开始复习" with a choice missing: one message for the first empty list, which gets the focus.
    void reviewRequiredChoices_data() {
        QTest::addColumn<bool>("chooseChapter");
        QTest::addColumn<bool>("dropAgain");
        QTest::addColumn<bool>("chooseCount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("nothing chosen") << false << false << false << "W:章    节不能为空！" << "章节";
        QTest::newRow("no chapter") << false << false << true << "W:章    节不能为空！" << "章节";
        QTest::newRow("no wrong count") << true << false << false << "W:答错次数不能为空！" << "答错次数";
        // Choosing a chapter and then dropping the list down again is expected to leave 章节 empty,
        // so the chapter warning appears although a wrong count is chosen.
        QTest::newRow("chapter dropped down again") << true << true << true << "W:章    节不能为空！" << "章节";
    }
    void reviewRequiredChoices() {
        QFETCH(bool, chooseChapter);
        QFETCH(bool, dropAgain);
        QFETCH(bool, chooseCount);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        BankFixture bank;
        QuestionRow row = Row("R1");
        row.ErrorNum = 1;
        bank.AddQuestion(row);
        Use(bank);
        FakeMessages messages;
        TForm2 practice;
        TForm9 form;
        form.SetPracticeWindow(&practice);

        QString focused;
        RunModal(form, [&] {
            if (chooseChapter) {
                // The popup is opened and closed before an item is chosen, the same step the other
                // review cases take before reading or setting 章节.
                form.章节->showPopup();
                form.章节->hidePopup();
                form.章节->setCurrentIndex(0);
            }
            if (dropAgain) {
                form.章节->showPopup();
                form.章节->hidePopup();
            }
            if (chooseCount)
                form.答错次数->setCurrentIndex(0);
            form.sBitBtn1->click();
            // The empty list named in the warning must hold the focus, identified by its
            // objectName.
            focused = form.focusWidget() ? form.focusWidget()->objectName() : QString();
        });
        QCOMPARE(messages.Log(), QStringList{message});
        QCOMPARE(focused, focus);
        QVERIFY(!practice.isVisible());
    }

    // The chapters offered, the type preset on showing and every choice cleared on closing.
    void reviewChoicesPerShowing() {
        BankFixture bank;
        const QList<QPair<QString, QString>> rows{
            {"第二章", "2章节练习"}, {"第一章", "1章节练习"}, {"第一章", "3专项练习"}, {"第三章", "模拟考试"}};
        int id = 0;
        for (const auto& [section, topic] : rows) {
            QuestionRow row = Row(QString::number(++id), "练习一", "单选", topic);
            row.Sections = section;
            bank.AddQuestion(row);
        }
        Use(bank);
        FakeMessages messages;
        TForm2 practice;
        TForm9 form;
        form.SetPracticeWindow(&practice);
        QCOMPARE(form.windowTitle(), QString(" 错题复习"));
        QCOMPARE(form.size(), QSize(503, 222));

        QStringList chapters, shownTexts, unnamed;
        RunModal(form, [&] {
            // Read before the popup opens: 章节 and 答错次数 start empty, while 题型 starts preset to
            // 全部题型.
            shownTexts = {form.章节->currentText(), form.答错次数->currentText(), form.题型->currentText()};
            form.章节->showPopup();
            form.章节->hidePopup();
            for (int i = 0; i < form.章节->count(); ++i)
                chapters << form.章节->itemText(i);
            form.章节->setCurrentIndex(1);
            form.答错次数->setCurrentIndex(3);
            form.题型->setCurrentIndex(0);
            unnamed = Unnamed(&form);
        });
        QCOMPARE(shownTexts, (QStringList{"", "", "全部题型"}));
        // The chapters come after the popup and follow the topic order 1章节练习, 2章节练习, 3专项练习, so 第一章
        // appears twice. The 模拟考试 row adds nothing, and 全部章节 comes last.
        QCOMPARE(chapters, (QStringList{"第一章", "第二章", "第一章", "全部章节"}));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(',')));
        // form.章节 is cast because a braced list needs one element type; every combo must be back
        // at index -1 after closing.
        for (QComboBox* combo : {static_cast<QComboBox*>(form.章节), form.答错次数, form.题型})
            QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(messages.shown.isEmpty());
    }

    // A review runs in review mode without a progress name and leaves the
    // review window open; a choice without questions keeps the last list.
    void reviewStart() {
        BankFixture bank;
        for (const auto& [id, errors, topic] : std::initializer_list<std::tuple<QString, int, QString>>{
                 {"R1", 1, "章节练习"}, {"R2", 2, "章节练习"}, {"R3", 1, "模拟考试"}}) {
            QuestionRow row = Row(id, "练习一", "单选", topic);
            row.ErrorNum = errors;
            bank.AddQuestion(row);
        }
        Use(bank);
        FakeMessages messages;
        TForm2 practice;
        TForm9 form;
        form.SetPracticeWindow(&practice);

        PracticeSeen seen;
        bool stillOpen = false;
        QStringList keptIds;
        RunModal(form, [&] {
            form.章节->showPopup();
            form.章节->hidePopup();
            form.章节->setCurrentText("全部章节");
            // Index 0 on 答错次数 selects R1 and R3 but not R2, whose ErrorNum is 2. R3 comes from a
            // 模拟考试 topic and is still included.
            form.答错次数->setCurrentIndex(0);
            WhenPracticeOpens(practice, seen);
            form.sBitBtn1->click();
            stillOpen = form.isVisible();
            // The second start uses a wrong count that matches no question. It gives the warning
            // and no practice window, and the practice engine keeps the list it had.
            form.答错次数->setCurrentIndex(2);
            form.sBitBtn1->click();
            for (int i = 0; i < practice.Engine.List.Count(); ++i)
                keptIds << practice.Engine.List.At(i).AskID;
        });
        QVERIFY(seen.shown);
        QCOMPARE(seen.ids, (QStringList{"R1", "R3"}));
        QCOMPARE(seen.reviewMode, true);
        QCOMPARE(seen.progressName, QString());
        QCOMPARE(seen.caption, QString("错题复习"));
        QCOMPARE(seen.startIndex, 0);
        QVERIFY(stillOpen);
        QCOMPARE(messages.Log(), QStringList{"W:加载错题复习题库失败,原因：没有题库！"});
        QCOMPARE(keptIds, (QStringList{"R1", "R3"}));
    }

    // The main window's buttons open the three windows of the program's own set.
    void mainWindowButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("试题练习") << "试题练习" << "TForm3";
        QTest::newRow("分类练习") << "分类练习" << "TForm4";
        QTest::newRow("错题练习") << "错题练习1" << "TForm9";
    }
    void mainWindowButtons() {
        QFETCH(QString, button);
        QFETCH(QString, window);
        BankFixture bank;
        bank.AddQuestion(Row("Q1"));
        Use(bank);
        FakeMessages messages;
        TForm1 main;
        AppWindows windows(&main);
        // The global is set so the main window's buttons can reach the windows, and cleared before
        // the locals it points to go away.
        Windows = &windows;
        QString opened;
        ModalDriver::OnNextModal([&](QWidget* modal) {
            opened = modal->objectName();
            modal->close();
        });
        main.findChild<QPushButton*>(button)->click();
        // Cleared right after the click returns, before any check can end the function and leave
        // it pointing at destroyed windows.
        Windows = nullptr;
        QCOMPARE(opened, window);
    }

    // From the main window through a bank's practice and back to the main window.
    void bankPracticeReturnsToMainWindow() {
        BankFixture bank;
        bank.AddQuestion(Row("Q1"));
        bank.AddQuestion(Row("Q2", "练习一", "判断"));
        Use(bank);
        FakeMessages messages;
        TForm1 main;
        AppWindows windows(&main);
        Windows = &windows;
        PracticeSeen seen;
        bool closedBehind = false;
        // The handler acts only on the bank list window. Inside it, WhenPracticeOpens takes the
        // next modal, the practice window opened by the bank button.
        ModalDriver::OnNextModal([&](QWidget* modal) {
            if (modal != windows.Form3.get()) {
                modal->close();
                return;
            }
            WhenPracticeOpens(*windows.Form2, seen);
            windows.Form3->BankArea()->findChild<QPushButton*>("练习一")->click();
            closedBehind = !windows.Form3->isVisible();
            // Closes Form3 in case it is still open, so that the main window's click can return.
            windows.Form3->close();
        });
        main.试题练习->click();
        Windows = nullptr;
        QCOMPARE(seen.ids, (QStringList{"Q1", "Q2"}));
        QVERIFY(closedBehind);
        QVERIFY(messages.shown.isEmpty());
    }
};

// Creates the QApplication and runs every private slot; cleanup runs after each test function.
QTEST_MAIN(TestStarters)
#include "tst_starters.moc"
