/*
 * Qt Test cases for QuestionView. Each case builds a QuestionList by hand, calls FinishLoad, gives
 * the list to a view made in Practice or Exam mode with SetList, and calls ShowQuestion. It then
 * reads the view's widgets and fields directly. Two helpers turn the four option slots into short
 * strings, so that a single comparison covers which options and answer buttons show and which are
 * pressed. init puts picture rows into a BankFixture and opens it for the picture and movie cases,
 * and cleanup takes it down in reverse order. Later cases drive the movie play bar through fake
 * players, check the media folder's permissions and file naming, and check the skin's colours for
 * disabled controls.
 */
#include "BankFixture.h"
#include "FakeMoviePlayer.h"
#include "ModalDriver.h"
#include "Records.h"
#include "TestMedia.h"
#include "ui/TForm13.h"
#include "lists/QuestionList.h"
#include "store/Tdm.h"
#include "media/MediaFolder.h"
#include "ui/MoviePlayer.h"
#include "ui/QuestionView.h"
#include "ui/Skin.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>

using Mode = QuestionView::Mode;
// Registers Mode with the meta-type system so that it can serve as a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(QuestionView::Mode)

namespace {
// Walks all four slots, whether or not the question has that many options. Each slot adds its
// number if 选项 shows and its button text if 答题 shows, then a space. For "甲||丙" the slots give
// "1A", "", "3C" and "", which joins to "1A  3C " with a double space for the empty slot. Trimming
// removes only the trailing space, so gaps inside the string still count.
QString Visible(const QuestionView& view) {
    // "1A" for option 1 with its button, "1" or "A" when only one of them shows.
    QString shown;
    for (int i = 0; i < 4; ++i) {
        if (!view.选项[i]->isHidden())
            shown += QString::number(i + 1);
        if (!view.答题[i]->isHidden())
            shown += view.答题[i]->text();
        shown += ' ';
    }
    return shown.trimmed();
}

// Returns the texts of the checked answer buttons, such as "AC". Before counting a button it
// checks that the button's checked state and its ButtonText colour agree. On any disagreement it
// returns a message naming that button, so the QCOMPARE that calls it fails and shows the button.
QString Pressed(const QuestionView& view) {
    QString pressed;
    for (QPushButton* button : view.答题) {
        const QColor color = button->palette().color(QPalette::ButtonText);
        if (button->isChecked() != (color == QuestionView::PressedColor()))
            return "colour mismatch on " + button->objectName();
        if (button->isChecked())
            pressed += button->text();
    }
    return pressed;
}
}  // namespace

class TestQuestionView : public QObject {
    Q_OBJECT

    std::unique_ptr<BankFixture> m_bank;
    std::unique_ptr<Tdm> m_module;

private slots:
    // Runs before every test function, so each case starts from a new bank holding three picture
    // rows: a 30×20 JPEG under PIC, bytes that are not an image under BAD, and a null blob under
    // NUL.
    void init() {
        m_bank = std::make_unique<BankFixture>();
        m_bank->Insert("BankTestPic", {{"TitleID", "PIC"}, {"TitlePic", TestMedia::Jpeg(Qt::red, QSize(30, 20))}});
        m_bank->Insert("BankTestPic", {{"TitleID", "BAD"}, {"TitlePic", QByteArray("not a picture")}});
        m_bank->Insert("BankTestPic", {{"TitleID", "NUL"}, {"TitlePic", QVariant()}});
        m_module = m_bank->Open();
        // Points the global at the opened module; the views in these cases are never given the
        // module in any other way.
        dm = m_module.get();
    }
    // Undoes init in reverse order, so the global never points at a module that has already been
    // destroyed.
    void cleanup() {
        dm = nullptr;
        m_module.reset();
        m_bank.reset();
    }

    void options_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("submit");
        // Every row is added once per mode, so both views must lay out options the same way. Only
        // the 判断 rows expect kind 1, only the 多选 rows expect kind 2, and only the 多选 rows expect
        // an enabled 提交.
        for (Mode mode : {Mode::Practice, Mode::Exam}) {
            const char* m = mode == Mode::Practice ? "practice" : "exam";
            QTest::addRow("%s: true/false", m) << mode << "判断" << "正确|错误" << "1对 2错" << 1 << false;
            QTest::addRow("%s: empty second entry", m) << mode << "单选" << "甲||丙" << "1A  3C" << 0 << false;
            QTest::addRow("%s: no options", m) << mode << "单选" << "" << "" << 0 << false;
            QTest::addRow("%s: multiple choice", m) << mode << "多选" << "甲|乙|丙" << "1A 2B 3C" << 2 << true;
            // Five entries, but only four slots exist, so the fifth entry is expected to be
            // dropped.
            QTest::addRow("%s: five entries", m) << mode << "单选" << "1|2|3|4|5" << "1A 2B 3C 4D" << 0 << false;
        }
    }
    void options() {
        QFETCH(Mode, mode);
        QFETCH(QString, type);
        QFETCH(QString, items);
        QFETCH(QString, visible);
        QFETCH(int, kind);
        QFETCH(bool, submit);
        QuestionList list;
        // This first question fills all four slots. A later question with fewer options must hide
        // the rest: the "no options" row expects Visible to return an empty string.
        list.FQuestions.push_back(Record(0, "多选", "A", 1, "a|b|c|d"));  // a previous question, to be replaced on screen
        list.FQuestions.push_back(Record(0, type, "A", 1, items));
        list.FQuestions[1].ID = 1;
        list.FinishLoad();
        QuestionView view(mode);
        view.SetList(&list);
        view.ShowQuestion(0);
        // The list's current index is moved before the second ShowQuestion, as a caller would move
        // it.
        list.FCurrentIndex = 1;
        view.ShowQuestion(1);
        QCOMPARE(Visible(view), visible);
        QCOMPARE(view.FQuestionKind, kind);
        QCOMPARE(view.提交->isEnabled(), submit);
        QCOMPARE(view.题型->text(), type);
        if (items == "甲||丙")
            QCOMPARE(view.选项[2]->text(), QString("丙"));  // shown as stored, no letter added
        // ShowQuestion is expected to make the shown record the list's current question, pointing
        // at the stored element itself.
        QCOMPARE(list.FCurrentQuestion, &list.At(1));
    }

    void answerAndVerdict_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("showStandard");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QColor>("verdictColor");
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("pressed");
        // Verdict colours for practice mode: green for right, red for wrong, teal for unanswered.
        // Exam rows carry an invalid QColor because exam mode never reads this column.
        const QColor green(0, 128, 0), red(255, 0, 0), teal(0, 128, 128);
        QTest::newRow("practice right") << Mode::Practice << "AC" << false << "您选择的答案:AC" << "您答对了！" << green << "" << "AC";
        QTest::newRow("practice right, standard shown") << Mode::Practice << "AC" << true << "您选择的答案:AC" << "您答对了！" << green << "标准答案:AC" << "AC";
        QTest::newRow("practice wrong") << Mode::Practice << "A" << false << "您选择的答案:A" << "您答错了！" << red << "" << "A";
        // With showStandard set, an unanswered practice question still has an empty
        // standard-answer text.
        QTest::newRow("practice unanswered") << Mode::Practice << "" << true << "您未答题!" << "您未答题!" << teal << "" << "";
        // In exam mode the standard-answer text is filled in whether or not the question was
        // answered, even though its label stays hidden.
        QTest::newRow("exam answered") << Mode::Exam << "A" << false << "您选择的答案:A" << "" << QColor() << "标准答案:AC" << "A";
        QTest::newRow("exam unanswered") << Mode::Exam << "" << false << "您未答题" << "" << QColor() << "标准答案:AC" << "";
    }
    void answerAndVerdict() {
        QFETCH(Mode, mode);
        QFETCH(QString, answer);
        QFETCH(bool, showStandard);
        QFETCH(QString, current);
        QFETCH(QString, verdict);
        QFETCH(QColor, verdictColor);
        QFETCH(QString, standard);
        QFETCH(QString, pressed);
        QuestionList list;
        list.FQuestions.push_back(Record(0, "多选", "AC", 1, "甲|乙|丙|丁"));
        // The answer is stored before FinishLoad, so the view finds it already on the record when
        // the question is first shown.
        list.At(0).StoreAnswer(answer);
        list.FinishLoad();
        QuestionView view(mode);
        view.SetList(&list);
        // The check is guarded because the view does not have to create IsBZ; in practice mode the
        // checkbox decides whether the standard answer is shown.
        if (view.IsBZ)
            view.IsBZ->setChecked(showStandard);
        view.ShowQuestion(0);
        QCOMPARE(view.当前答案->text(), current);
        QCOMPARE(view.标准答案->text(), standard);
        QCOMPARE(Pressed(view), pressed);
        if (mode == Mode::Practice) {
            QCOMPARE(view.答题结果->text(), verdict);
            QCOMPARE(view.答题结果->palette().color(QPalette::WindowText), verdictColor);
        } else {
            // Exam mode is expected to build neither the verdict label nor the question-number
            // label, so both pointers stay null.
            QVERIFY(!view.答题结果);
            QVERIFY(!view.题号);
            QVERIFY(view.标准答案->isHidden());  // shown only in review
        }
    }

    void titleLine_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("title");
        // The number 3 comes from FCurrentIndex 2 plus one. The score keeps one decimal, so 2.0
        // shows as "2.0" and 0.5 as "0.5". Practice uses a full-width colon after 题.
        QTest::newRow("practice, 2 points") << Mode::Practice << 2.0 << "    第3题：题目 %1 <2.0分>";
        QTest::newRow("practice, half a point") << Mode::Practice << 0.5 << "    第3题：题目 %1 <0.5分>";
        // The exam caption differs only in using an ASCII colon after 题.
        QTest::newRow("exam") << Mode::Exam << 1.0 << "    第3题:题目 %1 <1.0分>";
    }
    void titleLine() {
        QFETCH(Mode, mode);
        QFETCH(double, value);
        QFETCH(QString, title);
        QuestionList list;
        for (int i = 0; i < 3; ++i)
            list.FQuestions.push_back(Record(0, "单选", "A", 1, "甲|乙"));
        list.At(2).AskTitle = "题目 %1";  // a title is text, never a format
        list.At(2).AskValue = value;
        list.At(2).ID = 6;
        list.FinishLoad();
        list.FCurrentIndex = 2;
        QuestionView view(mode);
        view.SetList(&list);
        view.ShowQuestion(2);
        QCOMPARE(view.TitleCaption->text(), title);
        if (view.题号)
            QCOMPARE(view.题号->text(), QString("7"));  // from ID, while the title counts FCurrentIndex
    }

    // ShowQuestion is called on an empty list, with indices out of range, and on a record with an
    // empty title. None of these may crash, and the last two must keep the earlier screen.
    void nothingToShow() {
        QuestionList list;
        QuestionView view(Mode::Practice);
        view.SetList(&list);
        view.ShowQuestion(0);  // empty list
        list.FQuestions.push_back(Record(0, "单选", "A", 1, "甲|乙"));
        list.FQuestions.push_back(Record(0, "单选", "A", 1, "丙|丁"));
        list.At(1).AskTitle.clear();
        list.FinishLoad();
        view.ShowQuestion(0);
        const QString shown = view.TitleCaption->text();
        // The indices -1, 2 and 7 fall outside the two-record list. They must change neither the
        // current question nor the text on screen.
        for (int index : {-1, 2, 7})
            view.ShowQuestion(index);
        QCOMPARE(list.FCurrentQuestion, &list.At(0));
        view.ShowQuestion(1);  // empty title: current, but the screen stays
        QCOMPARE(list.FCurrentQuestion, &list.At(1));
        QCOMPARE(view.TitleCaption->text(), shown);
        QCOMPARE(view.选项[0]->text(), QString("甲"));
    }

    void picture_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<bool>("shown");
        // A picture shows only when the extension is exactly ".jpg" and the blob decodes. A
        // different case or a four-letter extension gives no picture, and neither do a bad blob, a
        // null blob or a missing row.
        QTest::newRow("jpeg") << "PIC" << ".jpg" << true;
        QTest::newRow("capital extension") << "PIC" << ".JPG" << false;
        QTest::newRow("four letters") << "PIC" << ".jpeg" << false;
        QTest::newRow("undecodable") << "BAD" << ".jpg" << false;
        QTest::newRow("null blob") << "NUL" << ".jpg" << false;
        QTest::newRow("no row") << "NONE" << ".jpg" << false;
        // An id containing a quote matches no row. The test expects no picture and a normal
        // question display.
        QTest::newRow("id with a quote") << "P'IC" << ".jpg" << false;
    }
    void picture() {
        QFETCH(QString, id);
        QFETCH(QString, ext);
        QFETCH(bool, shown);
        QuestionList list;
        list.FQuestions.push_back(Record(0, "单选", "A", 1, "甲|乙"));
        list.At(0).AskID = id;
        list.At(0).FileExt = ext;
        list.FinishLoad();
        // The same list is shown in both modes, each mode with a view of its own, so the rules for
        // picture lookup and hiding must hold in both modes.
        for (Mode mode : {Mode::Practice, Mode::Exam}) {
            QuestionView view(mode);
            view.SetList(&list);
            view.ShowQuestion(0);
            QCOMPARE(!view.图片->isHidden(), shown);
            QCOMPARE(!view.图片->pixmap().isNull(), shown);
            if (shown)
                QCOMPARE(view.图片->pixmap().size(), QSize(30, 20));  // centred, not scaled
            QVERIFY(view.PlaySWF->isHidden());
            QVERIFY(view.播控版->isHidden());
            QCOMPARE(Visible(view), QString("1A 2B"));  // the rest of the question shows regardless
        }
    }

    void examSelectsCardCell() {
        QuestionList list;
        list.FQuestions.push_back(Record(0, "单选", "A", 1, "甲|乙"));
        list.At(0).ARow = 3;
        list.At(0).ACol = 11;
        list.FinishLoad();
        QuestionView view(Mode::Exam);
        view.SetList(&list);
        QPoint selected(-1, -1);
        // The callback gets the row first and the column second. The lambda stores them as
        // QPoint(col, row), so ARow 3 and ACol 11 give QPoint(11, 3).
        view.SelectCardCell = [&](int row, int col) { selected = QPoint(col, row); };
        view.ShowQuestion(0);
        QCOMPARE(selected, QPoint(11, 3));
        QCOMPARE(view.CurrentCardRow, 3);
        QCOMPARE(view.CurrentCardCol, 11);
    }

    // A movie question writes its file, loads both players and starts them;
    // the play bar drives both, and only this window's stop rewinds its next play.
    void moviePlayBar() {
        // The movie row goes into the fixture after init has already opened the module. The bytes
        // only have to come back unchanged in the written file.
        m_bank->Insert("BankTestPic", {{"TitleID", "SWF"}, {"TitlePic", QByteArray("FWS movie bytes")}});
        QuestionList list;
        list.FQuestions.push_back(Record(0, "单选", "A", 1, "甲|乙"));
        list.At(0).AskID = "SWF";
        list.At(0).FileExt = ".swf";
        list.FQuestions.push_back(Record(0, "单选", "A", 1, "丙|丁"));
        list.FinishLoad();
        // viewer is declared before view, so it is destroyed after it. view keeps a pointer to
        // viewer through SetViewer.
        TForm13 viewer;
        auto* viewerPlayer = new FakeMoviePlayer;
        // ReplacePlayer takes ownership through the unique_ptr. The raw pointers are kept so the
        // test can read and set the fake players' state while their owners are alive.
        viewer.ReplacePlayer(std::unique_ptr<MoviePlayer>(viewerPlayer));
        QuestionView view(Mode::Exam);
        auto* player = new FakeMoviePlayer;
        view.ReplacePlayer(std::unique_ptr<MoviePlayer>(player));
        view.SetViewer(&viewer);
        view.SetList(&list);

        view.ShowQuestion(0);
        QVERIFY(!view.FMoviePath.isEmpty());
        QVERIFY(view.FMoviePath.startsWith(MediaFolder::Path()));
        QVERIFY(view.FMoviePath.endsWith(".swf"));
        QFile written(view.FMoviePath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("FWS movie bytes"));
        QVERIFY(!view.PlaySWF->isHidden());
        QVERIFY(!view.播控版->isHidden());
        // Both players hold the movie and play it from its start.
        for (FakeMoviePlayer* each : {player, viewerPlayer}) {
            QCOMPARE(each->loaded, view.FMoviePath);
            QCOMPARE(each->frame, 0);
            QVERIFY(each->playing);
        }
        // The players report where the movie has got to; the buttons decide
        // only whether it goes on from there or from its first frame.
        auto played = [&](int frame) {
            player->frame = frame;
            viewerPlayer->frame = frame;
        };
        auto both = [&](int frame, bool playing) {
            return player->frame == frame && viewerPlayer->frame == frame && player->playing == playing &&
                   viewerPlayer->playing == playing;
        };
        // Pausing at frame 12 keeps both players at 12. The following 播放Click continues from 12
        // because FMovieStopped is not set.
        played(12);
        view.暂停Click();
        QVERIFY(both(12, false));
        view.播放Click();  // no stop before: it goes on where it was paused
        QVERIFY(both(12, true));
        played(20);
        // Stopping sets FMovieStopped but leaves both players at frame 20. The rewind to frame 0
        // waits for the next 播放Click, which also clears the flag.
        view.停止Click();
        QVERIFY(view.FMovieStopped);
        QVERIFY(both(20, false));
        view.播放Click();
        QVERIFY(!view.FMovieStopped);
        QVERIFY(both(0, true));
        played(7);
        // 重播Click restarts from frame 0 whatever frame the players report, here 7.
        view.重播Click();
        QVERIFY(both(0, true));

        // A question without a movie hides the player and forgets the path, without stopping it.
        player->log.clear();
        // The second record has no AskID, so ShowQuestion hides the movie widgets and clears
        // FMoviePath but does not stop the player, which is still marked as playing.
        view.ShowQuestion(1);
        QVERIFY(view.PlaySWF->isHidden());
        QVERIFY(view.播控版->isHidden());
        QVERIFY(view.FMoviePath.isEmpty());
        QVERIFY(player->playing);
        // With no movie path, 播放Click must leave no call in the player's log.
        view.播放Click();
        QVERIFY(player->log.isEmpty());
    }

    // Movie files go to a folder only this user can enter, under names that
    // never reuse or follow what is already there.
    void mediaFolderIsPrivate() {
        const QString folder = MediaFolder::Path();
        QVERIFY(!folder.isEmpty());
        // Every group and other permission bit on the folder must be clear, so the masked result
        // equals an empty Permissions value.
        QCOMPARE(QFile::permissions(folder) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("target");
        // A symlink to a path that does not exist yet takes the name "123.swf". WriteNewFile must
        // then choose another name and must not create the link's target.
        QVERIFY(QFile::link(target, QDir(folder).filePath("123.swf")));
        const QString written = MediaFolder::WriteNewFile("123", ".swf", "movie");
        QVERIFY(!written.isEmpty());
        QVERIFY(written != QDir(folder).filePath("123.swf"));
        QVERIFY(!QFile::exists(target));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("movie"));
    }

    // Under the program's skin a disabled 提交 reads grey, unlike an enabled
    // one; the answer buttons keep their colours while enabled.
    void disabledSubmitLooksDisabled() {
        // The application palette is saved because Skin::Apply changes application-wide state that
        // later tests would otherwise inherit.
        const QPalette saved = QApplication::palette();
        Skin::Apply(*qApp);
        QuestionList list;
        list.FQuestions.push_back(Record(0, "单选", "A", 1, "甲|乙"));
        list.FinishLoad();
        QuestionView view(Mode::Practice);
        view.SetList(&list);
        view.ShowQuestion(0);
        // A single-choice question keeps 提交 disabled, as the options rows expect.
        QVERIFY(!view.提交->isEnabled());
        const QPalette submit = view.提交->palette();
        QCOMPARE(submit.color(QPalette::Disabled, QPalette::ButtonText), Skin::DisabledTextColor());
        QVERIFY(submit.color(QPalette::Active, QPalette::ButtonText) != Skin::DisabledTextColor());
        QCOMPARE(view.答题[0]->palette().color(QPalette::Active, QPalette::ButtonText), QuestionView::ReleasedColor());
        QCOMPARE(view.答题[0]->palette().color(QPalette::Disabled, QPalette::ButtonText), Skin::DisabledTextColor());
        // Clears the style sheet and restores the saved palette, undoing Skin::Apply for the test
        // functions that run after this one.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(saved);
    }
};

// Creates the QApplication the widgets need and runs every private slot, with init and cleanup
// around each test function.
QTEST_MAIN(TestQuestionView)
#include "tst_questionview.moc"
