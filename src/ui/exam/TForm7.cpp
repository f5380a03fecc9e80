/*
 * Shows the result of one hand-in in a fixed 459x395 dialog. The constructor lays out captions,
 * value labels and two buttons at absolute positions. ShowScore fills the three figures and passes
 * the band to ShowGrade, which fills or clears the grade texts and colours the grade. The two
 * buttons end exec() with Review or Exit. On each show the program causes, the dialog re-centres
 * on its screen.
 */
#include "TForm7.h"

#include "exam/ExamScoring.h"
#include "ui/Controls.h"
#include "ui/Skin.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// Creates an empty label with an object name, so it can be found by name. ShowScore and ShowGrade
// fill in its text later.
QLabel* MakeValue(const char* name, QWidget* parent, QRect geometry, const QFont& font, const QColor& color,
                  Qt::Alignment align = Qt::AlignCenter) {
    QLabel* label = Controls::Label(parent, QString(), geometry, font, color, align);
    label->setObjectName(QString::fromUtf8(name));
    return label;
}

// Both buttons use the same bold 13-pixel font and the same trailing argument.
QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent, QRect geometry, const char* icon) {
    return Controls::Button(parent, QString::fromUtf8(name), QString::fromUtf8(caption), geometry,
                            Skin::YouYuanPx(13, true), icon, 20);
}
}  // namespace

TForm7::TForm7(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("模拟考试成绩"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(459, 395);
    setFont(Skin::YouYuanPx(16));

    const QFont caption = Skin::YouYuanPx(16);
    const QFont value = Skin::YouYuanPx(16, true);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    Controls::Label(this, QStringLiteral("总题数:"), QRect(125, 16, 72, 22), caption, Qt::black, left);
    Controls::Label(this, QStringLiteral("答对数:"), QRect(125, 54, 72, 22), caption, Qt::black, left);
    Controls::Label(this, QStringLiteral("得  分:"), QRect(125, 90, 72, 22), caption, Qt::black, left);
    // The captions sit at x=125 with width 72 and end where the values begin, at x=197. All three
    // values share that 153-pixel column.
    总题数 = MakeValue("总题数", this, QRect(197, 16, 153, 22), value, QColor(128, 0, 0));
    答对数 = MakeValue("答对数", this, QRect(197, 54, 153, 22), value, QColor(0, 0, 128));
    得分 = MakeValue("得分", this, QRect(197, 90, 153, 22), value, QColor(0, 128, 0));
    // The grade title takes the full width in a 35-pixel bold font, below the figures.
    及格 = MakeValue("及格", this, QRect(0, 123, 459, 60), Skin::YouYuanPx(35, true), QColor(0, 128, 0));
    // The two texts come from the bank and can be long: they take the width
    // of the window rather than the column of the figures above, so a
    // sentence of the length the bands usually hold is read whole.
    及格说明 = MakeValue("及格说明", this, QRect(40, 196, 379, 40), Skin::YouYuanPx(13), Qt::black,
                         Qt::AlignHCenter | Qt::AlignTop);
    及格说明->setWordWrap(true);
    信息 = MakeValue("信息", this, QRect(40, 240, 379, 48), Skin::YouYuanPx(13), Qt::black,
                     Qt::AlignHCenter | Qt::AlignTop);
    信息->setWordWrap(true);

    sBitBtn1 = MakeButton("sBitBtn1", "检测答错题及未答题", this, QRect(125, 291, 225, 40), "emblem-default.png");
    sBitBtn2 = MakeButton("sBitBtn2", "退出", this, QRect(197, 345, 75, 40), "exit.png");
    connect(sBitBtn1, &QPushButton::clicked, this, [this] { sBitBtn1Click(); });
    connect(sBitBtn2, &QPushButton::clicked, this, [this] { sBitBtn2Click(); });
    Controls::NoDefaultButtons(this);
}

void TForm7::ShowScore(const ExamScore& score, const ScoreBand* band) {
    // Example: 100 questions, 85 right and 85 points read "100题", "85题" and FormatScore(85)
    // followed by "分".
    总题数->setText(QString::number(score.total) + QStringLiteral("题"));
    答对数->setText(QString::number(score.Right()) + QStringLiteral("题"));
    得分->setText(FormatScore(score.score) + QStringLiteral("分"));
    ShowGrade(band);
}

void TForm7::ShowGrade(const ScoreBand* band) {
    及格->setText(band ? band->Titles : QString());
    // The "注:" prefix appears only with a band; with none, the label is empty.
    及格说明->setText(band ? QStringLiteral("注:") + band->Msg : QString());
    信息->setText(band ? band->LenMsg : QString());
    // A fail reads in red, any other grade in green.
    Skin::SetTextColor(及格, band && IsFailGrade(band->Titles) ? QColor(255, 0, 0) : QColor(0, 128, 0));
}

void TForm7::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore, keeps the position the user left it at.
    if (event->spontaneous())
        return;
    // Centred on the screen, not on whichever window opened it.
    if (const QScreen* target = screen())
        move(target->availableGeometry().center() - rect().center());
}
