#include "TForm9.h"

#include "DropDownComboBox.h"
#include "lists/PracticeLoaders.h"
#include "ui/Combos.h"
#include "common/MessageBoxes.h"
#include "ui/practice/TForm2.h"
#include "store/DbError.h"
#include "store/Tdm.h"
#include "ui/Skin.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {
constexpr int kChoiceLeft = 99;
constexpr int kChoiceWidth = 374;
constexpr int kChoiceHeight = 24;
constexpr int kAllTypesItem = 4;

void SetBlue(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    widget->setPalette(palette);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->view()->setPalette(palette);
}
}  // namespace

TForm9::TForm9(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm9"));
    setWindowTitle(QStringLiteral(" 错题复习"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(503, 222);
    setFont(Skin::YouYuanPx(13));

    // Created in the order the required check visits them.
    章节 = new DropDownComboBox(this);
    AddChoice(章节, "章节", QStringLiteral("章    节:"), 20);
    章节->OnDropDown = [this] { 章节DropDown(); };
    答错次数 = AddChoice(new QComboBox(this), "答错次数", QStringLiteral("答错次数:"), 60);
    答错次数->addItems({QStringLiteral("答错1次的"), QStringLiteral("答错2次的"), QStringLiteral("答错3次的"),
                        QStringLiteral("答错3次以上")});
    题型 = AddChoice(new QComboBox(this), "题型", QStringLiteral("题    型:"), 100);
    题型->addItems({QStringLiteral("单选题"), QStringLiteral("判断题"), QStringLiteral("多选题"),
                    QStringLiteral("图片题"), QStringLiteral("全部题型")});
    ResetCombos(this, QString());

    sBitBtn1 = new QPushButton(QIcon(QStringLiteral(":/icons/media-playback-start.png")),
                               QStringLiteral("开始复习"), this);
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    sBitBtn1->setGeometry(248, 152, 100, 40);
    sBitBtn2 = new QPushButton(QIcon(QStringLiteral(":/icons/go-previous.png")), QStringLiteral("返回"), this);
    sBitBtn2->setObjectName(QStringLiteral("sBitBtn2"));
    sBitBtn2->setGeometry(373, 152, 100, 40);
    for (QPushButton* button : {sBitBtn1, sBitBtn2}) {
        button->setFont(Skin::YouYuanPx(13, true));
        button->setAutoDefault(false);
        button->setIconSize(QSize(24, 24));
    }
    connect(sBitBtn1, &QPushButton::clicked, this, [this] { StartReview(); });
    connect(sBitBtn2, &QPushButton::clicked, this, [this] { close(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QComboBox* TForm9::AddChoice(QComboBox* combo, const char* name, const QString& caption, int top) {
    combo->setObjectName(QString::fromUtf8(name));
    combo->setGeometry(kChoiceLeft, top, kChoiceWidth, kChoiceHeight);
    combo->setEditable(false);
    MarkRequired(combo);
    SetBlue(combo);
    auto* label = new QLabel(caption, this);
    label->setObjectName(QString::fromUtf8(name) + QStringLiteral("Label"));
    label->setGeometry(0, top, kChoiceLeft - 6, kChoiceHeight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(combo);
    SetBlue(label);
    // The caption is spaced out for the eye; a screen reader gets the plain word.
    combo->setAccessibleName(QString(caption).remove(QLatin1Char(' ')).chopped(1));
    return combo;
}

void TForm9::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        题型->setCurrentIndex(kAllTypesItem);
}

void TForm9::done(int result) {
    ResetCombos(this, QString());
    QDialog::done(result);
}

void TForm9::章节DropDown() {
    章节->clear();
    if (dm) {
        try {
            dm->OpenQuery(QStringLiteral("select distinct Sections,TopicTypes from BankTestlib where TopicTypes "
                                         "like '%练习%' ORDER BY TopicTypes"));
            for (int i = 0, rows = dm->Qry.RecordCount(); i < rows; ++i, dm->Qry.Next())
                章节->addItem(dm->Qry.FieldByName(QStringLiteral("Sections")).AsString());
        } catch (const DbError& e) {
            // Shown as any unexpected failure is; "全部章节" still offers a review.
            Messages().Warning(e.Message());
        }
    }
    章节->addItem(AllChaptersItem());
    // Filling an empty list would select its first item; the user chooses.
    章节->setCurrentIndex(-1);
}

void TForm9::StartReview() {
    if (!CheckRequiredCombos(this) || !m_practice || !dm)
        return;
    bool loaded = false;
    try {
        loaded = LoadReviewQuestions(*dm, m_practice->Engine.List, 章节->currentText(),
                                     ReviewType(题型->currentIndex()), ReviewCount(答错次数->currentIndex()));
    } catch (const DbError&) {
        // Reported below with the one message the user gets for any failed start.
    }
    if (!loaded) {
        Messages().Warning(QStringLiteral("加载错题复习题库失败,原因：没有题库！"));
        return;
    }
    // A review saves no position and starts at the first question: FResume is
    // left as the last practice's close left it, which is false.
    m_practice->Engine.FReviewMode = true;
    m_practice->Engine.FProgressName.clear();
    m_practice->setWindowTitle(QStringLiteral("错题复习"));
    m_practice->exec();
}
