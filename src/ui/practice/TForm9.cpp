/*
 * Builds the wrong-question review dialog and starts a review from it. Three required combo boxes,
 * each with a right-aligned caption, choose the chapter, the wrong-answer count and the question
 * type. The chapter list is refilled from the store each time it drops down. "开始复习" checks the
 * required choices, passes the type and count indexes through ReviewType and ReviewCount, and
 * gives the practice window a loader for the matching questions. Every close resets the choices,
 * and every showing made by the program selects "全部题型". A start does nothing until
 * SetPracticeWindow has been called and dm is set.
 */
#include "TForm9.h"

#include "DropDownComboBox.h"
#include "TForm2.h"
#include "common/MessageBoxes.h"
#include "lists/PracticeChoices.h"
#include "lists/PracticeLoaders.h"
#include "store/DbError.h"
#include "store/Tdm.h"
#include "ui/Combos.h"
#include "ui/Skin.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {
// Each combo box starts at x 99, and its caption spans x 0 to 93 (99 - 6), which leaves a 6 px gap
// between them.
constexpr int kChoiceLeft = 99;
constexpr int kChoiceWidth = 374;
constexpr int kChoiceHeight = 24;
// Index of "全部题型", the fifth item added to 题型.
constexpr int kAllTypesItem = 4;
}  // namespace

TForm9::TForm9(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm9"));
    setWindowTitle(QStringLiteral(" 错题复习"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(503, 222);
    setFont(Skin::YouYuanPx(13));

    // Created in the order the required check visits them.
    章节 = new DropDownComboBox(this);
    // The return value is not needed because 章节 is already assigned. The tops 20, 60 and 100 stack
    // the rows 40 px apart.
    AddChoice(章节, "章节", QStringLiteral("章    节:"), 20);
    章节->OnDropDown = [this] { 章节DropDown(); };
    答错次数 = AddChoice(new QComboBox(this), "答错次数", QStringLiteral("答错次数:"), 60);
    答错次数->addItems({QStringLiteral("答错1次的"), QStringLiteral("答错2次的"), QStringLiteral("答错3次的"),
                        QStringLiteral("答错3次以上")});
    题型 = AddChoice(new QComboBox(this), "题型", QStringLiteral("题    型:"), 100);
    题型->addItems({QStringLiteral("单选题"), QStringLiteral("判断题"), QStringLiteral("多选题"),
                    QStringLiteral("图片题"), QStringLiteral("全部题型")});
    // This is the same reset that done() makes, so the first showing starts from the same state as
    // every later one.
    ResetCombos(this, QString());

    sBitBtn1 = new QPushButton(QIcon(QStringLiteral(":/icons/media-playback-start.png")),
                               QStringLiteral("开始复习"), this);
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    sBitBtn1->setGeometry(248, 152, 100, 40);
    sBitBtn2 = new QPushButton(QIcon(QStringLiteral(":/icons/go-previous.png")), QStringLiteral("返回"), this);
    sBitBtn2->setObjectName(QStringLiteral("sBitBtn2"));
    sBitBtn2->setGeometry(373, 152, 100, 40);
    // With autoDefault off, focusing a button does not make it the default, so Enter does not
    // press either one.
    for (QPushButton* button : {sBitBtn1, sBitBtn2}) {
        button->setFont(Skin::YouYuanPx(13, true));
        button->setAutoDefault(false);
        button->setIconSize(QSize(24, 24));
    }
    connect(sBitBtn1, &QPushButton::clicked, this, [this] { StartReview(); });
    // A QDialog close goes through reject() to done(), which clears the choices.
    connect(sBitBtn2, &QPushButton::clicked, this, [this] { close(); });

    // Centres the dialog on the primary screen. Without a screen it keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Places the combo box at the shared left edge, puts its caption beside it as its buddy, and marks
// it for CheckRequiredCombos. It returns the combo box so the caller can assign it in the same
// statement.
QComboBox* TForm9::AddChoice(QComboBox* combo, const char* name, const QString& caption, int top) {
    combo->setObjectName(QString::fromUtf8(name));
    combo->setGeometry(kChoiceLeft, top, kChoiceWidth, kChoiceHeight);
    combo->setEditable(false);
    MarkRequired(combo);
    Skin::UseStarterBlue(combo);
    auto* label = new QLabel(caption, this);
    label->setObjectName(QString::fromUtf8(name) + QStringLiteral("Label"));
    label->setGeometry(0, top, kChoiceLeft - 6, kChoiceHeight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(combo);
    Skin::UseStarterBlue(label);
    // The caption is spaced out for the eye; a screen reader gets the plain word.
    combo->setAccessibleName(QString(caption).remove(QLatin1Char(' ')).chopped(1));
    return combo;
}

void TForm9::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore after minimising. They
    // keep the user's type; only a show() from the program resets it to all types.
    if (!event->spontaneous())
        题型->setCurrentIndex(kAllTypesItem);
}

void TForm9::done(int result) {
    // Every way of closing passes through here, so the next showing starts with no choices made.
    ResetCombos(this, QString());
    QDialog::done(result);
}

void TForm9::章节DropDown() {
    // Cleared first so repeated drop-downs do not add the chapters again. Without dm, only the
    // all-chapters item is offered.
    章节->clear();
    if (dm) {
        try {
            章节->addItems(ReviewChapterNames(*dm));
        } catch (const DbError& e) {
            // Shown as any unexpected failure is; "全部章节" still offers a review.
            Messages().Warning(e.Message());
        }
    }
    // Appended last in every case, including after a database failure.
    章节->addItem(AllChaptersItem());
    // Filling an empty list would select its first item; the user chooses.
    章节->setCurrentIndex(-1);
}

void TForm9::StartReview() {
    // The required check runs first so it can flag missing choices. A missing practice window or
    // dm then returns without any message.
    if (!CheckRequiredCombos(this) || !m_practice || !dm)
        return;
    const QString chapter = 章节->currentText();
    const auto type = ReviewType(题型->currentIndex());
    const auto count = ReviewCount(答错次数->currentIndex());
    // The loader reads chapter, type and count by reference from this call's locals.
    const bool practised = m_practice->StartPractice(
        {.caption = QStringLiteral("错题复习"), .kind = SessionKind::Review, .recordName = chapter,
         .load = [&](QuestionList& list) {
             return LoadReviewQuestions(*dm, list, chapter, type, count);
         }});
    // StartPractice reports every kind of failure as false, so one message covers them all.
    if (!practised)
        // The one message the user gets for any failed start.
        Messages().Warning(QStringLiteral("加载错题复习题库失败,原因：没有题库！"));
}
