#include "FakeMoviePlayer.h"
#include "ModalDriver.h"
#include "ui/TForm13.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QWindow>
#include <QtTest>
#include <memory>

namespace {
// A viewer with a recording player, registered with a recording player for
// each of the two windows that can open it.
struct ViewerFixture {
    ViewerFixture() {
        auto player = std::make_unique<FakeMoviePlayer>();
        viewer = player.get();
        form.ReplacePlayer(std::move(player));
        form.SetOpener(0, &practice, [] { return QStringLiteral("practice.swf"); });
        form.SetOpener(1, &exam, [] { return QStringLiteral("exam.swf"); });
        form.SetMovie(QStringLiteral("viewer.swf"));
        practice.LoadMovie(QStringLiteral("practice.swf"));
        exam.LoadMovie(QStringLiteral("exam.swf"));
        ClearLogs();
    }
    void ClearLogs() {
        viewer->log.clear();
        practice.log.clear();
        exam.log.clear();
    }

    TForm13 form;
    FakeMoviePlayer* viewer = nullptr;  // owned by form
    FakeMoviePlayer practice;
    FakeMoviePlayer exam;
};

QPixmap Picture(QColor color, QSize size = QSize(40, 30)) {
    QPixmap picture(size);
    picture.fill(color);
    return picture;
}

// Runs check on the viewer once it is up modally, then closes it whatever check found.
void WhileOpen(std::function<void(TForm13*)> check) {
    ModalDriver::OnNextModal([check = std::move(check)](QWidget* modal) {
        auto close = qScopeGuard([modal] { modal->close(); });
        auto* form = qobject_cast<TForm13*>(modal);
        QVERIFY(form);
        check(form);
    });
}
}  // namespace

class TestMediaViewer : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        const QStringList missed = ModalDriver::Finish();
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(',')));
        QVERIFY2(ModalDriver::VisibleTopLevels().isEmpty(), qPrintable(ModalDriver::VisibleTopLevels().join(',')));
    }

    void playBarLayout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("left");
        QTest::newRow("play") << "sBitBtn1" << "播放" << 13;
        QTest::newRow("pause") << "sBitBtn2" << "暂停" << 94;
        QTest::newRow("replay") << "sBitBtn3" << "重播" << 175;
        QTest::newRow("stop") << "sBitBtn4" << "停止" << 256;
        QTest::newRow("large screen") << "sBitBtn5" << "大屏" << 337;
    }
    void playBarLayout() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, left);
        TForm13 form;
        QCOMPARE(form.size(), QSize(667, 608));
        QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(form.font().pixelSize(), 13);
        QCOMPARE(form.font().families().value(0), QString("宋体"));
        QCOMPARE(form.播控版->height(), 41);
        auto* button = form.播控版->findChild<QPushButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->geometry().topLeft().x(), left);
        QCOMPARE(button->size(), QSize(75, 35));
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->iconSize(), QSize(20, 20));
        QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), caption);
        // "大屏" belongs to the openers' play bars; here it never shows.
        QCOMPARE(button->isVisibleTo(form.播控版), name != "sBitBtn5");
        QVERIFY(!QAccessible::queryAccessibleInterface(form.图片)->text(QAccessible::Name).isEmpty());
        QVERIFY(!QAccessible::queryAccessibleInterface(form.PlaySWF)->text(QAccessible::Name).isEmpty());
    }

    // Each opening is prepared from scratch: a picture shown before leaves
    // nothing behind in movie view, and closing leaves the viewer bare.
    void pictureThenMovie() {
        ViewerFixture f;
        QString caption;
        bool picture = false, player = true, bar = true;
        QSize pictureSize;
        WhileOpen([&](TForm13* form) {
            caption = form->windowTitle();
            picture = form->图片->isVisible();
            pictureSize = form->图片->pixmap().size();
            player = form->PlaySWF->isVisible();
            bar = form->播控版->isVisible();
        });
        f.form.ShowPicture(0, Picture(Qt::red));
        QCOMPARE(caption, QString("图片查看"));
        QVERIFY(picture);
        QCOMPARE(pictureSize, QSize(40, 30));
        QVERIFY(!player);
        QVERIFY(!bar);
        QVERIFY(f.form.图片->pixmap().isNull());

        bool pictureEmpty = false;
        WhileOpen([&](TForm13* form) {
            caption = form->windowTitle();
            picture = form->图片->isVisible();
            pictureEmpty = form->图片->pixmap().isNull();
            player = form->PlaySWF->isVisible();
            bar = form->播控版->isVisible();
        });
        f.form.ShowMovie(1);
        QCOMPARE(caption, QString("视频查看"));
        QVERIFY(!picture);
        QVERIFY(pictureEmpty);
        QVERIFY(player);
        QVERIFY(bar);
        QCOMPARE(f.form.FCaller, 1);

        // Closed: all hidden again, and no player was stopped on the way out.
        QVERIFY(!f.form.PlaySWF->isVisibleTo(&f.form));
        QVERIFY(!f.form.播控版->isVisibleTo(&f.form));
        QVERIFY(!f.form.图片->isVisibleTo(&f.form));
        QCOMPARE(f.viewer->log, QStringList());
        QCOMPARE(f.exam.log, QStringList());
    }

    // The viewer belongs to the window that opened it, so the window manager
    // keeps that window, not the main window, right under it.
    void opensAboveItsOpener_data() {
        QTest::addColumn<int>("caller");
        QTest::addColumn<bool>("movie");
        QTest::newRow("practice, picture") << 0 << false;
        QTest::newRow("exam, movie") << 1 << true;
    }
    void opensAboveItsOpener() {
        QFETCH(int, caller);
        QFETCH(bool, movie);
        ViewerFixture f;
        FakeMoviePlayer& opener = caller == 0 ? f.practice : f.exam;
        opener.show();
        QWindow* owner = nullptr;
        WhileOpen([&](TForm13* form) { owner = form->windowHandle()->transientParent(); });
        if (movie)
            f.form.ShowMovie(caller);
        else
            f.form.ShowPicture(caller, Picture(Qt::red));
        opener.hide();
        QCOMPARE(owner, opener.windowHandle());
    }

    // Buttons are pressed in order, with the movies three frames further on
    // before each press while they play. The viewer's player and the
    // caller's follow the buttons together; the other window's player is
    // never touched.
    void playBar_data() {
        QTest::addColumn<int>("caller");
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<int>("frame");  // of both players at the end; paused at 9 before the first press
        QTest::addColumn<bool>("playing");
        QTest::newRow("play resumes") << 0 << QStringList{"播放"} << 9 << true;
        QTest::newRow("play from the exam") << 1 << QStringList{"播放"} << 9 << true;
        QTest::newRow("pause holds") << 0 << QStringList{"播放", "暂停"} << 12 << false;
        QTest::newRow("pause, play goes on") << 1 << QStringList{"播放", "暂停", "播放"} << 12 << true;
        QTest::newRow("stop then play rewinds both") << 0 << QStringList{"停止", "播放"} << 0 << true;
        QTest::newRow("second play after stop does not rewind")
            << 1 << QStringList{"停止", "播放", "播放"} << 3 << true;
        QTest::newRow("pause clears the stop") << 0 << QStringList{"停止", "暂停", "播放"} << 9 << true;
        QTest::newRow("replay rewinds") << 1 << QStringList{"重播"} << 0 << true;
        QTest::newRow("replay clears the stop") << 0 << QStringList{"停止", "重播", "播放"} << 3 << true;
    }
    void playBar() {
        QFETCH(int, caller);
        QFETCH(QStringList, presses);
        QFETCH(int, frame);
        QFETCH(bool, playing);
        ViewerFixture f;
        f.form.FCaller = caller;
        FakeMoviePlayer& opener = caller == 0 ? f.practice : f.exam;
        FakeMoviePlayer& other = caller == 0 ? f.exam : f.practice;
        for (FakeMoviePlayer* player : {f.viewer, &f.practice, &f.exam})
            player->frame = 9;
        for (const QString& caption : presses) {
            for (FakeMoviePlayer* player : {f.viewer, &opener})
                if (player->playing)
                    player->frame += 3;
            QPushButton* button = nullptr;
            for (QPushButton* candidate : f.form.播控版->findChildren<QPushButton*>())
                if (candidate->text() == caption)
                    button = candidate;
            QVERIFY(button);
            button->click();
        }
        QCOMPARE(f.viewer->frame, frame);
        QCOMPARE(f.viewer->playing, playing);
        QCOMPARE(opener.frame, frame);
        QCOMPARE(opener.playing, playing);
        QCOMPARE(other.log, QStringList());
        QCOMPARE(other.frame, 9);
    }

    // A stop in the viewer is the viewer's alone: the opener's player only
    // stops, and a new movie path from the opener rewinds nothing.
    void viewerStopStaysInViewer() {
        ViewerFixture f;
        f.form.sBitBtn4Click();
        f.form.SetMovie("next.swf");
        QCOMPARE(f.practice.log, QStringList{"stop"});
        QCOMPARE(f.viewer->log, (QStringList{"stop", "load:next.swf"}));
        QCOMPARE(f.form.MoviePath(), QString("next.swf"));
        QVERIFY(f.form.FMovieStopped);
    }

    void movieViewFollowsOpener_data() {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QStringList>("viewerLog");
        QTest::newRow("opener playing") << true << QStringList{"goto:17", "play"};
        QTest::newRow("opener paused") << false << QStringList{};
    }
    void movieViewFollowsOpener() {
        QFETCH(bool, playing);
        QFETCH(QStringList, viewerLog);
        ViewerFixture f;
        f.viewer->frame = 5;
        f.practice.frame = 17;
        f.practice.playing = playing;
        WhileOpen([](TForm13*) {});
        f.form.ShowMovie(0);
        QCOMPARE(f.viewer->log, viewerLog);
        QCOMPARE(f.viewer->frame, playing ? 17 : 5);
        QCOMPARE(f.practice.log, QStringList());
    }

    // The viewer's player loads only once the viewer shows; the opener plays
    // on meanwhile, and the viewer catches up with it when its movie is ready
    // (never while closed, and not when the opener was paused by then).
    void movieViewCatchesUpWhenLoaded_data() {
        QTest::addColumn<bool>("openerPlaysOn");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("expected");
        QTest::newRow("loaded, opener playing") << true << true << 40;
        QTest::newRow("loaded, opener paused") << false << true << 17;
        QTest::newRow("load failed") << true << false << 17;
    }
    void movieViewCatchesUpWhenLoaded() {
        QFETCH(bool, openerPlaysOn);
        QFETCH(bool, loaded);
        QFETCH(int, expected);
        ViewerFixture f;
        f.viewer->ready = false;
        f.practice.frame = 17;
        f.practice.playing = true;
        int frameWhenLoaded = -1;
        WhileOpen([&](TForm13*) {
            f.practice.frame = 40;
            f.practice.playing = openerPlaysOn;
            emit f.viewer->movieLoaded(loaded);
            frameWhenLoaded = f.viewer->frame;
        });
        f.form.ShowMovie(0);
        QCOMPARE(frameWhenLoaded, expected);
        QVERIFY(f.viewer->playing);
        // Once only: a later load while closed moves nothing.
        f.practice.frame = 55;
        f.practice.playing = true;
        emit f.viewer->movieLoaded(true);
        QCOMPARE(f.viewer->frame, expected);
    }

    void maximisedPictureStretches() {
        ViewerFixture f;
        QSize normalClient, normalPicture, maxClient, maxPicture;
        QColor corner;
        WhileOpen([&](TForm13* form) {
            normalClient = form->size();
            normalPicture = form->图片->size();
            form->setWindowState(Qt::WindowMaximized);
            QTRY_VERIFY(form->size() != normalClient);
            maxClient = form->size();
            maxPicture = form->图片->size();
            const QImage shown = form->图片->grab().toImage();
            corner = shown.pixelColor(shown.width() - 2, shown.height() - 2);
            form->setWindowState(Qt::WindowNoState);
        });
        f.form.ShowPicture(0, Picture(Qt::blue, QSize(20, 10)));
        QCOMPARE(normalPicture, normalClient);
        QCOMPARE(maxPicture, maxClient);
        QCOMPARE(corner, QColor(Qt::blue));
    }
};

QTEST_MAIN(TestMediaViewer)
#include "tst_mediaviewer.moc"
