/*
 * Shows the exam rules stored in the bank, re-read on each show the program causes, in a read-only
 * plain-text box. The user can start the exam or go back. Starting shows the exam window given to
 * SetExamWindow, posts a raise and activation of it, and accepts the notice. Going back rejects
 * the notice.
 */
#include "TForm8.h"

#include "TForm6.h"
#include "common/MessageBoxes.h"
#include "store/DbError.h"
#include "store/Tdm.h"
#include "ui/Controls.h"
#include "ui/Skin.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>

namespace {
// Both buttons sit on the row at y=509 with size 90x40, and only x differs. At x=311 and x=431
// they stand side by side with a 30-pixel gap.
QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent, int x, const char* icon) {
    return Controls::Button(parent, QString::fromUtf8(name), QString::fromUtf8(caption), QRect(x, 509, 90, 40),
                            Skin::YouYuanPx(13, true), icon, 20);
}
}  // namespace

TForm8::TForm8(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("考试须知"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(797, 562);
    setFont(Skin::YouYuanPx(13));

    sLabel1 = new QLabel(QStringLiteral("考试须知"), this);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    sLabel1->setGeometry(0, 0, 797, 52);
    sLabel1->setAlignment(Qt::AlignCenter);
    sLabel1->setFont(Skin::YouYuanPx(24, true));
    Skin::SetTextColor(sLabel1, QColor(255, 0, 255));

    考试须知 = new QTextEdit(this);
    考试须知->setObjectName(QStringLiteral("考试须知"));
    考试须知->setAccessibleName(QStringLiteral("考试须知内容"));
    考试须知->setGeometry(32, 58, 737, 436);
    考试须知->setReadOnly(true);
    // Rich text is refused, so pasted or stored markup never shows as formatting.
    考试须知->setAcceptRichText(false);
    考试须知->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    考试须知->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    考试须知->setFont(Skin::YouYuanPx(16, true));
    QPalette palette = 考试须知->palette();
    palette.setColor(QPalette::Base, QColor(234, 242, 251));
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    考试须知->setPalette(palette);

    sBitBtn1 = MakeButton("sBitBtn1", "开始考试", this, 311, "emblem-default.png");
    sBitBtn2 = MakeButton("sBitBtn2", "返回", this, 431, "go-previous.png");
    connect(sBitBtn1, &QPushButton::clicked, this, [this] { sBitBtn1Click(); });
    connect(sBitBtn2, &QPushButton::clicked, this, [this] { sBitBtn2Click(); });
}

void TForm8::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore, neither re-centres nor re-reads the rules.
    if (event->spontaneous())
        return;
    if (const QScreen* target = screen())
        move(target->availableGeometry().center() - rect().center());
    FormShow();
}

void TForm8::FormShow() {
    try {
        // The ExamMemo text is read from the query's current row after it opens. Any DbError from
        // opening or reading ends up in the catch below.
        dm->OpenQuery(QStringLiteral("select ExamMemo from TitleTypeValue"));
        // The rules are shown as stored: plain text, line breaks kept.
        考试须知->setPlainText(dm->Qry.FieldByName(QStringLiteral("ExamMemo")).AsString());
    } catch (const DbError& e) {
        // Reported as any unexpected error is; the notice opens with what it held.
        Messages().Warning(e.Message());
    }
    // The view starts at the top of the text, even after a failed read.
    考试须知->moveCursor(QTextCursor::Start);
}

void TForm8::sBitBtn1Click() {
    // Without an exam window, the button only closes the notice.
    if (m_exam) {
        m_exam->show();
        // Once the notice has gone, the exam, not the main window, has the keys.
        QTimer::singleShot(0, m_exam, [exam = m_exam] {
            exam->raise();
            exam->activateWindow();
        });
    }
    accept();
}

void TForm8::sBitBtn2Click() { reject(); }
