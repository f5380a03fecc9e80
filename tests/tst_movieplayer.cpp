#include "ui/MoviePlayer.h"
#include "media/SwfBitWriter.h"
#include "media/SwfInfo.h"
#include "media/SwfWrapper.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

constexpr int kStageTwips[4] = {0, 6400, 0, 4800};  // 320 x 240 pixels
constexpr int kLoadTimeoutMs = 10000;

void AppendU16(QByteArray& out, quint16 value) {
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void AppendU32(QByteArray& out, quint32 value) {
    AppendU16(out, quint16(value & 0xFFFF));
    AppendU16(out, quint16(value >> 16));
}

QByteArray Tag(int code, const QByteArray& body = {}) {
    QByteArray out;
    AppendU16(out, quint16((code << 6) | 0x3F));  // always the long form: fine for readers
    AppendU32(out, quint32(body.size()));
    return out + body;
}


QByteArray StageRect() {
    SwfBitWriter bits;
    bits.Put(14, 5);
    for (int value : kStageTwips) bits.Put(value, 14);
    return bits.Bytes();
}

// A red box, kBoxWidth x kBoxHeight pixels, its top left corner at its origin.
constexpr int kBoxWidth = 20, kBoxHeight = 40, kBoxTop = 100;
constexpr QRgb kBoxColour = 0xFFFF0000;

int BoxLeft(int frame) { return 10 + 6 * frame; }

QByteArray BoxShape() {
    QByteArray body;
    AppendU16(body, 1);  // character id
    SwfBitWriter bounds;
    bounds.Put(13, 5);
    for (int value : {0, kBoxWidth * 20, 0, kBoxHeight * 20}) bounds.Put(value, 13);
    body += bounds.Bytes();
    body += QByteArray("\x01\x00\xFF\x00\x00\x00", 6);  // one solid red fill, no lines
    SwfBitWriter shape;
    shape.Put(1, 4);  // fill index bits
    shape.Put(0, 4);  // line index bits
    shape.Put(0b000101, 6);  // style change: fill style 1 and a move
    shape.Put(1, 5);
    shape.Put(0, 1);
    shape.Put(0, 1);
    shape.Put(1, 1);  // fill style 1
    constexpr int edgeBits = 12;
    const int edges[4][2] = {{kBoxWidth * 20, 0}, {0, kBoxHeight * 20}, {-kBoxWidth * 20, 0}, {0, -kBoxHeight * 20}};
    for (const auto& edge : edges) {
        shape.Put(0b11, 2);  // straight edge
        shape.Put(edgeBits - 2, 4);
        shape.Put(0, 1);  // horizontal or vertical only
        shape.Put(edge[0] == 0 ? 1 : 0, 1);
        shape.Put(edge[0] == 0 ? edge[1] : edge[0], edgeBits);
    }
    shape.Put(0, 6);  // end of shape
    return body + shape.Bytes();
}

QByteArray PlaceBox(int frame) {
    QByteArray body(1, frame == 0 ? '\x06' : '\x05');  // matrix, and a new or a moved character
    AppendU16(body, 1);                                 // depth
    if (frame == 0) AppendU16(body, 1);
    SwfBitWriter matrix;
    matrix.Put(0, 2);  // no scale, no rotation
    matrix.Put(15, 5);
    matrix.Put(BoxLeft(frame) * 20, 15);
    matrix.Put(kBoxTop * 20, 15);
    return body + matrix.Bytes();
}

// Where the box is drawn in a picture of the player, or -1.
int BoxLeftIn(const QImage& image) {
    const int y = kBoxTop + kBoxHeight / 2;
    if (y >= image.height()) return -1;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == kBoxColour) return x;
    return -1;
}

struct MovieOptions {
    int version = 8;
    int frames = 40;
    int fps = 12;
    bool as3 = false;
    bool compressed = false;
};

// A red box moves right by 6 pixels a frame.
QByteArray MakeSwf(const MovieOptions& options) {
    QByteArray body = StageRect();
    AppendU16(body, quint16(options.fps << 8));
    AppendU16(body, quint16(options.frames));
    if (options.version >= 8) {
        QByteArray flags;
        AppendU32(flags, options.as3 ? 0x08 : 0);
        body += Tag(69, flags);
    }
    body += Tag(9, QByteArray("\x20\x40\x60", 3));
    body += Tag(2, BoxShape());
    for (int i = 0; i < options.frames; ++i) body += Tag(26, PlaceBox(i)) + Tag(1);
    body += Tag(0);

    QByteArray file(options.compressed ? "CWS" : "FWS");
    file.append(char(options.version));
    AppendU32(file, quint32(8 + body.size()));
    return file + (options.compressed ? qCompress(body).mid(4) : body);
}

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
    body += Tag(9, QByteArray("\xFF\xFF\xFF", 3));
    body += Tag(12, actions) + Tag(1) + Tag(0);
    QByteArray file("FWS\x06");
    AppendU32(file, quint32(8 + body.size()));
    return file + body;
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
    QString Fresh(const QString& name, const MovieOptions& options = {}) { return Write(m_dir, name, MakeSwf(options)); }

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

    void readsHeaders_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("oldScript");
        QTest::newRow("plain") << MakeSwf({}) << true << 40 << true;
        QTest::newRow("compressed") << MakeSwf({.version = 7, .frames = 5, .compressed = true}) << true << 5
                                    << true;
        QTest::newRow("script version 3") << MakeSwf({.version = 9, .as3 = true}) << true << 40 << false;
        // Players before version 9 ignore the flag, and so must we.
        QTest::newRow("flag ignored before 9") << MakeSwf({.version = 8, .as3 = true}) << true << 40 << true;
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
        const QByteArray whole = MakeSwf({});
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
        const QString path = Write(m_dir, "as3.swf", MakeSwf({.version = 9, .frames = 100, .as3 = true}));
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
