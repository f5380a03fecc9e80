/*
 * Qt Test cases for the main window and program start: opening the question bank when its file is
 * missing, misplaced or damaged, filling the main form from bank tables, failing at start-up,
 * showing the real message boxes, and the form's fixed layout and accessible names. Tests that
 * build a TForm1 first point the shared dm at the module they opened. Each test creates
 * FakeMessages before the code under test runs and then checks what it recorded. cleanup resets dm
 * and fails the test if ModalDriver still holds unanswered handlers or any top-level window is
 * still visible.
 */
#include "BankFixture.h"
#include "FakeMessages.h"
#include "ModalDriver.h"
#include "TestMedia.h"
#include "app/Application.h"
#include "ui/main/TForm1.h"
#include "store/BankSchema.h"
#include "store/Tdm.h"
#include "ui/QtMessageBoxes.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

namespace {
// The size is fixed at 40×20, which showsBankContents expects back as the unscaled background
// size.
QByteArray Jpeg(QColor color) { return TestMedia::Jpeg(color, QSize(40, 20)); }

// The panels alternate caption and value, so a form filled from LXInfo gives six strings: three
// captions, each followed by its value.
QStringList PanelTexts(const TForm1& form) {
    QStringList texts;
    for (QLabel* panel : form.ztPanels)
        texts << panel->text();
    return texts;
}
}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and every data row.
    void cleanup() {
        const QStringList missed = ModalDriver::Finish();
        // dm is reset before the checks because a failing QVERIFY returns at once, and dm would
        // otherwise keep pointing at a module the test has already destroyed.
        dm = nullptr;
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(',')));
        QVERIFY2(ModalDriver::VisibleTopLevels().isEmpty(), qPrintable(ModalDriver::VisibleTopLevels().join(',')));
    }

    // "missing" writes no file. "cwd" puts a valid bank only in the current directory, so the open
    // must look in BankDirectory alone. "wrong key" and "plain" build a real schema with a key the
    // program doesn't use. "garbage" is 4096 bytes of 'x'.
    void openFailures_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "missing" << "题库文件不存在";
        QTest::newRow("only in current directory") << "cwd" << "题库文件不存在";
        QTest::newRow("wrong key") << "wrong key" << "题库文件已损坏或不是本程序的题库";
        QTest::newRow("not a database") << "garbage" << "题库文件已损坏或不是本程序的题库";
        QTest::newRow("plain sqlite") << "plain" << "题库文件已损坏或不是本程序的题库";
    }
    // Each failure shows up at open, with the data layer's message in one warning.
    void openFailures() {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QTemporaryDir bankDir;
        QTemporaryDir otherDir;
        const QString path = bankDir.filePath(Tdm::BankFileName);
        if (damage == "wrong key" || damage == "plain") {
            SqlDatabase db;
            db.Open(path, damage == "plain" ? QByteArray() : QByteArray("another key"), SqlDatabase::Mode::Create);
            BankSchema::Create(db);
        } else if (damage == "garbage") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        } else if (damage == "cwd") {
            BankFixture fixture;
            QVERIFY(QFile::copy(fixture.Path(), otherDir.filePath(Tdm::BankFileName)));
        }
        const QString savedCwd = QDir::currentPath();
        // The current directory moves to otherDir, so the "cwd" row's copy sits exactly where a
        // lookup relative to the current directory would find it.
        QDir::setCurrent(otherDir.path());

        Tdm module;
        module.BankDirectory = bankDir.path();
        FakeMessages messages;
        const bool opened = OpenQuestionBank(module);
        // The directory is restored before any QVERIFY, so an early return on failure can't leave
        // later tests in otherDir.
        QDir::setCurrent(savedCwd);

        QVERIFY(!opened);
        QVERIFY(!module.DB.IsOpen());
        // Exactly one warning is expected, so an open that reports the same failure twice also
        // fails the test.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].kind, FakeMessages::Kind::Warning);
        QVERIFY2(messages.shown[0].text.contains(message), qPrintable(messages.shown[0].text));
        if (damage == "missing" || damage == "cwd")
            QVERIFY(!QFile::exists(path));  // a failed open never creates the bank
    }

    void showsBankContents() {
        BankFixture bank;
        bank.Insert("TitleTypeValue", {{"SoftTitle", "安全生产考试系统"}});
        bank.Insert("ImageInfo", {{"BackPic1", Jpeg(Qt::red)}, {"BackPic2", Jpeg(Qt::blue)}});
        bank.Insert("LXInfo", {{"Phone", "400-123"}, {"EMail", "a@example.com"}, {"QQ", "10001"}});
        auto module = bank.Open();
        dm = module.get();
        FakeMessages messages;

        // The window title is checked before and after FormShow, because the title read from
        // SoftTitle replaces the constructor's default only when FormShow runs.
        TForm1 form;
        QCOMPARE(form.windowTitle(), QString("考试系统"));
        QVERIFY(form.FormShow());
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(form.windowTitle(), QString("安全生产考试系统"));
        QCOMPARE(PanelTexts(form),
                 (QStringList{"手机:", "400-123", "电子邮箱:", "a@example.com", "QQ:", "10001"}));
        QVERIFY(!form.横条->pixmap().isNull());
        QVERIFY(!form.背景->pixmap().isNull());
        // The background is drawn at its own size, the banner stretched over the panel.
        QCOMPARE(form.背景->pixmap().size(), QSize(40, 20));
        QVERIFY(form.横条->hasScaledContents());
        QVERIFY(!form.背景->hasScaledContents());
    }

    // The two rows are an empty bank (no settings rows at all) and a bank whose title is empty and
    // whose BackPic1 is null while BackPic2 holds a picture.
    void emptyOrMissingSettings_data() {
        QTest::addColumn<bool>("rows");
        QTest::newRow("tables without rows") << false;
        QTest::newRow("empty title, banner missing") << true;
    }
    void emptyOrMissingSettings() {
        QFETCH(bool, rows);
        BankFixture bank;
        // In this row BackPic1 feeds the banner (横条) and BackPic2 the background (背景).
        if (rows) {
            bank.Insert("TitleTypeValue", {{"SoftTitle", ""}});
            bank.Insert("ImageInfo", {{"BackPic1", QVariant()}, {"BackPic2", Jpeg(Qt::green)}});
        }
        auto module = bank.Open();
        dm = module.get();
        FakeMessages messages;

        TForm1 form;
        QVERIFY(form.FormShow());
        QVERIFY(messages.shown.isEmpty());
        // An empty or absent SoftTitle leaves an empty title, not the constructor's default.
        QCOMPARE(form.windowTitle(), QString());
        QCOMPARE(PanelTexts(form), (QStringList{"手机:", "", "电子邮箱:", "", "QQ:", ""}));
        QVERIFY(form.横条->pixmap().isNull());
        // With rows false, !rows is true and the background stays null. With rows true, the green
        // JPEG fills it while the null BackPic1 keeps the banner empty.
        QCOMPARE(form.背景->pixmap().isNull(), !rows);
    }

    void undecodablePictureLeavesPlaceEmpty() {
        BankFixture bank;
        bank.Insert("ImageInfo", {{"BackPic1", QByteArray("not a jpeg")}, {"BackPic2", Jpeg(Qt::green)}});
        auto module = bank.Open();
        dm = module.get();
        FakeMessages messages;
        TForm1 form;
        // Bytes that aren't a JPEG don't make FormShow fail or raise a message; only that one
        // picture stays unset.
        QVERIFY(form.FormShow());
        QVERIFY(form.横条->pixmap().isNull());
        QVERIFY(!form.背景->pixmap().isNull());
    }

    // A bank missing from the executable's folder ends the program with a
    // non-zero status after two warnings, even when the current directory has one.
    void startFailsWithoutBank() {
        BankFixture elsewhere;
        const QString savedCwd = QDir::currentPath();
        // The valid bank lies only in the current directory, so the start must look in the
        // executable's folder and fail to find one there.
        QDir::setCurrent(elsewhere.Directory());
        FakeMessages messages;
        const int status = RunApplication(*qApp);
        QDir::setCurrent(savedCwd);

        QCOMPARE(status, 1);
        QCOMPARE(messages.shown.size(), 2);
        // Log entries carry a kind prefix, "W:" for warnings. The first warning continues with the
        // missing path, so only its start is compared.
        QVERIFY(messages.Log()[0].startsWith("W:题库文件不存在："));
        QCOMPARE(messages.Log()[1], QString("W:加载题库数据库失败！"));
        // Events queued during the failed start are handled here, before cleanup looks for visible
        // top-level windows.
        QCoreApplication::processEvents();
    }

    // The real boxes: caption, icon and buttons per kind; answered through the modal helper.
    void realMessageBoxes_data() {
        // kind 0, 1 and 2 select Warning, Information and Question below.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("answer");
        QTest::newRow("warning") << 0 << int(QMessageBox::Warning) << QStringList{"确定"} << "确定" << false;
        QTest::newRow("information") << 1 << int(QMessageBox::Information) << QStringList{"确定"} << "确定" << false;
        QTest::newRow("question yes") << 2 << int(QMessageBox::Question) << QStringList{"是", "否"} << "是" << true;
        QTest::newRow("question no") << 2 << int(QMessageBox::Question) << QStringList{"是", "否"} << "否" << false;
        // Keys: Enter takes the default, Escape the way out.
        QTest::newRow("question, Enter") << 2 << int(QMessageBox::Question) << QStringList{"是", "否"} << "Enter" << true;
        QTest::newRow("question, Escape") << 2 << int(QMessageBox::Question) << QStringList{"是", "否"} << "Escape"
                                          << false;
        QTest::newRow("warning, Enter") << 0 << int(QMessageBox::Warning) << QStringList{"确定"} << "Enter" << false;
    }
    void realMessageBoxes() {
        QFETCH(int, kind);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        QFETCH(QString, press);
        QFETCH(bool, answer);
        QString caption;
        QString text;
        // -1 can't equal any QMessageBox icon, so a box that never appeared fails the icon
        // comparison.
        int shownIcon = -1;
        QStringList shownButtons;
        // The handler is registered before the call because the box runs modally and blocks until
        // it is answered.
        ModalDriver::OnNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            shownIcon = box->icon();
            QAbstractButton* target = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                shownButtons << button->text();
                if (button->text() == press)
                    target = button;
            }
            // For "Enter" or "Escape" no button carries that text, so target stays null. The
            // handler returns here before QVERIFY(target) can fail.
            if (press == "Enter" || press == "Escape") {
                QTest::keyClick(box, press == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
                return;
            }
            QVERIFY(target);
            target->click();
        });
        // result stays false for Warning and Information, which return nothing. That is why
        // "warning, Enter" expects false, while "question, Enter" expects true because 是 is the
        // default.
        QtMessageBoxes boxes;
        bool result = false;
        if (kind == 0)
            boxes.Warning("加载题库数据库失败！");
        else if (kind == 1)
            boxes.Information("加载题库数据库失败！");
        else
            result = boxes.Question("加载题库数据库失败！");
        QCOMPARE(caption, QString("系统提示"));
        QCOMPARE(text, QString("加载题库数据库失败！"));
        QCOMPARE(shownIcon, icon);
        // Both lists are sorted, so only which buttons appear matters, not the order the style
        // lays them out in.
        shownButtons.sort();
        buttons.sort();
        QCOMPARE(shownButtons, buttons);
        QCOMPARE(result, answer);
    }

    // The sizes and positions are exact pixels; changing the form's layout means changing these
    // numbers too.
    void controlsAreNamedAndReachable() {
        TForm1 form;
        // The main window is a frame named by its caption, not a filler.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        form.setWindowTitle("安全生产考试系统");
        QCOMPARE(window->text(QAccessible::Name), QString("安全生产考试系统"));
        QCOMPARE(form.size(), QSize(894, 572));
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        const QStringList buttons{"试题练习", "分类练习", "模拟考试", "错题练习1", "相关法规", "软件说明", "退出软件"};
        int lastTop = -1;
        for (const QString& name : buttons) {
            auto* button = form.findChild<QPushButton*>(name);
            QVERIFY2(button, qPrintable(name));
            QCOMPARE(button->size(), QSize(183, 35));
            QCOMPARE(button->x(), 13);
            // Checking that y strictly increases proves the buttons stack in the listed menu order
            // without pinning their spacing.
            QVERIFY(button->y() > lastTop);  // top to bottom in menu order
            lastTop = button->y();
            QCOMPARE(button->iconSize(), QSize(24, 24));
            QVERIFY(!button->icon().isNull());
            QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button);
            QVERIFY(access);
            // The button found by object name 错题练习1 must be announced as 错题练习.
            QCOMPARE(access->text(QAccessible::Name), name == "错题练习1" ? QString("错题练习") : name);
        }
        // fromUtf8 is needed because several object names are Chinese and findChild compares
        // against a QString.
        for (const char* name : {"sPanel1", "横条", "左侧框", "背景", "zt", "Timer1"})
            QVERIFY2(form.findChild<QObject*>(QString::fromUtf8(name)), name);
        QCOMPARE(form.zt->height(), 19);
        QCOMPARE(form.左侧框->width(), 217);
        QCOMPARE(form.sPanel1->height(), 97);
        // The timer must already run at 1000 ms right after construction, before any FormShow.
        QVERIFY(form.Timer1->isActive());
        QCOMPARE(form.Timer1->interval(), 1000);
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(form.ztPanels[0]);
        QCOMPARE(panel->text(QAccessible::Name), QString("手机:"));
    }
};

// QTEST_MAIN supplies main and the QApplication, and runs each private slot, feeding it every row
// of its _data slot.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
