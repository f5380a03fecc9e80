// The program as a user meets it: started on a small bank on a virtual X
// display under a window manager (openbox), driven by mouse and keys through
// the X server, and checked through what the window manager and the program's
// windows show. It guards what an offscreen test cannot see: windows made anew
// on screen, stacking, keys reaching the right window, frames on the screen.
// CTest runs it under xvfb-run, once at 1920x1080 and once at 1366x768.
#include "BankFixture.h"
#include "desktop/DesktopSession.h"
#include "media/SwfBitWriter.h"

#include <QDir>
#include <QtTest>

namespace {

void AppendU16(QByteArray& out, quint16 value) {
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

QByteArray MovieTag(int code, const QByteArray& body = {}) {
    QByteArray out;
    AppendU16(out, quint16((code << 6) | (body.size() & 0x3F)));
    return out + body;
}

// A movie of a plain blue stage, 24 frames long: all a movie question needs
// here is a movie that loads and plays.
QByteArray BlueMovie() {
    SwfBitWriter stage;  // 300 x 200 pixels, in twips
    stage.Put(14, 5);
    for (int value : {0, 6000, 0, 4000})
        stage.Put(value, 14);
    QByteArray body = stage.Bytes();
    AppendU16(body, 12 << 8);  // frames a second
    AppendU16(body, 24);       // frames
    body += MovieTag(69, QByteArray(4, '\0'));  // file attributes
    body += MovieTag(9, QByteArray("\x20\x60\xC0", 3));  // background
    for (int frame = 0; frame < 24; ++frame)
        body += MovieTag(1);  // show frame
    body += MovieTag(0);
    QByteArray file("FWS\x08", 4);
    const quint32 length = quint32(8 + body.size());
    AppendU16(file, quint16(length & 0xFFFF));
    AppendU16(file, quint16(length >> 16));
    return file + body;
}

// A practice bank of five: two single choices, a single choice with a movie,
// a multiple choice and a true/false, in that order in the practice; and
// the settings of an exam drawn from all five.
void FillBank(BankFixture& bank) {
    struct Row {
        const char* id;
        const char* type;
        const char* answer;
        const char* extension;
    };
    for (const Row& row : {Row{"S1", "单选", "A", ""}, Row{"S2", "单选", "A", ""}, Row{"S3", "单选", "A", ".swf"},
                           Row{"M1", "多选", "AC", ""}, Row{"J1", "判断", "对", ""}}) {
        QuestionRow question;
        question.TitleID = QString::fromLatin1(row.id);
        question.Titles = QStringLiteral("第") + question.TitleID + QStringLiteral("题的题目");
        question.QuestionTypes = QString::fromUtf8(row.type);
        question.TitleAnswer = QString::fromUtf8(row.answer);
        question.TitleItems = question.QuestionTypes == QStringLiteral("判断") ? QStringLiteral("A．正确|B．错误")
                                                                             : QStringLiteral("A．甲|B．乙|C．丙|D．丁");
        question.FilesExt = QString::fromLatin1(row.extension);
        question.IsFiles = question.FilesExt.isEmpty() ? QString() : QStringLiteral("1");
        question.ExamName = QStringLiteral("消防安全");
        bank.AddQuestion(question);
    }
    bank.Insert("BankTestPic", {{"TitleID", "S3"}, {"TitlePic", BlueMovie()}});
    bank.Insert("TitleTypeValue", {{"SoftTitle", "考试练习"}, {"RadioNum", "3"}, {"MultiSelectNum", "1"},
                                   {"JudgeNum", "1"}, {"RadioValue", "1"}, {"MultiSelectValue", "1"},
                                   {"JudgeValue", "1"}, {"ExamTime", 60}, {"ExamMemo", "考试须知"}});
    bank.Insert("dfInfo", {{"MinDF", 0}, {"MaxDF", 3}, {"Titles", "不及格"}, {"Msg", "继续努力"}, {"LenMsg", ""}});
    bank.Insert("dfInfo", {{"MinDF", 3}, {"MaxDF", 100}, {"Titles", "及格"}, {"Msg", "恭喜"}, {"LenMsg", ""}});
}

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT

    std::unique_ptr<BankFixture> m_bank;
    DesktopSession m_desktop;
    QSize m_screen;

    // The window with its frame lies on the screen, and so do the controls
    // a user must reach at its edges.
    void CheckOnScreen(const QString& window, const QStringList& edgeControls) {
        const auto shown = m_desktop.Find(window);
        QVERIFY2(shown, qPrintable(window));
        const QRect screen(QPoint(0, 0), m_screen);
        const QRect frame = DesktopSession::FrameOf(shown->id);
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1: frame %2,%3 %4x%5 on a %6x%7 screen")
                                                        .arg(window)
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width())
                                                        .arg(frame.height())
                                                        .arg(m_screen.width())
                                                        .arg(m_screen.height())));
        for (const QString& name : edgeControls) {
            const DesktopSession::Control control = m_desktop.Get(window, name);
            QVERIFY2(control.found && screen.contains(control.rect), qPrintable(window + "/" + name));
        }
    }
    // Top of the window manager's stack first.
    QStringList StackedNames() {
        QStringList names;
        const QList<DesktopSession::Window> windows = m_desktop.Windows();
        for (quint64 id : DesktopSession::Stacking())
            for (const DesktopSession::Window& window : windows)
                if (window.id == id)
                    names.prepend(window.name);
        return names;
    }
    bool Active(const QString& name) {
        const auto window = m_desktop.Find(name);
        return window && DesktopSession::ActiveWindow() == window->id;
    }
    QString Pressed() {
        QString pressed;
        for (int i = 1; i <= 4; ++i) {
            const DesktopSession::Control button = m_desktop.Get("TForm2", QStringLiteral("答题%1").arg(i));
            if (button.visible && button.checked)
                pressed += button.text;
        }
        return pressed;
    }
    // Clicks a control of the practice window and waits for a label to read `text`.
    void ClickAndWait(const QString& control, const QString& label, const QString& text) {
        QVERIFY2(m_desktop.Click("TForm2", control), qPrintable(control));
        QVERIFY2(m_desktop.WaitForText("TForm2", label, text),
                 qPrintable(QStringLiteral("%1 reads %2, not %3").arg(label, m_desktop.Get("TForm2", label).text, text)));
    }
    // The movie question shows its movie, and the window that shows it is
    // the same window as before, still the one with the keys, on top.
    void CheckMovieKeepsTheWindow(quint64 practiceId) {
        QVERIFY2(DesktopSession::WaitFor([this] { return m_desktop.Get("TForm2", "PlaySWF").webView; }, 45000),
                 "the movie did not start to draw");
        QCOMPARE(m_desktop.Find("TForm2")->id, practiceId);
        QVERIFY(DesktopSession::WaitFor([this] { return Active("TForm2") && StackedNames().value(0) == "TForm2"; }, 3000));
    }
    // Waits for a window to be on screen with the keys, as a new window is.
    bool WaitUntilActive(const QString& name) {
        return m_desktop.WaitForWindow(name) && DesktopSession::WaitFor([&] { return Active(name); });
    }
    void StartPractice() {
        QVERIFY(m_desktop.Click("TForm1", "试题练习"));
        QVERIFY(WaitUntilActive("TForm3"));
        QVERIFY(m_desktop.Click("TForm3", "消防安全"));
    }

private slots:
    void initTestCase() {
        QString failure;
        QVERIFY2(DesktopSession::StartWindowManager(&failure), qPrintable(failure));
        m_screen = DesktopSession::ScreenSize();
        QVERIFY(m_screen.isValid());
    }
    void cleanupTestCase() { DesktopSession::StopWindowManager(); }

    void init() {
        m_bank = std::make_unique<BankFixture>();
        FillBank(*m_bank);
        QString failure;
        QVERIFY2(m_desktop.Start(QStringLiteral(QEXAM_PROGRAM), m_bank->Directory(), QStringLiteral(QEXAM_PROBE_DIR),
                                 &failure),
                 qPrintable(failure));
    }
    void cleanup() {
        if (QTest::currentTestFailed()) {
            const QString shot = QDir::current().filePath(QStringLiteral("tst_desktop-%1-%2x%3.png")
                                                              .arg(QString::fromLatin1(QTest::currentTestFunction()))
                                                              .arg(m_screen.width())
                                                              .arg(m_screen.height()));
            if (m_desktop.Screenshot(shot))
                qWarning("screenshot: %s", qPrintable(shot));
            qWarning("the program's output:\n%s", qPrintable(m_desktop.Log()));
        }
        m_desktop.Stop();
        m_bank.reset();
    }

    // A whole practice through a movie question with the mouse alone.
    void practiceWithTheMouse() {
        StartPractice();
        QVERIFY(WaitUntilActive("TForm2"));
        const quint64 practiceId = m_desktop.Find("TForm2")->id;
        CheckOnScreen("TForm2", {"结束", "IsDD", "IsBZ", "答错题数"});

        ClickAndWait("答题1", "答题结果", "您答对了！");
        ClickAndWait("下一题", "题号", "2");
        ClickAndWait("下一题", "题号", "3");
        CheckMovieKeepsTheWindow(practiceId);
        QVERIFY(m_desktop.Click("TForm2", "暂停"));
        ClickAndWait("下一题", "题号", "4");
        ClickAndWait("答题1", "当前答案", "您选择的答案:A");
        ClickAndWait("答题3", "当前答案", "您选择的答案:AC");
        ClickAndWait("提交", "答题结果", "您答对了！");
        ClickAndWait("下一题", "题号", "5");
        ClickAndWait("答题1", "答题结果", "您答对了！");  // 对, on screen only when 结束 is pressed

        QVERIFY(m_desktop.Click("TForm2", "结束"));
        QVERIFY(WaitUntilActive("TForm10"));
        QCOMPARE(StackedNames().mid(0, 2), (QStringList{"TForm10", "TForm2"}));
        QCOMPARE(m_desktop.Get("TForm10", "信息").text, QString("还有2道题未答题，是否要结束本次练习？"));
        QCOMPARE(m_desktop.Get("TForm10", "结果").text, QString("本次练习，总计5道题，答对3道题"));
        QVERIFY(m_desktop.Click("TForm10", "确定"));
        QVERIFY(m_desktop.WaitForWindow("TForm2", false));
        QVERIFY(m_desktop.WaitForWindow("TForm3", false));
        QVERIFY(DesktopSession::WaitFor([this] { return Active("TForm1"); }));  // back with the keys
        QCOMPARE(m_bank->Scalar("select Ver from VerInfo where Name='消防安全'").toInt(), 4);
        QCOMPARE(m_bank->Scalar("select group_concat(ErrorTitle, '') from BankTestlib").toString(), QString("NNN"));
    }

    // Enter answers the resume question and checks a multiple choice, and
    // presses no answer button; the keypad moves one question at a time.
    void practiceWithTheKeyboard() {
        m_bank->Insert("VerInfo", {{"Name", "消防安全"}, {"Ver", 1}});
        StartPractice();
        QVERIFY(WaitUntilActive("QMessageBox"));
        DesktopSession::Key("Return");  // 是: resume at question 2
        QVERIFY(WaitUntilActive("TForm2"));
        QVERIFY(m_desktop.WaitForText("TForm2", "题号", "2"));
        const quint64 practiceId = m_desktop.Find("TForm2")->id;
        CheckOnScreen("TForm2", {"结束", "IsDD", "IsBZ", "答错题数"});

        DesktopSession::Key("Return");  // a single choice: nothing
        DesktopSession::Settle();
        QCOMPARE(m_desktop.Get("TForm2", "答题结果").text, QString("您未答题!"));
        QCOMPARE(Pressed(), QString());
        ClickAndWait("答题2", "答题结果", "您答错了！");
        DesktopSession::Key("Return");
        DesktopSession::Settle();
        QCOMPARE(m_desktop.Get("TForm2", "当前答案").text, QString("您选择的答案:B"));
        QCOMPARE(Pressed(), QString("B"));

        DesktopSession::Key("KP_6");
        QVERIFY(m_desktop.WaitForText("TForm2", "题号", "3"));
        CheckMovieKeepsTheWindow(practiceId);
        DesktopSession::Key("KP_6");
        QVERIFY(m_desktop.WaitForText("TForm2", "题号", "4"));

        for (const char* button : {"答题2", "答题3", "答题4"})
            QVERIFY(m_desktop.Click("TForm2", QString::fromUtf8(button)));
        QVERIFY(m_desktop.WaitForText("TForm2", "当前答案", "您选择的答案:BCD"));
        DesktopSession::Key("Return");  // 提交: wrong, and nothing else
        QVERIFY(m_desktop.WaitForText("TForm2", "答题结果", "您答错了！"));
        QCOMPARE(Pressed(), QString("BCD"));

        // With 答对自动转到下一题 a right answer moves on, and Enter on the
        // question it moved to answers nothing.
        QVERIFY(m_desktop.Click("TForm2", "IsDD"));
        QVERIFY(DesktopSession::WaitFor([this] { return m_desktop.Get("TForm2", "IsDD").checked; }));
        for (const char* button : {"答题2", "答题4", "答题1"})
            QVERIFY(m_desktop.Click("TForm2", QString::fromUtf8(button)));
        QVERIFY(m_desktop.WaitForText("TForm2", "当前答案", "您选择的答案:AC"));
        DesktopSession::Key("Return");
        QVERIFY(m_desktop.WaitForText("TForm2", "题号", "5"));
        DesktopSession::Key("Return");  // a true/false question: nothing
        DesktopSession::Settle();
        QCOMPARE(m_desktop.Get("TForm2", "题号").text, QString("5"));
        QCOMPARE(Pressed(), QString());
        QCOMPARE(m_desktop.Get("TForm2", "答题结果").text, QString("您答对了！"));

        DesktopSession::Key("KP_5");  // 结束
        QVERIFY(WaitUntilActive("TForm10"));
        QCOMPARE(m_desktop.Get("TForm10", "信息").text, QString("还有3道题未答题，是否要结束本次练习？"));
        QCOMPARE(m_desktop.Get("TForm10", "结果").text, QString("本次练习，总计5道题，答对1道题"));
        QVERIFY(m_desktop.Click("TForm10", "确定"));
        QVERIFY(m_desktop.WaitForWindow("TForm2", false));
        QCOMPARE(m_bank->Scalar("select group_concat(TitleID || ErrorTitle, ',') from BankTestlib "
                                "where ErrorTitle <> ''").toString(),
                 QString("S2Y,M1N"));
    }

    // 学习记录 after a practice, opened with a real click: on screen whole,
    // its figures read, 练习本章 opens that chapter's practice above it, and
    // 关闭 gives the keys back to the main window.
    void studyRecord() {
        StartPractice();
        QVERIFY(WaitUntilActive("TForm2"));
        ClickAndWait("答题1", "答题结果", "您答对了！");
        ClickAndWait("下一题", "题号", "2");
        ClickAndWait("答题2", "答题结果", "您答错了！");
        QVERIFY(m_desktop.Click("TForm2", "结束"));
        QVERIFY(WaitUntilActive("TForm10"));
        QVERIFY(m_desktop.Click("TForm10", "确定"));
        QVERIFY(m_desktop.WaitForWindow("TForm2", false));
        QVERIFY(DesktopSession::WaitFor([this] { return Active("TForm1"); }));

        QVERIFY(m_desktop.Click("TForm1", "学习记录"));
        QVERIFY(WaitUntilActive("TForm14"));
        CheckOnScreen("TForm14", {"导出CSV", "关闭", "练习本章0"});
        QCOMPARE(m_desktop.Get("TForm14", "练习题数").text, QString("2"));
        QCOMPARE(m_desktop.Get("TForm14", "正确率").text, QString("50.0%"));
        QCOMPARE(m_desktop.Get("TForm14", "考试次数").text, QString("0"));

        QVERIFY(m_desktop.Click("TForm14", "练习本章0"));
        QVERIFY(WaitUntilActive("TForm2"));
        QCOMPARE(StackedNames().mid(0, 2), (QStringList{"TForm2", "TForm14"}));
        QCOMPARE(m_desktop.Find("TForm2")->title, QString("分类练习"));
        DesktopSession::Key("KP_5");
        QVERIFY(WaitUntilActive("TForm10"));
        QVERIFY(m_desktop.Click("TForm10", "确定"));
        QVERIFY(WaitUntilActive("TForm14"));
        QVERIFY(m_desktop.Click("TForm14", "关闭"));
        QVERIFY(m_desktop.WaitForWindow("TForm14", false));
        QVERIFY(DesktopSession::WaitFor([this] { return Active("TForm1"); }));
    }

    // An exam fills the screen above the main window; its result opens above
    // it and leaves it on top; 退出软件 then ends the program at once and
    // writes nothing for the exam that was not handed in again.
    void examThenQuit() {
        QVERIFY(m_desktop.Click("TForm1", "模拟考试"));
        QVERIFY(WaitUntilActive("TForm8"));
        QVERIFY(m_desktop.Click("TForm8", "sBitBtn1"));
        QVERIFY(m_desktop.WaitForWindow("TForm8", false));
        QVERIFY(WaitUntilActive("TForm6"));
        CheckOnScreen("TForm6", {"交卷", "题卡表", "IsZD"});

        QVERIFY(m_desktop.Click("TForm6", "答题1"));
        QVERIFY(m_desktop.Click("TForm6", "交卷"));
        QVERIFY(WaitUntilActive("TForm7"));
        QCOMPARE(StackedNames().mid(0, 3), (QStringList{"TForm7", "TForm6", "TForm1"}));
        DesktopSession::Key("alt+F4");  // the result's close box: the exam stays open
        QVERIFY(m_desktop.WaitForWindow("TForm7", false));
        QVERIFY(DesktopSession::WaitFor([this] { return Active("TForm6"); }));
        QCOMPARE(StackedNames().mid(0, 2), (QStringList{"TForm6", "TForm1"}));

        const QVariant marks = m_bank->Scalar("select group_concat(TitleID || ErrorNum || ErrorTitle, ',') "
                                              "from BankTestlib");
        for (int question = 0; question < 4; ++question) {
            QVERIFY(m_desktop.Click("TForm6", "下一题"));
            QVERIFY(m_desktop.Click("TForm6", "答题2"));
        }
        DesktopSession::Activate(m_desktop.Find("TForm1")->id);
        QVERIFY(DesktopSession::WaitFor([this] { return Active("TForm1"); }));
        QVERIFY(m_desktop.Click("TForm1", "退出软件"));
        QCOMPARE(m_desktop.WaitForExit(10000), std::optional<int>(0));
        QCOMPARE(m_bank->Scalar("select group_concat(TitleID || ErrorNum || ErrorTitle, ',') from BankTestlib"),
                 marks);
    }
};

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
