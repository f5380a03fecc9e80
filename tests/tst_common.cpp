/*
 * Data-driven QtTest checks of two helpers: splitting text on a separator, and reading a number
 * from text under a chosen default locale.
 */
#include "common/PubClass.h"

#include <QLocale>
#include <QtTest>

class TestCommon : public QObject {
    Q_OBJECT

private slots:
    void splitText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        // Empty text gives an empty list, while the other rows show that empty pieces are kept on
        // either side of each separator.
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("two") << "A|B" << QStringList{"A", "B"};
        QTest::newRow("trailing") << "A|" << QStringList{"A", ""};
        QTest::newRow("leading") << "|A" << QStringList{"", "A"};
        QTest::newRow("double") << "A||B" << QStringList{"A", "", "B"};
        QTest::newRow("none") << "选项" << QStringList{"选项"};
        QTest::newRow("only separator") << "|" << QStringList{"", ""};
    }
    void splitText() {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(SplitText(text, "|"), items);
    }

    void textToFloat_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("point locale, point") << "zh_CN" << "0.5" << true << 0.5;
        QTest::newRow("point locale, whole") << "zh_CN" << "2" << true << 2.0;
        // Under a comma locale both decimal separators parse, and surrounding spaces are ignored.
        QTest::newRow("comma locale, comma") << "de_DE" << "0,5" << true << 0.5;
        QTest::newRow("comma locale, point") << "de_DE" << "0.5" << true << 0.5;
        QTest::newRow("comma locale, spaces") << "de_DE" << " 1.5 " << true << 1.5;
        QTest::newRow("letters") << "zh_CN" << "abc" << false << 0.0;
        QTest::newRow("empty") << "zh_CN" << "" << false << 0.0;
        // Infinity counts as a failed conversion.
        QTest::newRow("infinite") << "zh_CN" << "inf" << false << 0.0;
    }
    void textToFloat() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const QLocale saved;
        // The default locale is process-wide, so it is restored before any QCOMPARE can return
        // early; otherwise one failing row would leave later rows under another locale.
        QLocale::setDefault(QLocale(locale));
        // -1 is a placeholder, and the result is compared only for rows expected to convert.
        double result = -1;
        const bool converted = TextToFloat(text, &result);
        QLocale::setDefault(saved);
        QCOMPARE(converted, ok);
        if (ok)
            QCOMPARE(result, value);
    }
};

QTEST_GUILESS_MAIN(TestCommon)
#include "tst_common.moc"
