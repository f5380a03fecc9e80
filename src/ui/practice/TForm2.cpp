/*
 * Runs one modal practice over the questions that a starter's load callback puts into Engine.List.
 * StartPractice prepares the engine as a review or a resumable practice, then calls exec. The
 * showing runs FormShow, which resets the marks, the record and the counters, shows the start
 * question and installs an application-wide event filter so keys reach HandleKey. The hiding
 * removes that filter and clears the engine flags. Answer and navigation clicks come in through
 * m_controls callbacks and go to the engine, and View displays the question and the verdict. 结束
 * stores the answer on display, writes the marks, records history and runs TForm10. Only FCanClose
 * lets the window close.
 */
#include "TForm2.h"

#include "TForm10.h"
#include "common/MessageBoxes.h"
#include "history/StudyHistory.h"
#include "practice/Progress.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The bar's widgets use fixed geometries that end at y 189 (IsDD at 167 plus 22), so they fit
// inside this height.
constexpr int kBottomBarHeight = 200;
}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(Skin::YouYuanPx(13));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // View reads the list through this pointer, so it shows whatever the load callback later fills
    // in.
    View = new QuestionView(QuestionView::Mode::Practice, this);
    View->SetList(&Engine.List);
    layout->addWidget(View, 1);
    // The button number arrives 1-based and 答题Click turns it into a 0-based index for PressAnswer.
    m_controls.Answer = [this](int button) { 答题Click(button); };
    m_controls.Check = [this] { 提交Click(); };
    m_controls.Previous = [this] { 上一题Click(); };
    m_controls.Next = [this] { 下一题Click(); };
    m_controls.End = [this] { 结束Click(); };
    BuildBottomBar();
    // Enter answers nothing by itself: it only ever checks through 提交.
    Controls::NoDefaultButtons(this);
}

// A DbError from LoadProgress or from the load callback ends the start here, and the window is
// never shown.
bool TForm2::StartPractice(const PracticeRequest& request) {
    try {
        if (!PreparePractice(request))
            return false;
    } catch (const DbError&) {
        return false;  // the starter names the failure
    }
    // These are set before exec because FormShow, run by that showing, reads m_kind and
    // m_recordName.
    setWindowTitle(request.caption);
    m_kind = request.kind;
    // A bank practice from TForm3 passes no record name, so it is recorded under the bank name. A
    // category practice from TForm4 is recorded under the category plus the query label.
    m_recordName = request.recordName.isEmpty() ? request.progressName : request.recordName;
    exec();
    return true;
}

bool TForm2::PreparePractice(const PracticeRequest& request) {
    // A review reads no saved position and asks nothing.
    if (request.kind == SessionKind::Review) {
        if (!request.load(Engine.List))
            return false;
        Engine.StartReview();
        return true;
    }
    // The question comes before the load; the answer only picks where the
    // practice starts.
    const int saved = LoadProgress(*dm, request.progressName);
    // The short-circuit asks the question only when LoadProgress found a position (0 or more).
    const bool resume = saved >= 0 && Messages().Question(QStringLiteral("是否要加载到上次练习进度？"));
    if (!request.load(Engine.List))
        return false;
    // The saved index goes in even when the user declined, and the engine decides the start from
    // both values.
    Engine.StartResumable(request.progressName, saved, resume);
    return true;
}

TForm2::~TForm2() = default;

void TForm2::SetViewer(TForm13* viewer) { View->SetViewer(viewer); }

// View was added with stretch 1, so it takes all spare height while the bar keeps its 200 pixels.
void TForm2::BuildBottomBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("BottomBar"));
    bar->setFixedHeight(kBottomBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    layout()->addWidget(bar);
    row->addWidget(BuildCounters(bar));
    // Counters (200), navigation (409) and result (210) have fixed widths, so the help text alone
    // absorbs spare width.
    row->addWidget(BuildHelp(bar), 1);
    row->addWidget(BuildNavigation(bar));
    row->addWidget(BuildResult(bar));
    // The view's own answer panel stays hidden, because the answer and navigation buttons are
    // built into the bar.
    View->AnswerPanel->hide();
}

QWidget* TForm2::BuildCounters(QWidget* bar) {
    auto* counters = new QWidget(bar);
    counters->setObjectName(QStringLiteral("CountersBlock"));
    counters->setFixedWidth(200);
    const QStringList captions{QStringLiteral("题    型:"), QStringLiteral("总 题 数:"), QStringLiteral("已答题数:"),
                               QStringLiteral("未答题数:"), QStringLiteral("答对题数:"), QStringLiteral("答错题数:")};
    // These are row tops: row 0 holds the question type and rows 1 to 5 hold the five counters,
    // hence ys[i + 1] below.
    const std::array<int, 6> ys{9, 38, 67, 99, 130, 163};
    for (int i = 0; i < 6; ++i)
        Controls::Label(counters, captions[i], QRect(8, ys[i], 90, 16), Skin::YouYuanPx(14), Qt::black);
    Controls::Place(View->题型, counters, QRect(100, ys[0], 72, 16));
    const QFont valueFont = Skin::YouYuanPx(16, true);
    const std::array<QColor, 5> colours{QColor(128, 0, 0), QColor(0, 0, 255), QColor(0, 128, 128),
                                        QColor(0, 128, 0), QColor(255, 0, 0)};
    // Pointers to the member pointers let the loop assign each member, so values, colours and
    // names must stay in the same order.
    const std::array<QLabel**, 5> values{&总题数, &已答题数, &未答题数, &答对题数, &答错题数};
    const std::array<const char*, 5> names{"总题数", "已答题数", "未答题数", "答对题数", "答错题数"};
    for (int i = 0; i < 5; ++i) {
        *values[i] = Controls::Label(counters, QStringLiteral("0"), QRect(100, ys[i + 1], 72, 16), valueFont,
                                     colours[i], Qt::AlignCenter);
        (*values[i])->setObjectName(QString::fromUtf8(names[i]));
    }
    return counters;
}

QWidget* TForm2::BuildHelp(QWidget* bar) {
    HelpText = new QLabel(
        QStringLiteral("键盘操作：\n    0-A√,1-B×，2-C，3-D,4-上一题，6下一题，5-结束，回车-提交，F3即直接输入题号。"
                       "提交：当你选择了“答对自动转到下一题”这选项时多选题需要点“提交”才会自动跳转到下一题。"
                       "按F3后输入题号，如100回车后即可以自动跳到第100题）。"),
        bar);
    HelpText->setObjectName(QStringLiteral("HelpText"));
    HelpText->setWordWrap(true);
    HelpText->setFont(Skin::YouYuanPx(14));
    HelpText->setContentsMargins(8, 8, 8, 8);
    HelpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Skin::SetTextColor(HelpText, QColor(128, 128, 0));
    return HelpText;
}

QWidget* TForm2::BuildNavigation(QWidget* bar) {
    auto* navigation = new QWidget(bar);
    navigation->setObjectName(QStringLiteral("NavigationBlock"));
    navigation->setFixedWidth(409);
    BuildNumberJump(navigation);
    // The answer display is right-aligned: x = 409 - 239 - 6 = 164, which leaves 6 pixels at the
    // block's right edge.
    Controls::Place(View->当前答案, navigation, QRect(409 - 239 - 6, 8, 239, 33));
    const AnswerControls::Buttons buttons = m_controls.Build(
        navigation, *View,
        {{QRect(14, 52, 48, 48), QRect(66, 52, 48, 48), QRect(14, 106, 48, 48), QRect(66, 106, 48, 48)},
         QRect(123, 52, 100, 48), QRect(231, 52, 100, 48), QRect(123, 106, 100, 48), QRect(231, 106, 100, 48),
         "结束", 24},
        this);
    上一题 = buttons.previous;
    下一题 = buttons.next;
    结束 = buttons.end;
    删除错题 = new QPushButton(QStringLiteral("删除\n此题\n错题\n标记"), navigation);
    删除错题->setObjectName(QStringLiteral("删除错题"));
    删除错题->setAccessibleName(QStringLiteral("删除此题错题标记"));
    删除错题->setGeometry(337, 52, 62, 102);
    删除错题->setFont(Skin::YouYuanPx(14, true));
    删除错题->setAutoDefault(false);
    Skin::SetTextColor(删除错题, QColor(128, 0, 0));
    // FormShow shows this button again only in review mode.
    删除错题->hide();
    IsDD = new QCheckBox(QStringLiteral("答对自动转到下一题"), navigation);
    IsDD->setObjectName(QStringLiteral("IsDD"));
    IsDD->setGeometry(17, 167, 220, 22);
    connect(删除错题, &QPushButton::clicked, this, [this] { 删除错题Click(); });
    return navigation;
}

// "第 n 题": the number opens a field to type another one into.
void TForm2::BuildNumberJump(QWidget* navigation) {
    const QFont numberFont = Skin::YouYuanPx(19, true);
    Controls::Label(navigation, QStringLiteral("第"), QRect(18, 13, 24, 24), numberFont, Qt::black);
    Controls::Place(View->题号, navigation, QRect(43, 13, 49, 24));
    View->题号->setToolTip(QStringLiteral("点击我可以更改题号！"));
    View->题号->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so eventFilter watches for a mouse release on 题号 to open the
    // number field.
    View->题号->installEventFilter(this);
    Controls::Label(navigation, QStringLiteral("题"), QRect(94, 13, 24, 24), numberFont, Qt::black);
    更改题号 = new QLineEdit(navigation);
    更改题号->setObjectName(QStringLiteral("更改题号"));
    // The field has the same geometry as the 题号 label, so when shown it covers the number it
    // edits.
    更改题号->setGeometry(43, 13, 49, 24);
    // Only digits pass, and empty text is allowed, so 更改题号Enter sees digits or nothing.
    更改题号->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), 更改题号));
    更改题号->setFont(numberFont);
    更改题号->setToolTip(QStringLiteral("更改题号后按回车键跳到对应题号显示对应题号信息！"));
    更改题号->setAccessibleName(QStringLiteral("题号"));
    QPalette fieldPalette = 更改题号->palette();
    fieldPalette.setColor(QPalette::Base, QColor(234, 242, 251));
    fieldPalette.setColor(QPalette::Text, QColor(255, 0, 0));
    更改题号->setPalette(fieldPalette);
    // The filter hides the field on focus-out and takes its Enter as the jump.
    更改题号->installEventFilter(this);
    更改题号->hide();
}

QWidget* TForm2::BuildResult(QWidget* bar) {
    auto* result = new QWidget(bar);
    result->setObjectName(QStringLiteral("ResultBlock"));
    result->setFixedWidth(210);
    Controls::Place(View->答题结果, result, QRect(0, 0, 210, 97));
    View->答题结果->setWordWrap(true);
    Controls::Place(View->标准答案, result, QRect(0, 100, 210, 40));
    Controls::Place(View->IsBZ, result, QRect(46, 167, 160, 22));
    return result;
}

void TForm2::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // Both before the native window exists or is mapped.
        WebSurface::Prepare(this);
        WindowPlacement::StackOver(this, WindowPlacement::CurrentOpener());
    }
    QDialog::setVisible(visible);
}

// Spontaneous shows come from the window system, for example a restore. Only the show that exec
// causes starts the practice, so a restore does not reset it.
void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
}

void TForm2::FormShow() {
    WindowPlacement::FillWorkArea(this);
    // Each practice must end through 结束 again before the window may close.
    FCanClose = false;
    m_practising = true;
    m_marks.Reset();
    m_record.Start(m_kind, m_recordName);
    // FLastIndex is the last 0-based index, so 99 gives 100 questions, all of them unanswered at
    // the start.
    const int total = Engine.List.FLastIndex + 1;
    总题数->setText(QString::number(total));
    已答题数->setText(QStringLiteral("0"));
    未答题数->setText(QString::number(total));
    答对题数->setText(QStringLiteral("0"));
    答错题数->setText(QStringLiteral("0"));
    删除错题->setVisible(Engine.FReviewMode);
    更改题号->hide();
    // StartIndex chooses between the first question and the saved one, depending on what
    // PreparePractice told the engine.
    Engine.List.FCurrentIndex = Engine.StartIndex();
    ShowQuestion(Engine.List.FCurrentIndex);
    // The filter is installed on the application, so a key typed in any widget reaches eventFilter
    // first. It is installed only after the first question is shown.
    qApp->installEventFilter(this);
}

void TForm2::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // m_practising makes the cleanup run once per FormShow, so the filter is removed exactly once.
    if (event->spontaneous() || !m_practising)
        return;
    m_practising = false;
    qApp->removeEventFilter(this);
    // These are cleared so the next StartPractice begins from a review-free, non-resuming engine
    // at index 0.
    Engine.FReviewMode = false;
    Engine.FResume = false;
    Engine.List.FCurrentIndex = 0;
}

void TForm2::closeEvent(QCloseEvent* event) {
    if (!FCanClose) {
        event->ignore();
        Messages().Information(QStringLiteral("请按“结束”来结束本次练习！"));
        return;
    }
    QDialog::closeEvent(event);
}

void TForm2::reject() {
    // Only an ended practice closes.
    if (!FCanClose) {
        Messages().Information(QStringLiteral("请按“结束”来结束本次练习！"));
        return;
    }
    QDialog::reject();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // Escape does nothing in a practice: the dialog would take it as the close box.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TForm2::ShowQuestion(int index) {
    View->ShowQuestion(index);
    SyncAnswerButtons();
}

void TForm2::SyncAnswerButtons() { View->ReadAnswerButtons(Engine); }

// If 提交 is still enabled after the press, the answer waits for 提交. Otherwise it is checked at
// once.
void TForm2::答题Click(int button) {
    更改题号->hide();
    View->PressAnswer(Engine, button - 1);
    if (View->提交->isEnabled())
        return;
    CheckAndMaybeAdvance();
}

void TForm2::提交Click() {
    更改题号->hide();
    CheckAndMaybeAdvance();
}

// The right answer is shown for the question just checked. With IsDD set and a right answer, the
// move happens first, so the verdict is shown after the next question appears.
void TForm2::CheckAndMaybeAdvance() {
    const bool right = Engine.CheckCurrentAnswer();
    View->ShowRightAnswer(Engine.List.FCurrentQuestion);
    if (right && IsDD->isChecked())
        下一题Click();
    View->ShowVerdict(right);
}

// The buttons are read into the engine before moving, so the leaving question keeps its answer.
// The counters are refreshed even when MovePrevious fails at the first question.
void TForm2::上一题Click() {
    更改题号->hide();
    SyncAnswerButtons();
    if (Engine.MovePrevious())
        ShowQuestion(Engine.List.FCurrentIndex);
    UpdateCounters();
}

// The same steps as 上一题Click; at the last question MoveNext fails and only the counters refresh.
void TForm2::下一题Click() {
    更改题号->hide();
    SyncAnswerButtons();
    if (Engine.MoveNext())
        ShowQuestion(Engine.List.FCurrentIndex);
    UpdateCounters();
}

// 总题数 is left alone here; it is set once in FormShow.
void TForm2::UpdateCounters() {
    const PracticeEngine::Counters counters = Engine.UpdateCounters();
    已答题数->setText(QString::number(counters.answered));
    未答题数->setText(QString::number(counters.unanswered));
    答对题数->setText(QString::number(counters.correct));
    答错题数->setText(QString::number(counters.wrong));
}

// The field opens on the current number, all selected, so typing replaces it.
void TForm2::题号Click() {
    更改题号->setText(View->题号->text());
    更改题号->show();
    更改题号->setFocus();
    更改题号->selectAll();
}

void TForm2::更改题号Enter() {
    // An empty field or a number outside the list keeps the question on
    // display; the position never leaves the list.
    if (const int index = Engine.IndexOfNumber(更改题号->text()); index >= 0) {
        // The answer is stored before the index changes, so it is stored against the question
        // being left.
        StoreWorkingAnswer();
        Engine.List.FCurrentIndex = index;
        ShowQuestion(index);
    }
    更改题号->hide();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // Losing focus hides the field and drops the typed number without a jump; returning false lets
    // the field still handle the event.
    if (watched == 更改题号 && event->type() == QEvent::FocusOut) {
        更改题号->hide();
        return false;
    }
    if (watched == View->题号 && event->type() == QEvent::MouseButtonRelease) {
        题号Click();
        return false;
    }
    // The window sees every key first and never consumes it, but for Enter
    // in the number field, whose own handling is the jump made here.
    QKeyEvent* key = WindowKeys::FirstKeyPress(this, watched, event);
    if (!key)
        return false;
    if (watched == 更改题号 && WindowKeys::IsEnter(key)) {
        // A pending answer is checked before the jump, so Enter both submits and moves.
        if (View->提交->isEnabled())
            提交Click();
        更改题号Enter();
        return true;  // the field's own Enter handling is the jump just made
    }
    HandleKey(key);
    return false;
}

void TForm2::HandleKey(QKeyEvent* key) {
    // F3 opens the number field from any widget, because every key comes through the application
    // filter.
    if (key->key() == Qt::Key_F3) {
        题号Click();
        return;
    }
    // While a number is typed, the keypad's digits are the number's.
    if (!WindowKeys::IsEnter(key) && !更改题号->isHidden())
        return;
    m_controls.HandleKey(key, *View);
}

// The answer on display counts as soon as the user leaves the question in any
// way: moving, jumping by number, or ending the practice.
void TForm2::StoreWorkingAnswer() {
    SyncAnswerButtons();
    Engine.StoreAnswer(Engine.List.FCurrentIndex);
    UpdateCounters();
}

void TForm2::结束Click() {
    更改题号->hide();
    // The answer on display counts before anything else happens, whether or not a result window
    // exists.
    StoreWorkingAnswer();
    // Without a result window the window closes at once, with no marks written and no history
    // recorded.
    if (!m_result) {
        FCanClose = true;
        close();
        return;
    }
    const PracticeMarks::Summary summary = FinishPractice();
    if (!summary.written) {
        // Told over the result, which shows what was practised all the same.
        QTimer::singleShot(0, m_result, [failure = summary.failure] {
            Messages().Warning(QStringLiteral("保存错题标记失败，原因：") + failure);
        });
    }
    // OnConfirm is set only for this showing and cleared after exec, so the callback that captures
    // this runs only from this result window.
    m_result->OnConfirm = [this](bool saveProgress) { ConfirmEnd(saveProgress); };
    WindowPlacement::StackOver(m_result, this);
    m_result->exec();
    m_result->OnConfirm = nullptr;
    // 返回 leaves FCanClose false, so the practice goes on from the same question.
    if (FCanClose)
        close();
}

PracticeMarks::Summary TForm2::FinishPractice() {
    const PracticeMarks::Summary summary = m_marks.Write(*dm, Engine.List);
    m_result->ShowSummary(summary);
    RecordHistory(summary);
    return summary;
}

// After the bank's own write; whatever befalls the record, the practice ends
// as it would without it.
void TForm2::RecordHistory(const PracticeMarks::Summary& summary) {
    if (!m_history)
        return;
    const QString failure = m_record.RecordPractice(*m_history, *dm, Engine.List, summary);
    // FailureNotice decides whether the failure gets a message; no value means nothing is shown.
    if (const std::optional<QString> notice = m_history->FailureNotice(failure))
        QTimer::singleShot(0, m_result, [text = *notice] { Messages().Warning(text); });
}

void TForm2::ConfirmEnd(bool saveProgress) {
    // A review never saves a position. A failed save is reported, but FCanClose is still set, so
    // the practice ends anyway.
    if (saveProgress && !Engine.FReviewMode) {
        try {
            SaveProgress(*dm, Engine.FProgressName, Engine.List.FCurrentIndex);
        } catch (const DbError& e) {
            Messages().Warning(QStringLiteral("保存当前进度失败，原因：") + e.Message());
        }
    }
    FCanClose = true;
}

void TForm2::删除错题Click() {
    if (!Messages().Question(QStringLiteral("是否要删除当前试题的错题标示？")))
        return;
    // A false return from Delete shows no message here.
    if (m_marks.Delete(*dm, Engine.List, Engine.List.FCurrentIndex))
        Messages().Information(QStringLiteral("删除当前题错题标示成功，重新进入错题复习后生效！"));
}
