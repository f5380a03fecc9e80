// Inputs that once made a fuzz target fail, replayed through the same code
// on every test run. A new finding is kept by dropping its file into
// fuzz/regressions/<target>/; the file name says what went wrong.
#include "FuzzChecks.h"

#include <QDirIterator>
#include <QtTest>

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define QEXAM_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QEXAM_UNDER_ASAN 1
#endif
#endif

namespace {

// Caps the address space a little above what the process uses now, so that
// an allocation sized by a lying header fails here instead of quietly
// reserving memory it never touches. Not under AddressSanitizer: it reserves
// terabytes for itself, and scripts/sanitize.sh caps single allocations.
class AddressSpaceCap {
public:
    AddressSpaceCap() {
#ifndef QEXAM_UNDER_ASAN
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (getrlimit(RLIMIT_AS, &m_saved) != 0 || !statm.open(QIODevice::ReadOnly))
            return;
        const rlim_t used = rlim_t(statm.readAll().split(' ').value(0).toLongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
        rlimit cap = m_saved;
        cap.rlim_cur = std::min<rlim_t>(m_saved.rlim_max, used + kHeadroom);
        m_active = setrlimit(RLIMIT_AS, &cap) == 0;
#endif
    }
    ~AddressSpaceCap() {
        if (m_active)
            setrlimit(RLIMIT_AS, &m_saved);
    }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

private:
    static constexpr rlim_t kHeadroom = rlim_t(512) << 20;
    rlimit m_saved{};
    bool m_active = false;
};

}  // namespace

class TestFuzzRegressions : public QObject {
    Q_OBJECT

private slots:
    void replaysFinding_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("input");
        const QDir root(QStringLiteral(QEXAM_FUZZ_REGRESSIONS));
        for (const QString& target : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            for (const QFileInfo& file : QDir(root.filePath(target)).entryInfoList(QDir::Files, QDir::Name)) {
                QFile input(file.filePath());
                QVERIFY2(input.open(QIODevice::ReadOnly), qPrintable(file.filePath()));
                QTest::addRow("%s/%s", qPrintable(target), qPrintable(file.fileName())) << target << input.readAll();
            }
        }
    }
    void replaysFinding() {
        QFETCH(QString, target);
        QFETCH(QByteArray, input);
        static SourceFolder folder;
        const AddressSpaceCap cap;
        if (target == QLatin1String("fuzz_csv"))
            QVERIFY(FuzzChecks::QuestionsCsv(folder, input));
        else if (target == QLatin1String("fuzz_bankjson"))
            QVERIFY(FuzzChecks::BankJson(folder, input));
        else if (target == QLatin1String("fuzz_swfinfo"))
            QVERIFY(FuzzChecks::MovieHeader(input));
        else if (target == QLatin1String("fuzz_swfwrapper"))
            QVERIFY(FuzzChecks::MovieWrapper(input));
        else
            QFAIL("no fuzz target of that name");
    }

    // The finding above cut down to its point: a record of one empty field.
    void csvKeepsLoneEmptyField() {
        const QList<QStringList> records{{QStringLiteral("a")}, {QString()}, {QStringLiteral("b"), QString()}};
        const Csv::Table table = Csv::Parse(Csv::Format(records));
        QVERIFY(table.errors.isEmpty());
        QCOMPARE(table.records.size(), records.size());
        for (qsizetype i = 0; i < records.size(); ++i)
            QCOMPARE(table.records[i].fields, records[i]);
    }

    // The finding above, made valid: a compressed movie whose header claims
    // 4 GB. It is read with no more memory than its body needs.
    void movieHeaderClaimingHugeLengthStillReads() {
        // Stage 0..11000 x 0..8000 twips, 24 frames per second, 10 frames,
        // then ShowFrame and End.
        const QByteArray body = QByteArray::fromHex("7800055f00000fa000" "0018" "0a00" "4000" "0000");
        QByteArray movie("CWS\x07\xf0\xff\xff\xff", 8);
        movie += qCompress(body).mid(4);  // zlib stream without Qt's size prefix
        const AddressSpaceCap cap;
        const auto info = SwfInfo::Read(movie);
        QVERIFY(info.has_value());
        QCOMPARE(info->frameCount, 10);
        QCOMPARE(info->frameRate, quint16(0x1800));
    }
};

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
