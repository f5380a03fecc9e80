// The whole program, offscreen and in this process, over banks that are each
// wrong in one way. Each run goes through the real windows as a user would:
// start-up, a bank practice with its pictures and movies, a category
// practice, a wrong-question review and a mock exam. The program must either
// work or say what went wrong, never crash or hang, and never write to the
// bank but the marks and saved positions it is meant to write.
#include "BankFixture.h"
#include "FakeMessages.h"
#include "FakeMoviePlayer.h"
#include "ModalDriver.h"
#include "TestMedia.h"
#include "app/AppWindows.h"
#include "app/Application.h"
#include "ui/main/TForm1.h"
#include "ui/exam/TForm6.h"
#include "ui/exam/TForm7.h"
#include "ui/exam/TForm8.h"
#include "ui/practice/TForm3.h"
#include "ui/practice/TForm4.h"
#include "ui/practice/TForm9.h"
#include "ui/practice/TForm10.h"
#include "ui/practice/TForm2.h"
#include "store/BankKey.h"
#include "store/BankSchema.h"
#include "store/DbError.h"
#include "store/SqlDatabase.h"
#include "media/MediaFolder.h"
#include "ui/QuestionView.h"
#include "media/SwfInfo.h"
#include "ui/TForm11.h"
#include "ui/TForm13.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Damage = std::function<void(BankFixture&)>;
using Seen = QMap<QString, QString>;

const QByteArray kMovie = QByteArrayLiteral("FWS\x06\x20\x00\x00\x00 a small movie");

QByteArray RandomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// A JPEG of noise, which does not compress: its size follows its pixels.
QByteArray NoiseJpeg(QSize size, int quality) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y)
        random.fillRange(reinterpret_cast<quint32*>(image.scanLine(y)), size.width());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

// The bank every case starts from: one practice bank of a picture question,
// a multiple-choice question and a movie question, the settings of a
// three-question exam, and two score bands.
void FillGoodBank(BankFixture& bank) {
    bank.Exec("begin");
    QuestionRow q1;
    q1.TitleID = "Q1";
    q1.Titles = "图片题目";
    q1.TitleValue = "55";
    q1.FilesExt = ".jpg";
    q1.IsFiles = "1";
    bank.AddQuestion(q1);
    QuestionRow q2;
    q2.TitleID = "Q2";
    q2.Titles = "动画题目";
    q2.TitleItems = "对|错";
    q2.QuestionTypes = "判断";
    q2.TitleAnswer = "对";
    q2.FilesExt = ".swf";
    q2.IsFiles = "1";
    q2.ErrorNum = 1;
    q2.ErrorTitle = "Y";
    bank.AddQuestion(q2);
    QuestionRow q3;
    q3.TitleID = "Q3";
    q3.QuestionTypes = "多选";
    q3.TitleAnswer = "AC";
    bank.AddQuestion(q3);
    bank.Insert("BankTestPic", {{"TitleID", "Q1"}, {"TitlePic", TestMedia::Jpeg(Qt::red, QSize(30, 20))}});
    bank.Insert("BankTestPic", {{"TitleID", "Q2"}, {"TitlePic", kMovie}});
    bank.Insert("TitleTypeValue", {{"SoftTitle", "安全考试"}, {"RadioNum", "1"}, {"JudgeNum", "1"},
                                   {"MultiSelectNum", "1"}, {"TheProblem", "0"}, {"ExamTime", 60},
                                   {"ExamMemo", "考试须知内容"}});
    bank.Insert("ImageInfo", {{"BackPic1", TestMedia::Jpeg(Qt::blue, QSize(40, 10))},
                              {"BackPic2", TestMedia::Jpeg(Qt::green, QSize(40, 30))},
                              {"ExamFZ", "fz.html"}, {"FZFile", QByteArray("<p>法规</p>")},
                              {"SoftHelp", "help.html"}, {"HelpFile", QByteArray("<p>说明</p>")}});
    bank.Insert("LXInfo", {{"Phone", "400-1234"}, {"EMail", "a@b.cn"}, {"QQ", "10001"}});
    bank.Insert("VerInfo", {{"Name", "其他"}, {"Ver", 3}});
    bank.Insert("dfInfo", {{"MinDF", 0}, {"MaxDF", 60}, {"Titles", "不及格"}, {"Msg", "继续努力"}, {"LenMsg", "多练习"}});
    bank.Insert("dfInfo", {{"MinDF", 60}, {"MaxDF", 101}, {"Titles", "合格"}, {"Msg", "恭喜"}, {"LenMsg", "再接再厉"}});
    bank.Exec("commit");
}

void ReplaceBlob(BankFixture& bank, const QString& id, const QByteArray& bytes) {
    bank.Exec("delete from BankTestPic where TitleID='" + id + "'");
    bank.Insert("BankTestPic", {{"TitleID", id}, {"TitlePic", bytes}});
}

void RewriteFile(BankFixture& bank, const std::function<void(QByteArray&)>& change) {
    bank.CloseWriter();
    QFile file(bank.Path());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    change(bytes);
    QVERIFY(file.resize(0));
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A bank made with its own key (empty: a plain SQLite file) in place of the fixture's.
void RemakeWithKey(BankFixture& bank, const QByteArray& key) {
    bank.CloseWriter();
    QFile::remove(bank.Path());
    SqlDatabase db;
    db.Open(bank.Path(), key, SqlDatabase::Mode::Create);
    BankSchema::Create(db);
    db.Exec("insert into TitleTypeValue (SoftTitle) values ('安全考试')");
}

// The table made again without one column (the bank's SQLite has no DROP COLUMN).
void DropColumn(BankFixture& bank, const QString& table, const QString& column) {
    QStringList kept = BankSchema::TableNamed(table).columns;
    kept.removeAll(column);
    bank.Exec("create table Kept as select " + kept.join(',') + " from " + table);
    bank.Exec("drop table " + table);
    bank.Exec("alter table Kept rename to " + table);
}

QString CellText(const SqlStatement& row, int column) {
    const QVariant value = row.Value(column);
    if (!value.isValid())
        return QStringLiteral("null");
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(QCryptographicHash::hash(value.toByteArray(), QCryptographicHash::Sha1).toHex());
    return value.toString();
}

// Every table's rows but the fields the program may write: the marks in
// BankTestlib and the saved positions.
QString FixedContents(const QString& path) {
    try {
        SqlDatabase db;
        db.Open(path, BankKey());
        QStringList tables;
        SqlStatement names = db.Prepare("select name from sqlite_master where type='table' order by name");
        while (names.Step())
            tables << names.Text(0);
        QStringList dump;
        for (const QString& table : tables) {
            if (table == "VerInfo")
                continue;
            SqlStatement rows = db.Prepare("select * from " + QuoteIdentifier(table) + " order by rowid");
            while (rows.Step()) {
                QStringList cells{table};
                for (int c = 0; c < rows.ColumnCount(); ++c) {
                    const QString column = rows.ColumnName(c);
                    if (table != "BankTestlib" || (column != "ErrorNum" && column != "ErrorTitle"))
                        cells << column + '=' + CellText(rows, c);
                }
                dump << cells.join(' ');
            }
        }
        return dump.join('\n');
    } catch (const DbError& e) {
        return "unreadable: " + e.Message();
    }
}

// "TitleID=ErrorNum ErrorTitle" per question (no space between the two) or
// "Name=Ver" per saved position, in table order.
QString Rows(const QString& path, const QString& sql) {
    try {
        SqlDatabase db;
        db.Open(path, BankKey());
        SqlStatement rows = db.Prepare(sql);
        QStringList texts;
        while (rows.Step())
            texts << rows.Text(0) + '=' + rows.Text(1) + (rows.ColumnCount() > 2 ? rows.Text(2) : QString());
        return texts.join(' ');
    } catch (const DbError&) {
        return {};
    }
}

// Acts once on the next modal window of type T while it lives. Gone out of
// scope it is forgotten, so a window that never came up cannot catch a later
// window of the same kind. Nested windows need one of their own, made before
// the click that opens them: this one does not fire again while it acts.
template <typename T>
class WhenModal {
public:
    explicit WhenModal(std::function<void(T*)> action) : m_action(std::move(action)) {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
                m_timer.stop();
                m_action(window);
            }
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
    std::function<void(T*)> m_action;
};

// Hides a modal window that has stood unanswered too long, so that a run in
// which the program shows a window this test did not expect ends with that
// window named instead of hanging.
class Watchdog {
public:
    explicit Watchdog(QStringList& stuck) : m_stuck(stuck) {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != m_modal) {
                m_modal = modal;
                m_since.start();
            } else if (modal && m_since.elapsed() > 8000) {
                m_stuck << (modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                          : modal->objectName());
                modal->hide();  // ends its exec()
            }
        });
        m_timer.start(50);
    }

private:
    QStringList& m_stuck;
    QTimer m_timer;
    QPointer<QWidget> m_modal;
    QElapsedTimer m_since;
};

QString VisibleOptions(const QuestionView& view) {
    QStringList options;
    for (int i = 0; i < 4; ++i)
        if (!view.选项[i]->isHidden() && !view.答题[i]->isHidden())
            options << view.选项[i]->text();
    return options.join('|');
}

// What the question on display brings beside its text.
QString MediaShown(const QuestionView& view) {
    if (!view.图片->isHidden() && !view.图片->pixmap().isNull())
        return "picture";
    if (!view.播控版->isHidden() && !view.PlaySWF->isHidden() && QFileInfo(view.FMoviePath).size() > 0 &&
        static_cast<const FakeMoviePlayer*>(view.PlaySWF)->playing)
        return "movie";
    return "-";
}

// A title line of any length, kept short enough to compare.
QString Shorten(const QString& text) {
    return text.size() <= 80 ? text : text.left(40) + QStringLiteral("…(%1)…").arg(text.size()) + text.right(20);
}

// One user's tour of the program, recording what he sees on the way.
class Tour {
public:
    Tour(FakeMessages& messages, Seen& seen) : m_messages(messages), m_seen(seen) {}

    void Run() {
        m_main = qobject_cast<TForm1*>(FindTopLevel("TForm1"));
        if (!m_main || !Windows) {
            m_seen["tour"] = "no main window";
            return;
        }
        // Recording players stand in for the web engine.
        Windows->Form2->View->ReplacePlayer(std::make_unique<FakeMoviePlayer>());
        Windows->Form6->View->ReplacePlayer(std::make_unique<FakeMoviePlayer>());
        Windows->Form13->ReplacePlayer(std::make_unique<FakeMoviePlayer>());

        m_seen["startup"] = TakeMessages();
        m_seen["caption"] = m_main->windowTitle();
        QStringList pictures;
        if (!m_main->横条->pixmap().isNull())
            pictures << "banner";
        if (!m_main->背景->pixmap().isNull())
            pictures << "background";
        m_seen["pictures"] = pictures.join(' ');
        m_seen["contacts"] = m_main->ztPanels[1]->text() + '|' + m_main->ztPanels[3]->text() + '|' +
                             m_main->ztPanels[5]->text();

        BankPractice();
        m_seen["practice"] = TakeMessages();
        CategoryPractice();
        m_seen["category"] = TakeMessages();
        Review();
        m_seen["review"] = TakeMessages();
        Exam();
        m_seen["exam"] = TakeMessages();
        m_main->退出软件->click();
    }

private:
    static QWidget* FindTopLevel(const QString& name) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == name)
                return widget;
        return nullptr;
    }

    QString TakeMessages() {
        const QString log = m_messages.Log().join('\n');
        m_messages.shown.clear();
        return log;
    }

    // The first bank's practice: the picture in the viewer, the first
    // question answered with its first button, every question visited, the
    // movie in the viewer, then ended and confirmed.
    void BankPractice() {
        WhenModal<TForm3> list([this](TForm3* form) {
            m_seen["banks"] = form->FBankNames.join('|');
            QPushButton* bank = form->FBankNames.isEmpty()
                                    ? nullptr
                                    : form->BankArea()->findChild<QPushButton*>(form->FBankNames.first(),
                                                                                Qt::FindDirectChildrenOnly);
            if (bank) {
                WhenModal<TForm2> practice([this](TForm2* window) { Practise(window, "practice", true); });
                bank->click();
            }
            if (form->isVisible())
                form->close();
        });
        m_main->试题练习->click();
    }

    // The first category, no question type.
    void CategoryPractice() {
        WhenModal<TForm4> choice([this](TForm4* form) {
            QStringList captions;
            QRadioButton* first = nullptr;
            for (const QString& name : form->FCategoryNames) {
                auto* radio = form->findChild<QRadioButton*>(name);
                if (!radio)
                    continue;
                captions << radio->text();
                if (!first)
                    first = radio;
            }
            m_seen["categories"] = captions.join('|');
            if (first)
                first->setChecked(true);
            WhenModal<TForm2> practice([this](TForm2* window) { Practise(window, "category", false); });
            form->sBitBtn1->click();
            if (form->isVisible())
                form->close();
        });
        m_main->分类练习->click();
    }

    // The first chapter in the list, questions answered wrongly once, all types.
    void Review() {
        WhenModal<TForm9> choice([this](TForm9* form) {
            form->章节->showPopup();
            form->章节->hidePopup();
            QStringList chapters;
            for (int i = 0; i < form->章节->count(); ++i)
                chapters << form->章节->itemText(i);
            m_seen["chapters"] = chapters.join('|');
            form->章节->setCurrentIndex(0);
            form->答错次数->setCurrentIndex(0);
            WhenModal<TForm2> practice([this](TForm2* window) { Practise(window, "review", false); });
            form->sBitBtn1->click();
            form->sBitBtn2->click();
        });
        m_main->错题练习1->click();
    }

    void Practise(TForm2* window, const QString& kind, bool thorough) {
        QuestionView& view = *window->View;
        QStringList media;
        const int count = window->Questions().Count();
        for (int i = 0; i < count; ++i) {
            if (i == 0) {
                m_seen[kind + ".title"] = Shorten(view.TitleCaption->text());
                m_seen[kind + ".options"] = VisibleOptions(view);
            }
            media << MediaShown(view);
            if (thorough) {
                if (media.last() == "picture") {
                    WhenModal<TForm13> viewer([this](TForm13* form) { SeeViewer(form); });
                    QTest::mouseDClick(view.图片, Qt::LeftButton);
                }
                if (media.last() == "movie") {
                    WhenModal<TForm13> viewer([this](TForm13* form) { SeeViewer(form); });
                    view.大屏->click();
                }
                if (i == 0 && !view.答题[0]->isHidden())
                    view.答题[0]->click();
            }
            window->下一题->click();
        }
        m_seen[kind + ".media"] = media.join(',');
        WhenModal<TForm10> result([this, kind](TForm10* form) {
            m_seen[kind + ".result"] = form->结果->text();
            form->确定->click();
        });
        window->结束->click();
        if (window->isVisible()) {
            m_seen[kind + ".result"] += " (still open)";
            window->FCanClose = true;
            window->close();
        }
    }

    void SeeViewer(TForm13* form) {
        QString shown = form->windowTitle();
        if (!form->图片->isHidden() && !form->图片->pixmap().isNull())
            shown += " picture";
        if (!form->PlaySWF->isHidden() && !form->播控版->isHidden())
            shown += " movie";
        m_seen["viewer"] += (m_seen["viewer"].isEmpty() ? "" : "|") + shown;
        form->close();
    }

    // The notice, the first question answered with its first button, one
    // tick of the clock, then handed in and left.
    void Exam() {
        {
            WhenModal<TForm8> notice([this](TForm8* form) {
                m_seen["notice"] = form->考试须知->toPlainText();
                form->sBitBtn1->click();
            });
            m_main->模拟考试->click();
        }
        TForm6* exam = Windows->Form6.get();
        if (!exam->isVisible())
            return;
        exam->计时->stop();  // the clock ticks when this tour says
        m_seen["exam.title"] = Shorten(exam->View->TitleCaption->text());
        m_seen["exam.media"] = MediaShown(*exam->View);
        QStringList paper;
        for (const AAskInfo& record : exam->Questions().FQuestions)
            paper << record.AskID;
        m_seen["exam.paper"] = paper.join(' ');
        QString clock = exam->时间->text();
        if (!exam->View->答题[0]->isHidden())
            exam->View->答题[0]->click();
        {
            WhenModal<TForm7> result([this](TForm7* form) { SeeResult(form); });
            exam->计时Timer();
        }
        if (exam->isVisible()) {
            clock += ' ' + exam->时间->text();
            WhenModal<TForm7> result([this](TForm7* form) { SeeResult(form); });
            exam->交卷->click();
        }
        m_seen["exam.clock"] = clock;
        if (exam->isVisible()) {
            m_seen["exam.result"] += " (still open)";
            exam->Engine.FExamOver = true;
            exam->close();
        }
    }

    void SeeResult(TForm7* form) {
        QStringList texts;
        for (QLabel* label : {form->总题数, form->答对数, form->得分, form->及格, form->及格说明, form->信息})
            texts << label->text();
        m_seen["exam.result"] = texts.join('|');
        form->sBitBtn2->click();
    }

    FakeMessages& m_messages;
    Seen& m_seen;
    TForm1* m_main = nullptr;
};

// What the tour sees over the good bank; each case names what differs.
Seen WorkingTour() {
    return {
        {"startup", ""},
        {"caption", "安全考试"},
        {"pictures", "banner background"},
        {"contacts", "400-1234|a@b.cn|10001"},
        {"banks", "练习一"},
        {"practice", ""},
        {"practice.title", "    第1题：图片题目 <55.0分>"},
        {"practice.options", "甲|乙|丙|丁"},
        {"practice.media", "picture,-,movie"},
        {"viewer", "图片查看 picture|视频查看 movie"},
        {"practice.result", "本次练习，总计3道题，答对1道题"},
        {"categories", "第一章"},
        {"category", ""},
        {"category.title", "    第1题：图片题目 <55.0分>"},
        {"category.options", "甲|乙|丙|丁"},
        {"category.media", "picture,movie,-"},
        {"category.result", "本次练习，总计3道题，答对0道题"},
        {"chapters", "第一章|全部章节"},
        {"review", ""},
        {"review.title", "    第1题：动画题目 <1.0分>"},
        {"review.options", "对|错"},
        {"review.media", "movie"},
        {"review.result", "本次练习，总计1道题，答对0道题"},
        {"exam", ""},
        {"notice", "考试须知内容"},
        {"exam.paper", "Q1 Q3 Q2"},
        {"exam.title", "    第1题:图片题目 <55.0分>"},
        {"exam.media", "picture"},
        {"exam.clock", "剩余时间:01:00:00 剩余时间:00:59:59"},
        {"exam.result", "3题|1题|55分|不及格|注:继续努力|多练习"},
        {"marks", "Q1=0N Q2=1Y Q3=0"},
        {"VerInfo", "其他=3 练习一=2 第一章=2"},
        {"bank", "marks and positions only"},
    };
}

// The keys of a practice that never opened.
Seen NoPractice(const QString& kind, const QString& message) {
    return {{kind, message}, {kind + ".title", ""}, {kind + ".options", ""}, {kind + ".media", ""},
            {kind + ".result", ""}};
}

Seen NoExam(const QString& message) {
    return {{"exam", message}, {"notice", ""}, {"exam.paper", ""}, {"exam.title", ""}, {"exam.media", ""},
            {"exam.clock", ""}, {"exam.result", ""}};
}

Seen Merge(std::initializer_list<Seen> parts) {
    Seen all;
    for (const Seen& part : parts)
        all.insert(part);
    return all;
}

const QString kNoBank = "W:加载模拟题库失败,原因：没有找到对应题库！";
const QString kNoCategory = "W:加载分类题库失败,原因：没有题库！";
const QString kNoReview = "W:加载错题复习题库失败,原因：没有题库！";
const QString kNoPaper = "W:加载随机题库失败,原因：没有题库！";
const QString kOpenFailed = "W:加载题库数据库失败！";

// Starts the program on the bank and runs act once its main window is up;
// the program is ended afterwards, however far act got. The exit status.
int RunProgram(const BankFixture& bank, const std::function<void(TForm1*)>& act) {
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, &start, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<TForm1*>(widget))
                act(main);
        QCoreApplication::quit();
    });
    start.start(0);
    return RunApplication(*qApp, bank.Directory());
}

// The bytes of the file, or "absent".
QByteArray Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("absent");
    return file.readAll();
}

// The process's peak resident memory so far, in KiB.
long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(Seen)

class TestHostileBanks : public QObject {
    Q_OBJECT

public:
    // The document windows show their pages in the web view.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void cleanup() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(ModalDriver::VisibleTopLevels().isEmpty(), qPrintable(ModalDriver::VisibleTopLevels().join(',')));
    }

    // A file that cannot be read as a bank ends the program at start-up with
    // the data layer's text and the start-up message, and stays as it was.
    void unreadableBankEndsStartUp_data() {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("reason");  // how the data layer's text begins
        const QString damaged = "W:题库文件已损坏或不是本程序的题库：";
        QTest::newRow("zero-length file") << Damage([](BankFixture& bank) {
            RewriteFile(bank, [](QByteArray& bytes) { bytes.clear(); });
        }) << "W:题库文件是空的：";
        QTest::newRow("random bytes") << Damage([](BankFixture& bank) {
            RewriteFile(bank, [](QByteArray& bytes) { bytes = RandomBytes(64 * 1024, 11); });
        }) << damaged;
        QTest::newRow("plain SQLite without a key") << Damage([](BankFixture& bank) {
            RemakeWithKey(bank, {});
        }) << damaged;
        QTest::newRow("another key") << Damage([](BankFixture& bank) {
            RemakeWithKey(bank, "531r476tKP&f");
        }) << damaged;
        QTest::newRow("truncated after page 3") << Damage([](BankFixture& bank) {
            // Enough pages that the cut takes tables away.
            ReplaceBlob(bank, "Q1", RandomBytes(64 * 1024, 3));
            const qint64 page = bank.Scalar("PRAGMA page_size").toLongLong();
            RewriteFile(bank, [page](QByteArray& bytes) {
                QVERIFY(bytes.size() > 6 * page);
                bytes.truncate(3 * page);
            });
        }) << damaged;
    }
    void unreadableBankEndsStartUp() {
        QFETCH(Damage, damage);
        QFETCH(QString, reason);
        BankFixture bank;
        FillGoodBank(bank);
        damage(bank);
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = FileHash(bank.Path());
        FakeMessages messages;
        // Runs only if the program got as far as its event loop, and ends it.
        QTimer tour;
        tour.setSingleShot(true);
        bool toured = false;
        connect(&tour, &QTimer::timeout, &tour, [&] {
            toured = true;
            QCoreApplication::quit();
        });
        tour.start(0);

        const int status = RunApplication(*qApp, bank.Directory());
        tour.stop();

        QCOMPARE(status, 1);
        QVERIFY(!toured);
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY2(messages.Log()[0].startsWith(reason), qPrintable(messages.Log()[0]));
        QCOMPARE(messages.Log()[1], kOpenFailed);
        QCOMPARE(FileHash(bank.Path()), before);
        QCoreApplication::processEvents();
    }

    // The tour over banks that open: what the user sees, the messages of
    // each step, and what became of the bank.
    void damagedBank_data() {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<Seen>("differs");

        for (const char* table : {"BankTestlib", "BankTestPic", "TitleTypeValue", "ImageInfo", "LXInfo", "VerInfo",
                                  "dfInfo"}) {
            const QString name = QString::fromLatin1(table);
            Seen differs;
            if (name == "BankTestlib") {
                const QString error = "W:no such table: BankTestlib";
                differs = Merge({NoPractice("practice", ""), NoPractice("category", error + '\n' + kNoCategory),
                                 NoPractice("review", error + '\n' + kNoReview), NoExam(kNoPaper),
                                 {{"banks", ""}, {"categories", ""}, {"chapters", "全部章节"}, {"viewer", ""},
                                  {"practice", error}, {"marks", ""}, {"VerInfo", "其他=3"}, {"bank", "unchanged"}}});
            } else if (name == "BankTestPic") {
                differs = {{"practice.media", "-,-,-"}, {"category.media", "-,-,-"}, {"review.media", "-"},
                           {"exam.media", "-"}, {"viewer", ""}};
            } else if (name == "TitleTypeValue") {
                differs = Merge({NoExam(kNoPaper),
                                 {{"startup", "W:no such table: TitleTypeValue"}, {"caption", "考试系统"},
                                  {"pictures", ""}, {"contacts", "||"}}});
            } else if (name == "ImageInfo") {
                differs = {{"startup", "W:no such table: ImageInfo"}, {"pictures", ""}, {"contacts", "||"}};
            } else if (name == "LXInfo") {
                differs = {{"startup", "W:no such table: LXInfo"}, {"contacts", "||"}};
            } else if (name == "VerInfo") {
                differs = Merge({NoPractice("practice", kNoBank), NoPractice("category", kNoCategory),
                                 {{"viewer", ""}, {"VerInfo", ""}}});
            } else {
                // The marks are written before the bands are read; without
                // bands the exam ends there, with no result.
                differs = {{"exam.result", ""}};
            }
            QTest::addRow("table %s missing", table)
                << Damage([name](BankFixture& bank) { bank.Exec("drop table " + name); }) << differs;
        }

        // The page checksums catch it: the page with the byte is unreadable, and
        // with it the picture whose data lies there; everything else works.
        QTest::newRow("a byte flipped in the middle") << Damage([](BankFixture& bank) {
            ReplaceBlob(bank, "Q1", NoiseJpeg(QSize(400, 300), 95));
            RewriteFile(bank, [](QByteArray& bytes) { bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10); });
        }) << Seen{{"practice.media", "-,-,movie"}, {"category.media", "-,movie,-"}, {"exam.media", "-"},
                   {"viewer", "视频查看 movie"}};

        QTest::newRow("column TitleAnswer missing")
            << Damage([](BankFixture& bank) { DropColumn(bank, "BankTestlib", "TitleAnswer"); })
            << Merge({NoPractice("practice", kNoBank), NoPractice("category", kNoCategory),
                      NoPractice("review", kNoReview), NoExam(kNoPaper),
                      {{"viewer", ""}, {"marks", "Q1=0 Q2=1Y Q3=0"}, {"VerInfo", "其他=3"}, {"bank", "unchanged"}}});

        QTest::newRow("NULL in every field") << Damage([](BankFixture& bank) {
            for (const BankSchema::Table& table : BankSchema::Tables()) {
                bank.Exec("delete from " + table.name);
                bank.Exec("insert into " + table.name + " default values");
            }
        }) << Merge({NoPractice("practice", ""), NoPractice("category", kNoCategory), NoPractice("review", kNoReview),
                     NoExam(kNoPaper),
                     {{"caption", ""}, {"pictures", ""}, {"contacts", "||"}, {"banks", ""}, {"categories", ""},
                      {"chapters", "全部章节"}, {"viewer", ""}, {"marks", "="}, {"VerInfo", "="},
                      {"bank", "unchanged"}}});

        const QString longTitle = QString(1024 * 1024, QChar(u'长'));
        QTest::newRow("1 MB title") << Damage([longTitle](BankFixture& bank) {
            bank.Exec("update BankTestlib set Titles='" + longTitle + "' where TitleID='Q1'");
        }) << Seen{{"practice.title", Shorten("    第1题：" + longTitle.left(4000) + "… <55.0分>")},
                   {"category.title", Shorten("    第1题：" + longTitle.left(4000) + "… <55.0分>")},
                   {"exam.title", Shorten("    第1题:" + longTitle.left(4000) + "… <55.0分>")}};

        QTest::newRow("5000 options") << Damage([](BankFixture& bank) {
            QStringList options;
            for (int i = 1; i <= 5000; ++i)
                options << QString("选项%1").arg(i);
            bank.Exec("update BankTestlib set TitleItems='" + options.join('|') + "' where TitleID='Q1'");
        }) << Seen{{"practice.options", "选项1|选项2|选项3|选项4"}, {"category.options", "选项1|选项2|选项3|选项4"}};

        QTest::newRow("20 MB picture") << Damage([](BankFixture& bank) {
            const QByteArray picture = NoiseJpeg(QSize(3700, 2800), 100);
            QVERIFY2(picture.size() > 19 * 1024 * 1024, qPrintable(QString::number(picture.size())));
            ReplaceBlob(bank, "Q1", picture);
        }) << Seen{};

        // Pictures that do not decode leave their places empty; the rest shows.
        QTest::newRow("JPEG with a corrupt body") << Damage([](BankFixture& bank) {
            QByteArray picture = NoiseJpeg(QSize(64, 48), 80);
            // The headers stay, the scan data after them is spoilt.
            const qsizetype scan = picture.indexOf("\xFF\xDA");
            QVERIFY(scan > 0);
            const QByteArray noise = RandomBytes(picture.size() - scan - 64, 5);
            picture.replace(scan + 32, noise.size(), noise);
            ReplaceBlob(bank, "Q1", picture);
            bank.Exec("update ImageInfo set BackPic1=(select TitlePic from BankTestPic where TitleID='Q1')");
        }) << Seen{{"pictures", "background"}, {"practice.media", "-,-,movie"}, {"category.media", "-,movie,-"},
                   {"exam.media", "-"}, {"viewer", "视频查看 movie"}};

        // What decodes of a picture cut short shows, in the question and the viewer.
        QTest::newRow("JPEG cut off in its body") << Damage([](BankFixture& bank) {
            const QByteArray picture = NoiseJpeg(QSize(64, 48), 80);
            ReplaceBlob(bank, "Q1", picture.left(picture.size() / 2));
        }) << Seen{};

        QTest::newRow("SWF of random bytes") << Damage([](BankFixture& bank) {
            ReplaceBlob(bank, "Q2", RandomBytes(4096, 9));
        }) << Seen{};

        // Bound as values, quotes and wildcards select exactly their own rows:
        // the decoy bank, chapter and question would match them as LIKE patterns.
        QTest::newRow("quotes, percent signs and underscores in keys and names") << Damage([](BankFixture& bank) {
            for (const char* table : {"BankTestlib", "BankTestPic"})
                bank.Exec(QString("update %1 set TitleID=TitleID||'''%_'").arg(table));
            bank.Exec("update BankTestlib set ExamName='练''习%_一', Sections='第''一%_章', Subjects='0''1%_'");
            QuestionRow decoy;
            decoy.TitleID = "Q1'%X";
            decoy.ExamName = "练'习XYZ一";
            decoy.TopicTypes = "章节练习2";
            decoy.Sections = "第'一XY章";
            decoy.Subjects = "0'1%_9";
            decoy.QuestionTypes = "单'选%_";
            decoy.ErrorNum = 1;
            bank.AddQuestion(decoy);
        }) << Seen{{"banks", "练'习%_一|练'习XYZ一"},
                   {"categories", "第'一%_章|第'一XY章"},
                   {"chapters", "第'一%_章|第'一XY章|全部章节"},
                   {"exam.paper", "Q1'%_ Q3'%_ Q2'%_"},
                   {"marks", "Q1'%_=0N Q2'%_=1Y Q3'%_=0 Q1'%X=1"},
                   {"VerInfo", "其他=3 练'习%_一=2 第'一%_章=2"}};

        QTest::newRow("TitleValue abc") << Damage([](BankFixture& bank) {
            bank.Exec("update BankTestlib set TitleValue='abc' where TitleID='Q2'");
        }) << Merge({NoPractice("practice", kNoBank), NoPractice("category", kNoCategory),
                     NoPractice("review", kNoReview), NoExam(kNoPaper),
                     {{"viewer", ""}, {"marks", "Q1=0 Q2=1Y Q3=0"}, {"VerInfo", "其他=3"}, {"bank", "unchanged"}}});

        QTest::newRow("RadioNum 1.5") << Damage([](BankFixture& bank) {
            bank.Exec("update TitleTypeValue set RadioNum='1.5'");
        }) << NoExam(kNoPaper);

        // No time at all: the first tick hands the exam in.
        QTest::newRow("ExamTime negative") << Damage([](BankFixture& bank) {
            bank.Exec("update TitleTypeValue set ExamTime=-5");
        }) << Seen{{"exam.clock", "剩余时间:00:00:00"}};

        // The first band in table order that holds the score wins.
        QTest::newRow("score bands overlap") << Damage([](BankFixture& bank) {
            bank.Exec("delete from dfInfo");
            bank.Insert("dfInfo", {{"MinDF", 50}, {"MaxDF", 100}, {"Titles", "甲"}, {"Msg", "一"}, {"LenMsg", "A"}});
            bank.Insert("dfInfo", {{"MinDF", 0}, {"MaxDF", 60}, {"Titles", "乙"}, {"Msg", "二"}, {"LenMsg", "B"}});
        }) << Seen{{"exam.result", "3题|1题|55分|甲|注:一|A"}};

        // A score in no band shows no grade, never a stale or a default one.
        QTest::newRow("score bands leave a gap") << Damage([](BankFixture& bank) {
            bank.Exec("delete from dfInfo");
            bank.Insert("dfInfo", {{"MinDF", 0}, {"MaxDF", 50}, {"Titles", "乙"}, {"Msg", "二"}, {"LenMsg", "B"}});
            bank.Insert("dfInfo", {{"MinDF", 60}, {"MaxDF", 100}, {"Titles", "甲"}, {"Msg", "一"}, {"LenMsg", "A"}});
        }) << Seen{{"exam.result", "3题|1题|55分|||"}};
    }
    void damagedBank() {
        QFETCH(Damage, damage);
        QFETCH(Seen, differs);
        BankFixture bank;
        FillGoodBank(bank);
        damage(bank);
        if (QTest::currentTestFailed())
            return;
        bank.CloseWriter();
        const QByteArray hashBefore = FileHash(bank.Path());
        const QString fixedBefore = FixedContents(bank.Path());

        Seen seen;
        QStringList stuck;
        int status = -1;
        {
            FakeMessages messages;
            Watchdog watchdog(stuck);
            Tour tour(messages, seen);
            QTimer start;
            start.setSingleShot(true);
            connect(&start, &QTimer::timeout, &start, [&] {
                tour.Run();
                QCoreApplication::quit();  // however far the tour got
            });
            start.start(0);
            status = RunApplication(*qApp, bank.Directory());
            QVERIFY2(messages.unexpected.isEmpty(), qPrintable(messages.unexpected.join('\n')));
        }

        QCOMPARE(stuck, QStringList());
        QCOMPARE(status, 0);
        seen["marks"] = Rows(bank.Path(), "select TitleID, ErrorNum, ErrorTitle from BankTestlib order by rowid");
        seen["VerInfo"] = Rows(bank.Path(), "select Name, Ver from VerInfo order by rowid");
        if (FileHash(bank.Path()) == hashBefore)
            seen["bank"] = "unchanged";
        else if (FixedContents(bank.Path()) == fixedBefore)
            seen["bank"] = "marks and positions only";
        else
            seen["bank"] = "changed beyond marks and positions";

        Seen expected = WorkingTour();
        expected.insert(differs);
        QStringList keys = expected.keys() + seen.keys();
        keys.removeDuplicates();
        keys.sort();
        QStringList differences;
        for (const QString& key : keys) {
            if (seen.value(key) != expected.value(key))
                differences << key + ": seen \"" + seen.value(key) + "\", expected \"" + expected.value(key) + '"';
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
    }

    // A document's name comes from the bank: aimed at the bank, the program
    // or its web module, with folders or without, it only ever names a file
    // in the private media folder, and nothing beside the program or the
    // bank is written.
    void documentNamesStayInMediaFolder_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QTest::newRow("the bank") << "QuestionDB.dll" << "QuestionDB.dll";
        QTest::newRow("the program") << program << program;
        QTest::newRow("the web module") << "libqexam_web.so" << "libqexam_web.so";
        QTest::newRow("up and out") << "../../QuestionDB.dll" << "QuestionDB.dll";
        QTest::newRow("a Windows path") << "C:\\Program Files\\考试\\libqexam_web.so" << "libqexam_web.so";
        QTest::newRow("absolute, at the bank") << "BANK/QuestionDB.dll" << "QuestionDB.dll";
        QTest::newRow("absolute, beside the program") << "PROGRAM/" + program << program;
    }
    void documentNamesStayInMediaFolder() {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        BankFixture bank;
        FillGoodBank(bank);
        const QString programFolder = QCoreApplication::applicationDirPath();
        stored.replace("BANK", bank.Directory()).replace("PROGRAM", programFolder);
        const QByteArray page = "<html><body>x</body></html>";
        bank.Exec("delete from ImageInfo");
        bank.Insert("ImageInfo", {{"ExamFZ", stored}, {"FZFile", page}});
        bank.CloseWriter();
        const QByteArray bankBefore = FileHash(bank.Path());
        const QByteArray besideProgram = Contents(QDir(programFolder).filePath(plain));
        const QByteArray besideBank = Contents(QDir(bank.Directory()).filePath(plain));

        FakeMessages messages;
        QUrl shown;
        const int status = RunProgram(bank, [&](TForm1* main) {
            WhenModal<TForm11> document([&](TForm11* form) {
                // What the view was told to open; with such names it may well
                // offer a download rather than show a page, which it refuses.
                if (QWidget* view = form->View())
                    shown = view->property("url").toUrl();
                form->close();
            });
            main->相关法规->click();
        });

        QCOMPARE(status, 0);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.Log().join('\n')));
        QCOMPARE(FileHash(bank.Path()), bankBefore);
        QCOMPARE(Contents(QDir(programFolder).filePath(plain)), besideProgram);
        QCOMPARE(Contents(QDir(bank.Directory()).filePath(plain)), besideBank);
        const QString written = shown.toLocalFile();
        QCOMPARE(QFileInfo(written).fileName(), plain);
        QCOMPARE(QFileInfo(written).absolutePath(), QFileInfo(MediaFolder::Path()).absoluteFilePath());
    }

    // A movie of 1.5 MB that inflates to 1.5 GiB: refused before anything
    // inflates it, its area left empty, the rest of the question shown, and
    // the process's peak memory barely moves.
    void movieBombIsRefused() {
        constexpr quint64 kInflated = 1536ull << 20;
        const QByteArray bomb = TestMedia::MovieBomb(kInflated);
        const std::optional<SwfInfo> header = SwfInfo::Read(bomb);
        QVERIFY(header && header->TooLarge());
        QCOMPARE(header->declaredSize, quint32(kInflated));
        BankFixture bank;
        FillGoodBank(bank);
        ReplaceBlob(bank, "Q2", bomb);

        FakeMessages messages;
        QString title, options;
        bool movieShown = true;
        long peakBefore = 0, peakAfter = 0;
        const int status = RunProgram(bank, [&](TForm1* main) {
            WhenModal<TForm3> list([&](TForm3* form) {
                QPushButton* first = form->BankArea()->findChild<QPushButton*>(form->FBankNames.value(0));
                if (first) {
                    WhenModal<TForm2> practice([&](TForm2* window) {
                        QuestionView& view = *window->View;
                        window->下一题->click();
                        peakBefore = PeakKiB();
                        window->下一题->click();  // the movie question, last after the multiple choice
                        peakAfter = PeakKiB();
                        title = view.TitleCaption->text();
                        options = VisibleOptions(view);
                        movieShown = !view.PlaySWF->isHidden() || !view.播控版->isHidden() || !view.FMoviePath.isEmpty();
                        window->FCanClose = true;
                        window->close();
                    });
                    first->click();
                }
                if (form->isVisible())
                    form->close();
            });
            main->试题练习->click();
        });

        QCOMPARE(status, 0);
        QVERIFY(messages.unexpected.isEmpty());
        QCOMPARE(title, QString("    第3题：动画题目 <1.0分>"));
        QCOMPARE(options, QString("对|错"));
        QVERIFY(!movieShown);
        const long grewKiB = peakAfter - peakBefore;
        qInfo("movie bomb of %lld bytes (inflates to %llu): peak memory grew by %ld KiB", qlonglong(bomb.size()),
              kInflated, grewKiB);
        QVERIFY2(grewKiB < 64 * 1024, qPrintable(QString("peak grew by %1 KiB").arg(grewKiB)));
    }

    // The media folder goes with the process also when a signal ends it.
    void mediaFolderGoesOnSignals_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("SIGTERM") << int(SIGTERM) << QStringList();
        QTest::newRow("SIGINT") << int(SIGINT) << QStringList();
        QTest::newRow("SIGHUP") << int(SIGHUP) << QStringList();
        QTest::newRow("SIGTERM, web engine started after") << int(SIGTERM) << QStringList{"web"};
    }
    void mediaFolderGoesOnSignals() {
        QFETCH(int, signal);
        QFETCH(QStringList, arguments);
        QTemporaryDir temp;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", temp.path());
        child.setProcessEnvironment(environment);
        child.start(MEDIA_CHILD_PATH, arguments);
        QVERIFY(child.waitForStarted());
        QVERIFY2(child.waitForReadyRead(30000), child.readAllStandardError().constData());
        const QString folder = QString::fromLocal8Bit(child.readLine()).trimmed();
        QVERIFY2(folder.startsWith(temp.path() + "/qexam-media-"), qPrintable(folder));
        QVERIFY(QFileInfo(folder).isDir());

        QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);  // ended by the signal, as without the cleanup
        QCOMPARE(child.exitCode(), signal);
        QVERIFY(!QFileInfo::exists(folder));
    }

    // At start-up the folders of earlier runs of this user whose process is
    // gone are removed; nothing else is.
    void staleMediaFoldersRemoved() {
        QTemporaryDir temp;
        QProcess gone;
        gone.start("true", {});
        QVERIFY(gone.waitForFinished());
        const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
        auto make = [&](const QString& name) {
            const QString path = temp.filePath(name);
            QDir().mkpath(path);
            QFile file(QDir(path).filePath("movie.swf"));
            file.open(QIODevice::WriteOnly);
            return path;
        };
        const QString stale = make(QStringLiteral("qexam-media-%1-AbCdEf").arg(deadPid));
        const QString running = make(QStringLiteral("qexam-media-%1-AbCdEf").arg(getppid()));
        const QString unknown = make("qexam-media-AbCdEf");
        const QString linkTarget = make("elsewhere");
        const QString link = temp.filePath(QStringLiteral("qexam-media-%1-Linked").arg(deadPid));
        QVERIFY(QFile::link(linkTarget, link));
        // Another user's leftover is his to remove; root can make one to try.
        QString foreign;
        if (geteuid() == 0) {
            foreign = make(QStringLiteral("qexam-media-%1-Foreign").arg(deadPid));
            QCOMPARE(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        }

        MediaFolder::RemoveStale(temp.path());

        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(QFileInfo::exists(QDir(running).filePath("movie.swf")));
        QVERIFY(QFileInfo::exists(QDir(unknown).filePath("movie.swf")));
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo::exists(QDir(linkTarget).filePath("movie.swf")));
        if (!foreign.isEmpty())
            QVERIFY(QFileInfo::exists(QDir(foreign).filePath("movie.swf")));
    }
};

QTEST_MAIN(TestHostileBanks)
#include "tst_hostilebanks.moc"
