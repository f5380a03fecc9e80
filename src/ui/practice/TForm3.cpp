#include "TForm3.h"

#include "TForm2.h"
#include "common/MessageBoxes.h"
#include "lists/PracticeChoices.h"
#include "lists/PracticeLoaders.h"
#include "store/DbError.h"
#include "store/Tdm.h"
#include "ui/Skin.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>

namespace {
constexpr int kButtonsPerRow = 6;
constexpr QSize kButtonSize(100, 40);
constexpr int kFirstTop = 27;
constexpr int kRowStep = 67;
constexpr int kFirstLeft = 42;
constexpr int kColumnStep = 122;
}  // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("练习题库列表"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(794, 452);
    setFont(Skin::YouYuanPx(16));

    列表 = new QScrollArea(this);
    列表->setObjectName(QStringLiteral("列表"));
    列表->setAccessibleName(QStringLiteral("练习题库"));
    // No frame, so a button's place in the list is its place in the window.
    列表->setFrameShape(QFrame::NoFrame);
    列表->setGeometry(rect());
    列表->setWidgetResizable(true);
    m_bankArea = new QWidget;
    m_bankArea->setObjectName(QStringLiteral("题库按钮区"));
    列表->setWidget(m_bankArea);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        BuildBankButtons();
}

void TForm3::done(int result) {
    FreeBankButtons();
    QDialog::done(result);
}

void TForm3::BuildBankButtons() {
    FBankNames.clear();
    if (!dm)
        return;
    QStringList names;
    try {
        names = PracticeBankNames(*dm);
    } catch (const DbError& e) {
        // Shown as any unexpected failure is; the list opens empty.
        Messages().Warning(e.Message());
        return;
    }
    QRect bounds;
    for (const QString& name : names) {
        const int index = int(FBankNames.size());
        auto* button = new QPushButton(name, m_bankArea);
        button->setObjectName(name);
        // A long name does not fit the button's fixed width; the tip shows it whole.
        button->setToolTip(name);
        button->setFlat(true);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        QFont font = Skin::YouYuan(12);
        font.setBold(true);
        button->setFont(font);
        Skin::UseStarterBlue(button);
        button->setGeometry(QRect(QPoint(kFirstLeft + kColumnStep * (index % kButtonsPerRow),
                                         kFirstTop + kRowStep * (index / kButtonsPerRow)),
                                  kButtonSize));
        connect(button, &QPushButton::clicked, this, [this, name] { BankButtonClick(name); });
        button->show();
        FBankNames << name;
        bounds |= button->geometry();
    }
    // The area grows with the rows, so the list scrolls when they do not fit.
    if (!bounds.isNull())
        m_bankArea->setMinimumSize(bounds.right() + 1, bounds.bottom() + 1 + kFirstTop);
}

void TForm3::FreeBankButtons() {
    // The area holds nothing but the buttons named in FBankNames; taking them
    // all needs no name lookup, which an empty bank name would confuse.
    for (QPushButton* button : m_bankArea->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        // The window closes from inside a button's click, so the button goes
        // once that click has returned; out of the list at once, it can never
        // be counted with the next showing's buttons.
        button->hide();
        button->setParent(nullptr);
        button->deleteLater();
    }
    m_bankArea->setMinimumSize(0, 0);
}

void TForm3::BankButtonClick(const QString& name) {
    if (!m_practice || !dm)
        return;
    const bool practised = m_practice->StartPractice(
        {.caption = name, .kind = SessionKind::Bank, .progressName = name, .load = [&name](QuestionList& list) {
             return LoadPracticeBank(*dm, list, QStringLiteral("练习"), name);
         }});
    if (!practised) {
        // The one message the user gets for any failed start.
        Messages().Warning(QStringLiteral("加载模拟题库失败,原因：没有找到对应题库！"));
        return;
    }
    close();
}
