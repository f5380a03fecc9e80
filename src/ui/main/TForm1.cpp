#include "TForm1.h"

#include "common/BankBranding.h"
#include "common/MessageBoxes.h"
#include "common/PubClass.h"
#include "store/DbError.h"
#include "store/Tdm.h"
#include "ui/Skin.h"
#include "ui/TForm11.h"
#include "ui/TForm12.h"
#include "ui/exam/TForm6.h"
#include "ui/exam/TForm8.h"
#include "ui/history/TForm14.h"
#include "ui/practice/TForm3.h"
#include "ui/practice/TForm4.h"
#include "ui/practice/TForm9.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace {
constexpr int kClientWidth = 894;
constexpr int kClientHeight = 572;
constexpr int kBannerHeight = 97;
constexpr int kMenuWidth = 217;
constexpr int kStatusHeight = 19;
constexpr int kMiddleHeight = kClientHeight - kBannerHeight - kStatusHeight;

// A stored picture that does not decode leaves its place empty.
QPixmap DecodeJpeg(const QByteArray& bytes) {
    QImage image;
    if (!image.loadFromData(bytes, "JPG"))
        return {};
    return QPixmap::fromImage(image);
}

// The main window is a plain widget, which assistive technology would take
// for a filler inside something else; it is the program's frame, named by its caption.
QAccessibleInterface* MainWindowAccessible(const QString& key, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (key == QLatin1String("TForm1") && widget && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}
}  // namespace

bool OpenQuestionBank(Tdm& module) {
    try {
        module.Connect();
        return true;
    } catch (const DbError& e) {
        Messages().Warning(e.Message());
        return false;
    }
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(MainWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("考试系统"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    setFont(Skin::YouYuan(12));

    BuildPictures();
    BuildMenu();
    BuildStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The banner across the top and the background beside the menu.
void TForm1::BuildPictures() {
    sPanel1 = new QWidget(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setGeometry(0, 0, kClientWidth, kBannerHeight);
    横条 = new QLabel(sPanel1);
    横条->setObjectName(QStringLiteral("横条"));
    横条->setGeometry(0, 0, kClientWidth, kBannerHeight);
    横条->setScaledContents(true);
    横条->setAccessibleName(QStringLiteral("横幅图片"));

    左侧框 = new QWidget(this);
    左侧框->setObjectName(QStringLiteral("左侧框"));
    左侧框->setAttribute(Qt::WA_StyledBackground);
    左侧框->setGeometry(0, kBannerHeight, kMenuWidth, kMiddleHeight);
    左侧框->setAccessibleName(QStringLiteral("功能菜单"));

    背景 = new QLabel(this);
    背景->setObjectName(QStringLiteral("背景"));
    背景->setGeometry(kMenuWidth, kBannerHeight, kClientWidth - kMenuWidth, kMiddleHeight);
    背景->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    背景->setAutoFillBackground(true);
    QPalette workArea = 背景->palette();
    workArea.setColor(QPalette::Window, Skin::WorkAreaColor());
    背景->setPalette(workArea);
    背景->setAccessibleName(QStringLiteral("背景图片"));
}

void TForm1::BuildMenu() {
    试题练习 = AddMenuButton("试题练习", QStringLiteral("practice.png"), 0);
    分类练习 = AddMenuButton("分类练习", QStringLiteral("category.png"), 1);
    模拟考试 = AddMenuButton("模拟考试", QStringLiteral("exam.png"), 2);
    错题练习1 = AddMenuButton("错题练习1", QStringLiteral("review.png"), 3);
    错题练习1->setText(QStringLiteral("错题练习"));
    学习记录 = AddMenuButton("学习记录", QStringLiteral("record.png"), 4);
    相关法规 = AddMenuButton("相关法规", QStringLiteral("regulations.png"), 5);
    软件说明 = AddMenuButton("软件说明", QStringLiteral("help.png"), 6);
    退出软件 = AddMenuButton("退出软件", QStringLiteral("exit.png"), 7);
    connect(试题练习, &QPushButton::clicked, this, [this] { 试题练习Click(); });
    connect(分类练习, &QPushButton::clicked, this, [this] { 分类练习Click(); });
    connect(模拟考试, &QPushButton::clicked, this, [this] { 模拟考试Click(); });
    connect(错题练习1, &QPushButton::clicked, this, [this] { 错题练习1Click(); });
    connect(学习记录, &QPushButton::clicked, this, [this] { 学习记录Click(); });
    connect(相关法规, &QPushButton::clicked, this, [this] { 相关法规Click(); });
    connect(软件说明, &QPushButton::clicked, this, [this] { 软件说明Click(); });
    connect(退出软件, &QPushButton::clicked, this, [this] { 退出软件Click(); });
}

void TForm1::BuildStatusBar() {
    zt = new QStatusBar(this);
    zt->setObjectName(QStringLiteral("zt"));
    zt->setSizeGripEnabled(false);
    zt->setGeometry(0, kClientHeight - kStatusHeight, kClientWidth, kStatusHeight);
    zt->setFont(Skin::YouYuan(9));
    static constexpr std::array<int, 6> widths{54, 180, 80, 180, 50, 200};
    const std::array<QString, 6> captions{QStringLiteral("手机:"), QString(), QStringLiteral("电子邮箱:"),
                                          QString(), QStringLiteral("QQ:"), QString()};
    // Panels sit at fixed places, as the status bar's own layout would add margins.
    for (int i = 0, left = 0; i < 6; left += widths[i], ++i) {
        auto* panel = new QLabel(captions[i], zt);
        panel->setObjectName(QStringLiteral("ztPanel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setGeometry(left, 0, widths[i], kStatusHeight);
        ztPanels[i] = panel;
    }
}

QPushButton* TForm1::AddMenuButton(const char* name, const QString& iconFile, int row) {
    constexpr int top = 16;
    constexpr int step = 50;
    auto* button = new QPushButton(QString::fromUtf8(name), 左侧框);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(13, top + row * step, 183, 35);
    button->setIcon(QIcon(QStringLiteral(":/icons/") + iconFile));
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (!FormShow()) {
        m_startFailed = true;
        // Leaving the event loop is up to the caller; here the window just goes.
        QTimer::singleShot(0, this, [this] { hide(); });
    }
}

bool TForm1::FormShow() {
    if (!OpenQuestionBank(*dm)) {
        Messages().Warning(QStringLiteral("加载题库数据库失败！"));
        return false;
    }
    // Marks are written by question key; a bank without an index on it has
    // its keys mapped in the background, well before the first practice ends.
    dm->PrepareKeyMap(QStringLiteral("BankTestlib"), QStringLiteral("TitleID"));
    BankBranding branding;
    try {
        ReadBankBranding(*dm, branding);
    } catch (const DbError& e) {
        // A damaged settings table is reported the way any unhandled error is,
        // and the program goes on with what it could show.
        ShowBankContents(branding);
        Messages().Warning(e.Message());
        return true;
    }
    ShowBankContents(branding);
    return true;
}

void TForm1::ShowBankContents(const BankBranding& branding) {
    if (branding.title)
        setWindowTitle(*branding.title);
    if (branding.banner)
        横条->setPixmap(DecodeJpeg(*branding.banner));
    if (branding.background)
        背景->setPixmap(DecodeJpeg(*branding.background));
    if (branding.qq)
        ztPanels[5]->setText(*branding.qq);
    if (branding.phone)
        ztPanels[1]->setText(*branding.phone);
    if (branding.email)
        ztPanels[3]->setText(*branding.email);
}

// The list windows report their own failures; a modal showing cannot fail to
// start here, so there is nothing left to report.
void TForm1::试题练习Click() {
    if (!m_windows.bankList)
        return;
    m_windows.bankList->exec();
    TakeBackKeys();
}

void TForm1::分类练习Click() {
    if (!m_windows.categories)
        return;
    m_windows.categories->exec();
    TakeBackKeys();
}

void TForm1::模拟考试Click() {
    if (!m_windows.exam || !m_windows.examNotice)
        return;
    TForm6& exam = *m_windows.exam;
    // One exam at a time: a new paper would change the questions under the
    // running one, so the open exam comes to the front instead.
    if (exam.isVisible()) {
        exam.setWindowState(exam.windowState() & ~Qt::WindowMinimized);
        exam.raise();
        exam.activateWindow();
        return;
    }
    QCoreApplication::processEvents();
    bool built = false;
    try {
        FQuesNumInfo = ReadExamComposition(*dm);
        built = BuildExamPaper(*dm, FQuesNumInfo, exam.Questions());
    } catch (const DbError&) {
        // Unreadable settings or questions end the same way as an empty paper.
    }
    if (!built) {
        Messages().Warning(QStringLiteral("加载随机题库失败,原因：没有题库！"));
        return;
    }
    exam.SetExamSeconds(FQuesNumInfo.ExamTime);
    m_windows.examNotice->exec();
    if (!exam.isVisible())
        TakeBackKeys();  // a started exam has them
}

void TForm1::错题练习1Click() {
    if (!m_windows.review)
        return;
    m_windows.review->exec();
    TakeBackKeys();
}

// The record is read afresh for every showing; a record that cannot be read
// has been reported and the window stays shut.
void TForm1::学习记录Click() {
    if (!m_windows.record || !m_windows.record->Reload())
        return;
    m_windows.record->exec();
    TakeBackKeys();
}

void TForm1::相关法规Click() {
    if (!m_windows.regulations)
        return;
    m_windows.regulations->exec();
    TakeBackKeys();
}

void TForm1::软件说明Click() {
    if (!m_windows.description)
        return;
    m_windows.description->exec();
    TakeBackKeys();
}

// When a modal window and the one under it close together (a practice and
// its bank list), the window manager may leave no window with the keys: the
// main window takes them back, as the window the user returns to.
void TForm1::TakeBackKeys() {
    if (isVisible())
        activateWindow();
}

void TForm1::退出软件Click() { close(); }

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    EndProgram();
}

// Every window goes and the event loop ends, whatever runs. The exam window
// refuses its own close box during an exam, but that refusal is not for the
// end of the program, so no window is asked: an exam not handed in writes nothing.
void TForm1::EndProgram() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->hide();
    QCoreApplication::exit(0);
}

void TForm1::Timer1Timer() { TrimWorkingSet(); }
