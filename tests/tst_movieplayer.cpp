#include "ui/MoviePlayer.h"
#include "media/SwfInfo.h"
#include "media/SwfWrapper.h"
#include "ui/WebView.h"

#include "TestMedia.h"

#include <QAccessible>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

using namespace TestMedia;

constexpr int kLoadTimeoutMs = 10000;

// Script version 1/2 actions, enough for the probe movie below.
QByteArray PushString(const QString& text) {
    QByteArray payload(1, '\0');
    payload += text.toUtf8() + '\0';
    QByteArray out(1, char(0x96));
    AppendU16(out, quint16(payload.size()));
    return out + payload;
}

QByteArray PushFloat(float value) {
    QByteArray payload(1, '\x01');
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    AppendU32(payload, bits);
    QByteArray out(1, char(0x96));
    AppendU16(out, quint16(payload.size()));
    return out + payload;
}

// loadVariablesNum(<url on the stack>, 1): a window target "_levelN" names that level.
QByteArray LoadVariablesIntoLevel1() {
    return PushString("_level1") + QByteArray("\x9A\x01\x00\x80", 4);
}

// A movie that asks the player for a local file in every way it can name
// one, and for its own file, which it may read. Its own bytes carry
// "&probe=done&", so the variable probe says when that last load is in;
// the secret file, read, would set leak.
QByteArray ProbeMovie(const QString& secretUrl, const QString& secretPath) {
    QByteArray actions = PushString("&probe=done&") + QByteArray(1, char(0x17));  // push, pop
    actions += PushString(secretUrl) + LoadVariablesIntoLevel1();
    actions += PushString("qexam://player" + secretPath) + LoadVariablesIntoLevel1();
    actions += PushString("qexam://player/movie/../.." + secretPath) + LoadVariablesIntoLevel1();
    // _url, the address the player loaded this movie from.
    actions += PushString("") + PushFloat(15) + QByteArray(1, char(0x22)) + LoadVariablesIntoLevel1();
    actions += QByteArray(1, char(0x07)) + QByteArray(1, '\0');  // stop, end

    QByteArray body = StageRect();
    AppendU16(body, quint16(12 << 8));
    AppendU16(body, 1);
    body += MovieTag(9, QByteArray("\xFF\xFF\xFF", 3));
    body += MovieTag(12, actions) + MovieTag(1) + MovieTag(0);
    QByteArray file("FWS\x06");
    AppendU32(file, quint32(8 + body.size()));
    return file + body;
}

// Processes this one started; the web engine's among them once it runs.
int ChildProcesses() {
    int count = 0;
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // pid (name) state ppid ...: the name may hold spaces; the last ')' ends it.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self) ++count;
    }
    return count;
}

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

}  // namespace

class TestMoviePlayer : public QObject {
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private:
    // Loads a movie new to the shared player and waits until it answers commands.
    bool Load(const QString& path) {
        QSignalSpy loaded(m_player.get(), &MoviePlayer::movieLoaded);
        if (!m_player->LoadMovie(path)) return false;
        if (loaded.isEmpty() && !loaded.wait(kLoadTimeoutMs)) return false;
        return loaded.first().first().toBool();
    }

    // What a script run in the player's page gives back, once it has.
    QString Evaluate(const QString& script) {
        QWebEngineView* view = m_player->findChild<QWebEngineView*>();
        if (!view) return "no page";
        QString result;
        bool done = false;
        view->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value.toString();
            done = true;
        });
        return QTest::qWaitFor([&] { return done; }, kLoadTimeoutMs) ? result : "no answer";
    }

    // A movie file of its own for each test: loading the movie on display
    // again changes nothing, so a test that wants a fresh load needs a new file.
    QString Fresh(const QString& name, const MovieOptions& options = {}) { return Write(m_dir, name, Movie(options)); }

    QTemporaryDir m_dir;
    std::unique_ptr<MoviePlayer> m_player;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_player = std::make_unique<MoviePlayer>();
        m_player->resize(320, 240);
        m_player->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_player.get()));
    }

    void cleanupTestCase() { m_player.reset(); }

    // First, while no page has been shown: the main window loads the web
    // libraries after start-up, and a user who never opens a movie or a
    // document must not get the engine's processes for it.
    void preloadsLibrariesWithoutStartingTheEngine() {
        QCOMPARE(ChildProcesses(), 0);
        PreloadWebModule();
        QTRY_VERIFY_WITH_TIMEOUT(IsWebModuleLoaded(), kLoadTimeoutMs);
        QCoreApplication::processEvents();
        QCOMPARE(ChildProcesses(), 0);
        QVERIFY(m_player->findChildren<QWebEngineView*>().isEmpty());
    }

    // A quiet notice stands in for the movie until its first frame is there,
    // and goes as well when the movie cannot be played.
    void showsNoticeWhileLoading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("plays");
        QTest::newRow("movie") << Movie({}) << true;
        QTest::newRow("not a movie") << QByteArray("GIF89a\x01\x00\x01\x00") << false;
    }
    void showsNoticeWhileLoading() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, plays);
        QLabel* notice = m_player->LoadingNotice();
        QVERIFY(notice->isHidden());
        QSignalSpy loaded(m_player.get(), &MoviePlayer::movieLoaded);
        QVERIFY(m_player->LoadMovie(Write(m_dir, QStringLiteral("notice-%1.swf").arg(QTest::currentDataTag()), bytes)));
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QString("正在加载动画…"));
        QCOMPARE(QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name), QString("正在加载动画…"));
        QVERIFY(loaded.wait(kLoadTimeoutMs));
        QCOMPARE(loaded.first().first().toBool(), plays);
        QVERIFY(notice->isHidden());
    }

    // The media viewer's player is given each movie while the viewer is
    // closed. A page off screen does not run the player: the movie waits for
    // the showing, with what it was told meanwhile, and is then drawn.
    void playerOffScreenLoadsWhenShown() {
        QWidget closedWindow;
        closedWindow.resize(320, 240);
        auto* offScreen = new MoviePlayer(&closedWindow);
        offScreen->resize(320, 240);
        QSignalSpy loaded(offScreen, &MoviePlayer::movieLoaded);
        QVERIFY(offScreen->LoadMovie(Fresh("off-screen.swf")));
        offScreen->GotoFrame(20);
        // Time for a load to happen, had it started.
        QVERIFY(Load(Fresh("meanwhile.swf")));
        QVERIFY(offScreen->findChildren<QWebEngineView*>().isEmpty());
        QVERIFY(loaded.isEmpty());
        QVERIFY(!offScreen->IsReady());

        closedWindow.show();
        QCOMPARE(offScreen->findChildren<QWebEngineView*>().size(), 1);
        QVERIFY(loaded.wait(kLoadTimeoutMs));
        QVERIFY(loaded.first().first().toBool());
        QTRY_COMPARE(offScreen->CurrentFrame(), 20);
        QTRY_COMPARE_WITH_TIMEOUT(BoxLeftIn(offScreen->grab().toImage()), BoxLeft(20), 3000);
        QVERIFY(!offScreen->IsPlaying());
    }

    void readsHeaders_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("oldScript");
        QTest::newRow("plain") << Movie({}) << true << 40 << true;
        QTest::newRow("compressed") << Movie({.version = 7, .frames = 5, .compressed = true}) << true << 5
                                    << true;
        QTest::newRow("script version 3") << Movie({.version = 9, .as3 = true}) << true << 40 << false;
        // Players before version 9 ignore the flag, and so must we.
        QTest::newRow("flag ignored before 9") << Movie({.version = 8, .as3 = true}) << true << 40 << true;
        QTest::newRow("lzma") << QByteArray("ZWS\x0d\0\0\0\0", 8) << true << 0 << false;
        QTest::newRow("not a movie") << QByteArray("GIF89a\x01\x00\x01\x00") << false << 0 << false;
        QTest::newRow("header only") << QByteArray("FWS\x08", 4) << false << 0 << false;
        QTest::newRow("broken zlib") << QByteArray("CWS\x08\x40\0\0\0garbage", 15) << false << 0 << false;
    }
    void readsHeaders() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(int, frames);
        QFETCH(bool, oldScript);
        const std::optional<SwfInfo> info = SwfInfo::Read(bytes);
        QCOMPARE(info.has_value(), valid);
        if (!valid) return;
        QCOMPARE(info->frameCount, frames);
        QCOMPARE(info->UsesOldScript(), oldScript);
        if (!info->lzma) {
            QCOMPARE(info->xMax - info->xMin, kStageTwips[1]);
            QCOMPARE(info->background, std::optional<QRgb>(qRgb(0x20, 0x40, 0x60)));
        }
    }

    // The player runs every level on the stage and at the pace of the wrapper.
    void wrapperTakesTargetStageAndPace() {
        SwfInfo target;
        target.version = 6;
        target.xMin = -100;
        target.xMax = 12345;
        target.yMin = 7;
        target.yMax = 999;
        target.frameRate = 0x1880;  // 24.5 frames per second
        target.frameCount = 300;
        target.background = qRgb(0x12, 0x34, 0x56);
        const std::optional<SwfInfo> wrapper =
            SwfInfo::Read(SwfWrapper::Build(target, "file:///media/%E5%8A%A8%E7%94%BB.swf"));
        QVERIFY(wrapper.has_value());
        QCOMPARE(wrapper->version, 8);
        QCOMPARE(wrapper->frameCount, 1);
        QVERIFY(wrapper->UsesOldScript());
        QCOMPARE(std::tie(wrapper->xMin, wrapper->xMax, wrapper->yMin, wrapper->yMax),
                 std::tie(target.xMin, target.xMax, target.yMin, target.yMax));
        QCOMPARE(wrapper->frameRate, target.frameRate);
        QCOMPARE(wrapper->background, target.background);
    }

    void createsNoWebEngineBeforeFirstLoad() {
        MoviePlayer player;
        player.Play();
        player.GotoFrame(3);
        QVERIFY(player.findChildren<QWebEngineView*>().isEmpty());
        QVERIFY(!player.LoadMovie(m_dir.filePath("missing.swf")));
        QVERIFY(player.findChildren<QWebEngineView*>().isEmpty());
        QCOMPARE(player.CurrentFrame(), 0);
        QVERIFY(!player.IsReady());
    }

    void refusesWhatIsNotAMovie_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray noise(4096, '\0');
        QRandomGenerator generator(7);
        for (char& byte : noise) byte = char(generator.bounded(256));
        QTest::newRow("random bytes") << noise;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("signature only") << QByteArray("FWS\x08\x10\0\0\0", 8);
        // The header reads well; the player itself finds the rest missing.
        const QByteArray whole = Movie({});
        QTest::newRow("cut off") << whole.left(whole.size() / 2);
    }
    void refusesWhatIsNotAMovie() {
        QFETCH(QByteArray, bytes);
        const QString path = Write(m_dir, QStringLiteral("bad-%1.swf").arg(QTest::currentDataTag()), bytes);
        QSignalSpy loaded(m_player.get(), &MoviePlayer::movieLoaded);
        QVERIFY(m_player->LoadMovie(path));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, kLoadTimeoutMs);
        QCOMPARE(loaded.first().first().toBool(), false);
        QVERIFY(!m_player->IsReady());
    }

    void refusesMissingFile() {
        QVERIFY(!m_player->LoadMovie(m_dir.filePath("missing.swf")));
        QVERIFY(m_player->Movie().isEmpty());
        QVERIFY(!m_player->IsReady());
    }

    void playsPausesAndGoesToFrames_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("compressed");
        QTest::newRow("version 8") << 8 << false;
        // Older movies lack ExternalInterface: the wrapper movie carries it.
        QTest::newRow("version 6, compressed") << 6 << true;
    }
    void playsPausesAndGoesToFrames() {
        QFETCH(int, version);
        QFETCH(bool, compressed);
        const QString path = Fresh(QStringLiteral("frames-%1.swf").arg(version), {.version = version, .compressed = compressed});
        QVERIFY(Load(path));
        QVERIFY(m_player->IsReady());
        QTRY_COMPARE(m_player->CurrentFrame(), 0);
        QVERIFY(!m_player->IsPlaying());

        m_player->Play();
        QTRY_VERIFY(m_player->IsPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(m_player->CurrentFrame() >= 3, 3000);

        m_player->Pause();
        QTRY_VERIFY(!m_player->IsPlaying());
        const int held = m_player->CurrentFrame();
        QTest::qWait(300);  // more than three frames at 12 fps
        QCOMPARE(m_player->CurrentFrame(), held);

        m_player->GotoFrame(10);
        QTRY_COMPARE(m_player->CurrentFrame(), 10);
        QTest::qWait(300);
        QCOMPARE(m_player->CurrentFrame(), 10);
        QVERIFY(!m_player->IsPlaying());

        m_player->Play();
        m_player->GotoFrame(10);
        QTRY_VERIFY_WITH_TIMEOUT(m_player->CurrentFrame() > 11, 3000);
        QVERIFY(m_player->IsPlaying());
    }

    // A suspended player draws nothing new: a frame chosen while paused must
    // still reach the screen, and a paused picture must stay as it is.
    void drawsFrameChosenWhilePaused() {
        QVERIFY(Load(Fresh("drawn.swf")));
        QTRY_COMPARE(BoxLeftIn(m_player->grab().toImage()), BoxLeft(0));
        m_player->GotoFrame(25);
        QTRY_COMPARE_WITH_TIMEOUT(BoxLeftIn(m_player->grab().toImage()), BoxLeft(25), 3000);
        m_player->Play();
        QTRY_VERIFY_WITH_TIMEOUT(BoxLeftIn(m_player->grab().toImage()) > BoxLeft(27), 3000);
        m_player->Pause();
        QTRY_VERIFY(!m_player->IsPlaying());
        QTest::qWait(300);
        const int held = BoxLeftIn(m_player->grab().toImage());
        QCOMPARE(held, BoxLeft(m_player->CurrentFrame()));
        QTest::qWait(300);
        QCOMPARE(BoxLeftIn(m_player->grab().toImage()), held);
    }

    void stopThenRewindStartsOver() {
        QVERIFY(Load(Fresh("rewind.swf")));
        m_player->Play();
        QTRY_VERIFY_WITH_TIMEOUT(m_player->CurrentFrame() >= 3, 3000);
        m_player->Stop();
        QTRY_VERIFY(!m_player->IsPlaying());
        m_player->GotoFrame(0);
        QTRY_COMPARE(m_player->CurrentFrame(), 0);
        m_player->Play();
        QTRY_VERIFY(m_player->IsPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(m_player->CurrentFrame() >= 2, 3000);
    }

    // Callers load and command at once; the commands wait for the movie.
    void appliesCommandsGivenWhileLoading() {
        QSignalSpy loaded(m_player.get(), &MoviePlayer::movieLoaded);
        QVERIFY(m_player->LoadMovie(Fresh("early.swf")));
        m_player->GotoFrame(20);
        QVERIFY(!m_player->IsReady());
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, kLoadTimeoutMs);
        QVERIFY(loaded.first().first().toBool());
        QTRY_COMPARE(m_player->CurrentFrame(), 20);
        QVERIFY(!m_player->IsPlaying());
    }

    // Every play button loads the window's movie before it plays: loading the
    // movie on display must leave it where it stands, so that play after
    // pause resumes there. Another movie starts at its first frame.
    void sameMovieResumesWhereItStood() {
        const QString path = Fresh("resume.swf");
        QVERIFY(Load(path));
        m_player->Play();
        QTRY_VERIFY_WITH_TIMEOUT(m_player->CurrentFrame() >= 12, 5000);
        m_player->Pause();
        QTRY_VERIFY(!m_player->IsPlaying());
        const int held = m_player->CurrentFrame();

        QSignalSpy loaded(m_player.get(), &MoviePlayer::movieLoaded);
        QVERIFY(m_player->LoadMovie(path));
        m_player->Play();
        QTRY_VERIFY(m_player->IsPlaying());
        QVERIFY2(m_player->CurrentFrame() >= held, qPrintable(QString("%1 after %2").arg(m_player->CurrentFrame()).arg(held)));
        QVERIFY(loaded.isEmpty());

        m_player->Pause();
        QVERIFY(m_player->LoadMovie(Fresh("other.swf")));
        m_player->Play();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, kLoadTimeoutMs);
        QTRY_VERIFY(m_player->IsPlaying());
        QVERIFY(m_player->CurrentFrame() < held);
    }

    // The player's page is served its own files and nothing else: no local
    // file, however it is named, and no other file of the player's folder.
    void pageReadsOnlyThePlayer() {
        const QString secret = Write(m_dir, "secret.txt", "leak=SECRET4711&");
        QVERIFY(Load(Fresh("page.swf")));
        const QString secretUrl = QUrl::fromLocalFile(secret).toString(QUrl::FullyEncoded);
        const QString probe = QStringLiteral(
            "(async () => {\n"
            "  const attempt = async (read) => { try { return String(await read()); } catch (error) { return \"refused\"; } };\n"
            "  const xhr = (url) => new Promise((resolve, reject) => {\n"
            "    const request = new XMLHttpRequest();\n"
            "    request.open(\"GET\", url);\n"
            "    request.onload = () => resolve(request.responseText);\n"
            "    request.onerror = () => reject(new Error(\"failed\"));\n"
            "    request.send();\n"
            "  });\n"
            "  window.qexamProbe = JSON.stringify({\n"
            "    own: await attempt(() => fetch(\"ruffle.js\").then((response) => response.ok ? \"served\" : \"missing\")),\n"
            "    fetchFile: await attempt(() => fetch(\"%1\").then((response) => response.text())),\n"
            "    xhrFile: await attempt(() => xhr(\"%1\")),\n"
            "    underScheme: await attempt(() => fetch(\"qexam://player%2\").then((response) => response.text())),\n"
            "    upAndOut: await attempt(() => xhr(\"qexam://player/movie/../..%2\")),\n"
            "    licence: await attempt(() => xhr(\"LICENSE_MIT\")),\n"
            "  });\n"
            "})()\n")
                                  .arg(secretUrl, secret);
        Evaluate(probe);
        QString answer;
        QVERIFY(QTest::qWaitFor([&] {
            answer = Evaluate("window.qexamProbe || ''");
            return !answer.isEmpty();
        }, kLoadTimeoutMs));
        const QJsonObject results = QJsonDocument::fromJson(answer.toUtf8()).object();
        QCOMPARE(results.value("own").toString(), QString("served"));
        QStringList read;
        for (const QString& key : results.keys())
            if (key != "own" && results.value(key).toString() != "refused")
                read << key + ": " + results.value(key).toString().left(60);
        QVERIFY2(read.isEmpty(), qPrintable(read.join('\n')));
    }

    // A movie cannot make the player read a local file for it either.
    void movieReadsNoLocalFile() {
        const QString secret = Write(m_dir, "movie-secret.txt", "leak=SECRET4711&");
        const QString path = Write(m_dir, "probe.swf",
                                   ProbeMovie(QUrl::fromLocalFile(secret).toString(QUrl::FullyEncoded), secret));
        QVERIFY(Load(path));
        m_player->Play();
        const QString variable = "String(movie && movie.ready ? wrapperGet('%1') : '')";
        QVERIFY(QTest::qWaitFor([&] { return Evaluate(variable.arg("probe")) == "done"; }, kLoadTimeoutMs));
        QCOMPARE(Evaluate(variable.arg("leak")), QString("undefined"));
    }

    // No frame can be set in a version 3 script movie: it starts over instead,
    // and its frame is estimated from the time it has played.
    void rewindsScriptVersion3MovieByReloading() {
        const QString path = Write(m_dir, "as3.swf", Movie({.version = 9, .frames = 100, .as3 = true}));
        QVERIFY(Load(path));
        m_player->Play();
        QTRY_VERIFY(m_player->IsPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(m_player->CurrentFrame() >= 4, 3000);
        m_player->Pause();
        QTRY_VERIFY(!m_player->IsPlaying());
        const int held = m_player->CurrentFrame();
        QTest::qWait(250);
        m_player->Play();
        m_player->Pause();
        QTRY_VERIFY(!m_player->IsPlaying());
        QVERIFY(m_player->CurrentFrame() - held <= 1);
        m_player->GotoFrame(0);
        QTRY_VERIFY(m_player->CurrentFrame() <= 1);
    }
};

QTEST_MAIN(TestMoviePlayer)
#include "tst_movieplayer.moc"
