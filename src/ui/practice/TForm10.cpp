/*
 * Builds the fixed-size end-of-practice dialog. It has two centred, word-wrapped labels for the
 * unanswered count and the score, a checkbox that is created checked and kept hidden, and two
 * buttons on one row. TForm2 fills the labels through ShowSummary before it runs the dialog. 确定
 * hands the checkbox state to OnConfirm and then accepts, while 返回 rejects. Every ending passes
 * through done, which checks the box again.
 */
#include "TForm10.h"

#include "ui/Controls.h"
#include "ui/Skin.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {
QLabel* MakeLabel(const char* name, QWidget* parent, QRect geometry, int pixelSize, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(Skin::YouYuanPx(pixelSize));
    Skin::SetTextColor(label, color);
    return label;
}

// Both buttons share the row at y 217 with a 90×40 size; only x differs, so 确定 sits at 163 and 返回
// at 280.
QPushButton* MakeButton(const char* caption, QWidget* parent, int x, const char* icon) {
    const QString text = QString::fromUtf8(caption);
    return Controls::Button(parent, text, text, QRect(x, 217, 90, 40), Skin::YouYuanPx(13, true), icon, 20);
}
}  // namespace

TForm10::TForm10(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(QStringLiteral("练习结果"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(517, 275);
    setFont(Skin::YouYuanPx(13));

    信息 = MakeLabel("信息", this, QRect(43, 8, 433, 66), 20, QColor(255, 0, 0));
    结果 = MakeLabel("结果", this, QRect(43, 87, 433, 74), 19, QColor(0, 128, 0));
    IsBC = new QCheckBox(QStringLiteral("保存练习进度"), this);
    IsBC->setObjectName(QStringLiteral("IsBC"));
    IsBC->setGeometry(163, 185, 140, 20);
    QFont bold = IsBC->font();
    bold.setBold(true);
    IsBC->setFont(bold);
    IsBC->setChecked(true);
    IsBC->hide();  // the position is always saved; the choice is never offered

    确定 = MakeButton("确定", this, 163, "emblem-default.png");
    返回 = MakeButton("返回", this, 280, "go-previous.png");
    connect(确定, &QPushButton::clicked, this, [this] { 确定Click(); });
    connect(返回, &QPushButton::clicked, this, [this] { 返回Click(); });
    Controls::NoDefaultButtons(this);
}

void TForm10::ShowSummary(const PracticeMarks::Summary& summary) {
    信息->setText(QStringLiteral("还有") + QString::number(summary.unanswered) +
                 QStringLiteral("道题未答题，是否要结束本次练习？"));
    结果->setText(QStringLiteral("本次练习，总计") + QString::number(summary.total) + QStringLiteral("道题，答对") +
                 QString::number(summary.right) + QStringLiteral("道题"));
}

// OnConfirm runs before accept, so a handler such as TForm2's ConfirmEnd has set its state before
// the caller's exec returns.
void TForm10::确定Click() {
    if (OnConfirm)
        OnConfirm(IsBC->isChecked());
    accept();
}

void TForm10::返回Click() { reject(); }

// Accept, reject and the close box all end here, so the box is checked again however the dialog
// ended, and the next showing starts checked.
void TForm10::done(int result) {
    IsBC->setChecked(true);
    QDialog::done(result);
}
