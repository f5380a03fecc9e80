/*
 * Runs one timed mock exam in a window of its own. The constructor builds the candidate column,
 * the question view, a control strip and the answer card, and wires their callbacks to the
 * handlers here. Each show caused by the program starts a fresh exam through FormShow, which fills
 * the work area, restarts the engine and the marks, rebuilds the card and starts a one-second
 * timer; hiding stops the timer and removes the application-wide key filter. Whenever the current
 * question is left, its answer goes into the engine and back into its card cell. Handing in, by
 * button or by the clock, scores the paper, records it in the study history and runs the result
 * window, whose choice turns the exam into a review, closes it, or leaves it open; until
 * Engine.FExamOver is set, closing is refused.
 */
#include "TForm6.h"

#include "AnswerCard.h"
#include "TForm7.h"
#include "common/MessageBoxes.h"
#include "history/StudyHistory.h"
#include "store/DbError.h"
#include "store/Tdm.h"
#include "ui/Controls.h"
#include "ui/QuestionView.h"
#include "ui/Skin.h"
#include "ui/WebSurface.h"
#include "ui/WindowKeys.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Fixed width of sPanel3. The 140-pixel portrait and the labels inside it are placed by absolute
// geometry within this width.
constexpr int kCandidateWidth = 176;
// Fixed height of 操作板. The button block's two 40-pixel rows start at y=4 and y=50, so they end at
// 90, inside this height.
constexpr int kStripHeight = 96;
// Share of the work area's height that PlaceOnWorkArea gives to 显示版; the strip and the card split
// the rest. Example: a 1040-pixel-high work area gives qRound(0.68 * 1040) = 707 for 显示版 and 96
// for the strip, and the card, with stretch 1, takes what is left.
constexpr double kDisplayShare = 0.68;


// The placeholder portrait: a head and shoulders on a light ground.
QPixmap Portrait() {
    // 140 by 160 is the size of 照片's geometry in BuildCandidateColumn, so the label shows the
    // picture at its own size.
    QPixmap picture(140, 160);
    picture.fill(QColor(226, 236, 248));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 170, 198));
    painter.drawEllipse(QRectF(43, 28, 54, 62));
    // The shoulders run from y=98 to 178, past the 160-pixel bottom edge, so only their rounded
    // top is drawn.
    painter.drawRoundedRect(QRectF(18, 98, 104, 80), 40, 40);
    painter.setPen(QColor(150, 170, 198));
    painter.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel on the right and bottom, so those border lines fall
    // inside the pixmap.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

}  // namespace

// The order of construction matters. View must exist before BuildControlStrip, because
// BuildStatusRow moves View's labels into the strip and BuildButtonBlock builds against *View. The
// m_controls callbacks are set before the strip's buttons are built through m_controls.
TForm6::TForm6(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("模拟考试"));
    // A window of its own beside the main window, with only the close box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(Skin::YouYuanPx(16));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    显示版 = new QWidget(this);
    显示版->setObjectName(QStringLiteral("显示版"));
    auto* display = new QHBoxLayout(显示版);
    display->setContentsMargins(0, 0, 0, 0);
    display->setSpacing(0);
    BuildCandidateColumn();
    display->addWidget(sPanel3);
    // The view works on the engine's own list, so whatever the engine does to Engine.List is what
    // the view shows.
    View = new QuestionView(QuestionView::Mode::Exam, 显示版);
    View->SetList(&Engine.List);
    display->addWidget(View, 1);
    layout->addWidget(显示版);

    题卡表 = new AnswerCard(this);
    题卡表->setObjectName(QStringLiteral("题卡表"));
    // A press first stores the current answer and lets the engine select the pressed cell's
    // question. The matching release shows that question, or sends the selection back.
    题卡表->OnCellPressed = [this](int row, int col) { 题卡表MouseDown(row, col); };
    题卡表->OnCellReleased = [this](int row, int col) { 题卡表MouseUp(row, col); };
    // The view moves the card's selection through this callback.
    View->SelectCardCell = [this](int row, int col) { 题卡表->SelectCell(row, col); };

    m_controls.Answer = [this](int button) { 答题Click(button); };
    m_controls.Check = [this] { 提交Click(); };
    m_controls.Previous = [this] { 上一题Click(); };
    m_controls.Next = [this] { 下一题Click(); };
    m_controls.End = [this] { 交卷Click(); };
    BuildControlStrip();
    layout->addWidget(操作板);
    // The card is added after the strip with stretch 1, so it takes whatever height 显示版 and the
    // fixed strip leave.
    layout->addWidget(题卡表, 1);

    // The timer ticks once a second into 计时Timer. FormShow starts it; hideEvent, ScoreExam and a
    // hand-in by the clock stop it.
    计时 = new QTimer(this);
    计时->setObjectName(QStringLiteral("计时"));
    计时->setInterval(1000);
    connect(计时, &QTimer::timeout, this, [this] { 计时Timer(); });
    // Enter only ever goes to 提交, through the key handling below.
    Controls::NoDefaultButtons(this);
}

void TForm6::setVisible(bool visible) {
    // Before the native window exists: a movie question must not make Qt
    // re-create the window while it is on screen.
    if (visible)
        WebSurface::Prepare(this);
    // A hide goes straight to the base class, without WebSurface::Prepare.
    QDialog::setVisible(visible);
}

TForm6::~TForm6() = default;

void TForm6::SetViewer(TForm13* viewer) { View->SetViewer(viewer); }

// Everything in the column is placed by absolute geometry, with no layout, inside the fixed width.
void TForm6::BuildCandidateColumn() {
    sPanel3 = new QWidget(显示版);
    sPanel3->setObjectName(QStringLiteral("sPanel3"));
    sPanel3->setFixedWidth(kCandidateWidth);
    照片 = new QLabel(sPanel3);
    照片->setObjectName(QStringLiteral("照片"));
    照片->setGeometry(16, 16, 140, 160);
    照片->setPixmap(Portrait());
    照片->setAccessibleName(QStringLiteral("考生照片"));
    // Fixed texts: nothing fills in a candidate.
    const QFont font = Skin::YouYuanPx(14);
    Controls::Label(sPanel3, QStringLiteral("考生姓名:"), QRect(16, 190, 72, 20), font, Qt::black);
    Controls::Label(sPanel3, QStringLiteral("匿名"), QRect(88, 190, 80, 20), font, Qt::black);
    Controls::Label(sPanel3, QStringLiteral("考生性别:"), QRect(16, 214, 72, 20), font, Qt::black);
    Controls::Label(sPanel3, QStringLiteral("X"), QRect(88, 214, 80, 20), font, Qt::black);
    Controls::Label(sPanel3, QStringLiteral("准考证号:"), QRect(16, 238, 150, 20), font, Qt::black);
    Controls::Label(sPanel3, QStringLiteral("XXXXXXXXXXXXXXXX"), QRect(16, 258, 156, 20), font, Qt::black);
    Controls::Label(sPanel3, QStringLiteral("身份证号:"), QRect(16, 282, 150, 20), font, Qt::black);
    Controls::Label(sPanel3, QStringLiteral("XXXXXXXXXXXXXXXX\nXX"), QRect(16, 302, 156, 40), font, Qt::black,
             Qt::AlignLeft | Qt::AlignTop);
}

// From left to right: 时间, sPanel4 with stretch 1, then the fixed-width sPanel2. Each Build call
// assigns its panel before that panel is added.
void TForm6::BuildControlStrip() {
    操作板 = new QWidget(this);
    操作板->setObjectName(QStringLiteral("操作板"));
    操作板->setFixedHeight(kStripHeight);
    auto* row = new QHBoxLayout(操作板);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    时间 = new QLabel(QStringLiteral("剩余时间:00:00:00"), 操作板);
    时间->setObjectName(QStringLiteral("时间"));
    时间->setFixedWidth(175);
    时间->setAlignment(Qt::AlignCenter);
    时间->setFont(Skin::YouYuanPx(16));
    Skin::SetTextColor(时间, QColor(255, 0, 0));
    row->addWidget(时间);
    BuildMiddleBlock();
    row->addWidget(sPanel4, 1);
    BuildButtonBlock();
    row->addWidget(sPanel2);

    // The view's own answer panel stays hidden in the exam. Its status labels now sit in sPanel5,
    // and answering goes through sPanel2's buttons.
    View->AnswerPanel->hide();
}

// Middle: status row, help text, auto-advance.
void TForm6::BuildMiddleBlock() {
    sPanel4 = new QWidget(操作板);
    sPanel4->setObjectName(QStringLiteral("sPanel4"));
    auto* middle = new QVBoxLayout(sPanel4);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    BuildStatusRow();
    middle->addWidget(sPanel5);

    // The help text has stretch 1, so it takes the height that sPanel5 (33 pixels) and IsZD (20
    // pixels) leave in the strip.
    sLabel2 = new QLabel(
        QStringLiteral("用鼠标点击某一题号，可以定位到该题。键盘操作:0-A√,1-B×，2-C，3-D,4-上一题，6下一题，5-交卷，"
                       "回车-提交。提交：当你选择了“答对自动转到下一题”这选项时多选题需要点“提交”才会自动跳转到下一题。"),
        sPanel4);
    sLabel2->setObjectName(QStringLiteral("sLabel2"));
    sLabel2->setWordWrap(true);
    sLabel2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sLabel2->setFont(Skin::YouYuanPx(13));
    sLabel2->setContentsMargins(4, 0, 4, 0);
    Skin::SetTextColor(sLabel2, QColor(128, 0, 0));
    middle->addWidget(sLabel2, 1);
    // 答题Click and 提交Click read whether IsZD is checked before they advance on their own.
    IsZD = new QCheckBox(QStringLiteral("答完后自动转到下一题"), sPanel4);
    IsZD->setObjectName(QStringLiteral("IsZD"));
    IsZD->setFixedHeight(20);
    IsZD->setFont(Skin::YouYuanPx(14));
    middle->addWidget(IsZD);
}

// The question type, the answer given, the right answer and the hint of a review.
void TForm6::BuildStatusRow() {
    sPanel5 = new QWidget(sPanel4);
    sPanel5->setObjectName(QStringLiteral("sPanel5"));
    sPanel5->setFixedHeight(33);
    auto* status = new QHBoxLayout(sPanel5);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(0);
    // The labels stay members of View after being reparented, so the view keeps writing them while
    // they sit in sPanel5.
    View->题型->setParent(sPanel5);
    View->题型->setFixedWidth(50);
    status->addWidget(View->题型);
    View->当前答案->setParent(sPanel5);
    View->当前答案->setFixedWidth(192);
    status->addWidget(View->当前答案);
    View->标准答案->setParent(sPanel5);
    // A minimum width of 1 lets 标准答案 shrink instead of widening the row for a long text. With
    // stretch 1, it takes whatever width the fixed labels leave.
    View->标准答案->setMinimumWidth(1);
    status->addWidget(View->标准答案, 1);
    // 提示 stays hidden during the exam. It is shown only in the review branch of 交卷Click, with the
    // text MarkWrongCells writes.
    提示 = new QLabel(sPanel5);
    提示->setObjectName(QStringLiteral("提示"));
    提示->setFixedWidth(119);
    提示->setAlignment(Qt::AlignCenter);
    提示->setFont(Skin::HeiTiPx(16));
    Skin::SetTextColor(提示, QColor(255, 0, 0));
    status->addWidget(提示);
    // The labels keep their places while 标准答案 and 提示 are hidden.
    for (QWidget* label : {static_cast<QWidget*>(View->标准答案), static_cast<QWidget*>(提示)}) {
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }
}

// Right: answer and navigation buttons.
void TForm6::BuildButtonBlock() {
    sPanel2 = new QWidget(操作板);
    sPanel2->setObjectName(QStringLiteral("sPanel2"));
    sPanel2->setFixedWidth(319);
    // The four 45x40 rects place the answer buttons in a 2x2 grid at the left of the 319-pixel
    // block. The 100x40 rects sit in two rows at x=106 and x=211, so their right edge at 311 stays
    // inside the block. Of what Build returns, only the previous, next and end buttons are kept.
    const AnswerControls::Buttons buttons = m_controls.Build(
        sPanel2, *View,
        {{QRect(7, 4, 45, 40), QRect(57, 4, 45, 40), QRect(7, 50, 45, 40), QRect(57, 50, 45, 40)},
         QRect(106, 4, 100, 40), QRect(211, 4, 100, 40), QRect(106, 50, 100, 40), QRect(211, 50, 100, 40),
         "交卷", 22},
        this);
    上一题 = buttons.previous;
    下一题 = buttons.next;
    交卷 = buttons.end;
}

QRect TForm6::WorkArea() const {
    // The screen the window is on, else the primary screen, else a fixed 1024x768 rectangle when
    // neither exists.
    const QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
    return target ? target->availableGeometry() : QRect(0, 0, 1024, 768);
}

void TForm6::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore; they must not restart a
    // running exam. Only shows the program causes reach FormShow.
    if (event->spontaneous())
        return;
    FormShow();
}

void TForm6::PlaceOnWorkArea() {
    // The whole work area, frame included; the window has no button to leave it.
    WindowPlacement::FillWorkArea(this);
    // Fixing 显示版's height makes the strip and the card share the remainder.
    显示版->setFixedHeight(qRound(kDisplayShare * WorkArea().height()));
    // Laid out now, so the card knows its size before it is filled.
    layout()->activate();
}

void TForm6::FormShow() {
    // The window is placed and laid out before BuildAnswerCard, which sizes the card from
    // WorkArea().width().
    PlaceOnWorkArea();

    题卡表->Empty();
    View->标准答案->hide();
    提示->hide();
    // The engine, the marks and the session record all restart, so nothing from an earlier showing
    // carries over.
    Engine.Start();
    m_marks.Reset();
    m_record.Start(SessionKind::Exam, QStringLiteral("模拟考试"));
    // The full time shows at once rather than what the last exam left there.
    时间->setText(ExamEngine::RemainingText(std::max(Engine.FExamSeconds, 0)));
    ShowQuestion(0);
    // The card is built after ShowQuestion(0), so the view's CurrentCardRow and CurrentCardCol,
    // read next, belong to the question on display.
    BuildAnswerCard(Engine.List.FLastIndex);
    题卡表->SelectCell(View->CurrentCardRow, View->CurrentCardCol);
    计时->start();
    // m_running keeps a second show without a hide from installing the filter twice. hideEvent
    // removes it exactly once.
    if (!m_running) {
        m_running = true;
        qApp->installEventFilter(this);
    }
}

void TForm6::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide, such as minimising, keeps the timer and the key filter running, so the
    // exam clock goes on.
    if (event->spontaneous() || !m_running)
        return;
    m_running = false;
    计时->stop();
    qApp->removeEventFilter(this);
}

void TForm6::closeEvent(QCloseEvent* event) {
    if (!Engine.FExamOver) {
        // Ignoring the event keeps the window open. The message tells the user to use 交卷 instead.
        event->ignore();
        Messages().Information(QStringLiteral("请按交卷来结束本次考试！"));
        return;
    }
    QDialog::closeEvent(event);
}

void TForm6::reject() {
    // Only an exam that is over closes.
    if (!Engine.FExamOver) {
        Messages().Information(QStringLiteral("请按交卷来结束本次考试！"));
        return;
    }
    QDialog::reject();
}

void TForm6::keyPressEvent(QKeyEvent* event) {
    // Only the keypad digits and Enter act in the exam; the dialog would take
    // Escape as the close box.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

// After the view shows the question, the answer buttons are set from what the engine holds for it.
void TForm6::ShowQuestion(int index) {
    View->ShowQuestion(index);
    SyncAnswerButtons();
}

void TForm6::SyncAnswerButtons() { View->ReadAnswerButtons(Engine); }

// The cell is rewritten only when the engine reports that it stored something.
void TForm6::StoreAnswer(int index) {
    if (Engine.StoreAnswer(index))
        RewriteCell(index);
}

void TForm6::RewriteCell(int index) {
    // An index outside the list is ignored.
    if (!Engine.List.IsValidIndex(index))
        return;
    const AAskInfo& record = Engine.List.At(index);
    // A question whose ACellCaption is empty has no cell text to write, so its cell stays as it
    // is.
    if (!record.ACellCaption.isEmpty())
        题卡表->SetCellText(record.ARow, record.ACol, ExamEngine::CellText(record));
}

// The engine computes CardRows and CardColumns from lastIndex and the work area's width, and the
// card takes that size. Then every question from 0 to the smaller of lastIndex and FLastIndex is
// written. Example: lastIndex 99 with FLastIndex 49 writes cells for questions 0 to 49.
void TForm6::BuildAnswerCard(int lastIndex) {
    Engine.BuildAnswerCard(lastIndex, WorkArea().width());
    题卡表->Resize(Engine.CardRows, Engine.CardColumns);
    for (int i = 0; i <= std::min(lastIndex, Engine.List.FLastIndex); ++i)
        RewriteCell(i);
}

void TForm6::答题Click(int button) {
    // button is 1 to 4 and Engine.Pressed is indexed from 0, so button 1 reads Pressed[0].
    View->PressAnswer(Engine, button - 1);
    const bool pressed = Engine.Pressed[size_t(button - 1)];
    // The window moves on only when three things hold: this press left the button down, the view's
    // 提交 is disabled, and IsZD is checked. A press that released a button, or left 提交 enabled,
    // stays on the question.
    if (pressed && !View->提交->isEnabled() && IsZD->isChecked())
        下一题Click();
}

void TForm6::提交Click() {
    // With IsZD unchecked, this handler does nothing.
    if (IsZD->isChecked())
        下一题Click();
}

void TForm6::上一题Click() {
    // from is taken before the move, so the question being left gets its cell rewritten even when
    // the engine cannot move. The display changes only when it did move.
    const int from = Engine.List.FCurrentIndex;
    const bool moved = Engine.MovePrevious();
    RewriteCell(from);
    if (moved)
        ShowQuestion(Engine.List.FCurrentIndex);
}

void TForm6::下一题Click() {
    // The same pattern as 上一题Click, in the other direction.
    const int from = Engine.List.FCurrentIndex;
    const bool moved = Engine.MoveNext();
    RewriteCell(from);
    if (moved)
        ShowQuestion(Engine.List.FCurrentIndex);
}

void TForm6::题卡表MouseDown(int row, int col) {
    // The answer on display is stored before the engine's selection changes. Otherwise it would be
    // stored under the newly pressed question.
    StoreAnswer(Engine.List.FCurrentIndex);
    Engine.SelectCardQuestion(row, col);
}

void TForm6::题卡表MouseUp(int row, int col) {
    // QuestionAtCell gives a negative index for a cell with no question.
    const int index = Engine.QuestionAtCell(row, col);
    if (index < 0) {
        // A cell behind the last question: the selection goes back to the question on display.
        题卡表->SelectCell(View->CurrentCardRow, View->CurrentCardCol);
        return;
    }
    // The current index is set directly, and then the question is shown.
    Engine.List.FCurrentIndex = index;
    ShowQuestion(index);
}

void TForm6::计时Timer() {
    const ExamEngine::TickResult tick = Engine.Tick();
    // Each tick writes the engine's text for the remaining time into 时间.
    时间->setText(tick.text);
    if (!tick.handIn)
        return;
    // The timer stops before the hand-in. Otherwise it would keep ticking inside the result
    // window's modal exec() and could hand in again.
    计时->stop();
    交卷Click();
}

void TForm6::交卷Click() {
    // The question on display is stored first, so its answer counts in the score.
    StoreAnswer(Engine.List.FCurrentIndex);
    ExamScore score;
    try {
        // An exam that is already over, for example after a review, is not scored again. The
        // result window reopens with the texts it kept.
        if (!Engine.FExamOver)
            score = ScoreExam();
    } catch (const DbError&) {
        // The exam cannot be graded: it ends here, without a result.
        Engine.FExamOver = true;
        close();
        return;
    }
    // Without a result window, the hand-in ends after scoring.
    if (!m_result)
        return;
    if (!score.written) {
        // Told over the result, which shows the score all the same.
        QTimer::singleShot(0, m_result, [failure = score.failure] {
            Messages().Warning(QStringLiteral("保存错题标记失败，原因：") + failure);
        });
    }
    WindowPlacement::StackOver(m_result, this);
    // exec() is modal. The rest of this method waits for the user's choice in the result window.
    switch (m_result->exec()) {
    case TForm7::Review:
        // The review rebuilds the card with the wrong cells painted. The exam is marked over so
        // the window can close, and the right answers and the legend become visible.
        MarkWrongCells();
        Engine.FExamOver = true;
        View->标准答案->show();
        提示->show();
        break;
    case TForm7::Exit:
        Engine.FExamOver = true;
        close();
        break;
    default:
        // Closed through its frame: the exam stays open, stopped, not over.
        break;
    }
}

ExamScore TForm6::ScoreExam() {
    // The score replaces the remaining time in 时间.
    const ExamScore score = m_marks.ScoreExam(*dm, Engine.List);
    时间->setText(QStringLiteral("得分:") + FormatScore(score.score));
    std::optional<ScoreBand> band;
    try {
        band = FindScoreBand(*dm, score.score);
    } catch (const DbError&) {
        // The exam ends without a result; its marks are in the bank, so it goes on record.
        RecordHistory(score, {});
        throw;
    }
    if (m_result)
        m_result->ShowScore(score, band ? &*band : nullptr);
    计时->stop();
    RecordHistory(score, band ? band->Titles : QString());
    return score;
}

// After the bank's own write; whatever befalls the record, the hand-in goes
// on as it would without it.
void TForm6::RecordHistory(const ExamScore& score, const QString& grade) {
    // Without a history, nothing is recorded and no warning appears.
    if (!m_history)
        return;
    const QString failure = m_record.RecordExam(*m_history, *dm, Engine.List, score, grade, Engine.FElapsed);
    // A warning comes only when FailureNotice gives a text for the failure. It is posted over the
    // result window when there is one, otherwise over this window.
    if (const std::optional<QString> notice = m_history->FailureNotice(failure)) {
        QObject* over = m_result ? static_cast<QObject*>(m_result) : this;
        QTimer::singleShot(0, over, [text = *notice] { Messages().Warning(text); });
    }
}

void TForm6::MarkWrongCells() {
    // The order matters. Empty clears texts and colours, the rebuild writes the texts back, and
    // only then are the wrong cells painted; painting first would be wiped out.
    题卡表->Empty();
    BuildAnswerCard(Engine.List.FLastIndex);
    for (const ExamEngine::Cell& cell : Engine.CellsToReview())
        题卡表->PaintCell(cell.row, cell.col, QColor(255, 147, 147));
    提示->setText(QStringLiteral("红色块为答错题"));
    // The selection is set last, so the cell on display shows the selection colour.
    题卡表->SelectCell(View->CurrentCardRow, View->CurrentCardCol);
}

bool TForm6::eventFilter(QObject* watched, QEvent* event) {
    // The window sees every key first and never consumes it.
    if (QKeyEvent* key = WindowKeys::FirstKeyPress(this, watched, event))
        m_controls.HandleKey(key, *View);
    // The filter sits on the whole application only while m_running. Returning false always lets
    // the event reach its target as usual.
    return false;
}
