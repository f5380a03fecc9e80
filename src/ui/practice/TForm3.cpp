#include "TForm3.h"

#include "lists/PracticeLoaders.h"
#include "lists/PracticeStart.h"
#include "common/MessageBoxes.h"
#include "ui/practice/TForm2.h"
#include "store/DbError.h"
#include "store/Tdm.h"
#include "ui/Skin.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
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
    try {
        dm->OpenQuery(QStringLiteral(
            "select distinct ExamName,TopicTypes from BankTestlib where TopicTypes like '%练习%' ORDER BY TopicTypes"));
    } catch (const DbError& e) {
        // Shown as any unexpected failure is; the list opens empty.
        Messages().Warning(e.Message());
        return;
    }
    // A name under two kinds of bank is still one bank: it keeps the place of
    // its first kind. Names are shown and looked up as they are, so quotes,
    // spaces or a leading digit do no harm.
    QSet<QString> seen;
    QRect bounds;
    for (int r = 1; r <= dm->Qry.RecordCount(); ++r) {
        dm->Qry.SetRecNo(r);
        const QString name = dm->Qry.FieldByName(QStringLiteral("ExamName")).AsString();
        if (seen.contains(name))
            continue;
        seen.insert(name);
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
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, QColor(0, 0, 255));
        button->setPalette(palette);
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
    bool ready = false;
    try {
        ready = PrepareResumablePractice(*dm, m_practice->Engine, name, [&name](QuestionList& list) {
            return LoadPracticeBank(*dm, list, QStringLiteral("练习"), name);
        });
    } catch (const DbError&) {
        // Reported below with the one message the user gets for any failed start.
    }
    if (!ready) {
        Messages().Warning(QStringLiteral("加载模拟题库失败,原因：没有找到对应题库！"));
        return;
    }
    m_practice->setWindowTitle(name);
    m_practice->exec();
    close();
}
