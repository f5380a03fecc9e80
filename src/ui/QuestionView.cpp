/*
 * Builds and fills the question area that the practice and exam windows share: a title line, four
 * option labels, a picture or a movie with its play bar, and an answer panel whose sizes and
 * labels depend on Mode. The constructor builds every control once, most of them hidden.
 * ShowQuestion then takes a record from the QuestionList given to SetList, makes it current, and
 * runs the media, options, answer buttons and answer state in turn. Movie bytes are written to a
 * new file, and its path, FMoviePath, is shared with the optional TForm13 viewer; each play-bar
 * command goes to both players. Answer-button states travel to and from an engine through
 * AnswerButtons.
 */
#include "QuestionView.h"

#include "media/MediaFolder.h"
#include "MoviePlayer.h"
#include "Skin.h"
#include "TForm13.h"
#include "common/PubClass.h"
#include "lists/AnswerButtons.h"
#include "lists/QuestionList.h"
#include "lists/QuestionMedia.h"
#include "store/Tdm.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {

// Fixed pixel sizes: the title line's height, the media panel's width and the play bar's height.
constexpr int kTitleHeight = 145;
constexpr int kMediaWidth = 425;
constexpr int kPlayBarHeight = 41;

// A picture label that reports double-clicks.
class PictureLabel : public QLabel {
public:
    // Left empty, a double-click does nothing beyond being accepted.
    std::function<void()> OnDoubleClick;
    using QLabel::QLabel;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (OnDoubleClick)
            OnDoubleClick();
        // Accepting keeps the double-click from reaching the parent widgets.
        event->accept();
    }
};

// The colour goes through Skin::SetTextColor, so the label still turns the common grey when
// disabled.
QLabel* MakeLabel(const char* name, QWidget* parent, const QFont& font, const QColor& color, Qt::Alignment align) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setFont(font);
    label->setAlignment(align);
    Skin::SetTextColor(label, color);
    return label;
}

// More than a few thousand characters never fit the title line or an option
// label on any screen. A longer text is cut before it reaches them: a label
// lays out all of its text on every resize and paint, and a megabyte of it
// freezes the window for a second each time for nothing anyone can see.
constexpr int kMaxShownCharacters = 4000;
// A run without a place to break the line (a long address, say) may be
// broken after this many characters; a label would otherwise be as wide as
// the run, and the window with it.
constexpr int kLongestUnbrokenRun = 24;

// Adds a zero-width space wherever a run between two line-break opportunities
// is longer than kLongestUnbrokenRun, so that word wrap can break it.
QString BreakLongRuns(const QString& text) {
    // Each boundary the finder returns ends one run that starts at the previous boundary, so every
    // character lands in exactly one run; an empty text gives an empty result.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QString result;
    qsizetype start = 0;
    for (qsizetype end = breaks.toNextBoundary(); end != -1; start = end, end = breaks.toNextBoundary()) {
        qsizetype run = 0;
        for (qsizetype i = start; i < end; ++i) {
            // The count is in UTF-16 units. For a run of 30 letters with no break, a zero-width
            // space goes in before the 25th letter and the count restarts, giving 24 letters, the
            // mark, then 6 more. The mark is never put between the two halves of a surrogate pair,
            // and never before a space.
            if (run >= kLongestUnbrokenRun && !text.at(i).isLowSurrogate() && !text.at(i).isSpace()) {
                result += QChar(0x200B);
                run = 0;
            }
            result += text.at(i);
            ++run;
        }
    }
    return result;
}

// A text of at most 4000 units is only given breaks. A 5000-unit text keeps its first 4000 units,
// or 3999 if the 4000th is the first half of a pair, and an ellipsis is added after them.
QString Shown(const QString& text) {
    if (text.size() <= kMaxShownCharacters)
        return BreakLongRuns(text);
    qsizetype cut = kMaxShownCharacters;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;  // never half a character
    return BreakLongRuns(text.left(cut)) + QChar(u'…');
}

// Milliseconds since the machine started: the movie files are named by it.
qint64 TickCount() {
    // Starting the timer puts its reference reading at the present moment, so msecsSinceReference
    // gives the current count.
    QElapsedTimer timer;
    timer.start();
    return timer.msecsSinceReference();
}

}  // namespace

// The order matters: BuildQuestionArea creates this widget's vertical layout, and BuildAnswerPanel
// appends to it through layout(), which would still be null if it ran first.
QuestionView::QuestionView(Mode mode, QWidget* parent) : QWidget(parent), m_mode(mode) {
    setObjectName(QStringLiteral("QuestionView"));
    BuildQuestionArea();
    BuildAnswerPanel();
}

void QuestionView::BuildQuestionArea() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildTitleLine();
    layout->addWidget(TitleCaption);

    // The body row holds the option panel, which stretches, and the fixed-width media panel; the
    // practice adds 72 px before them on the left.
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    if (m_mode == Mode::Practice)
        body->addSpacing(72);
    BuildOptionPanel();
    body->addWidget(选项板, 1);
    BuildMediaPanel();
    body->addWidget(MediaPanel);
    layout->addLayout(body, 1);
}

void QuestionView::BuildTitleLine() {
    TitleCaption = MakeLabel("TitleCaption", this, Skin::YouYuanPx(21, true), QColor(0, 0, 128),
                             Qt::AlignLeft | Qt::AlignVCenter);
    // A long title wraps inside the line rather than being cut.
    TitleCaption->setWordWrap(true);
    // The height stays 145 however long the title is, so wrapped lines that do not fit are not
    // shown.
    TitleCaption->setFixedHeight(kTitleHeight);
    TitleCaption->setContentsMargins(8, 0, 8, 0);
}

void QuestionView::BuildOptionPanel() {
    const bool practice = m_mode == Mode::Practice;
    选项板 = new QWidget(this);
    选项板->setObjectName(QStringLiteral("选项板"));
    // Top edges of the four option labels for each mode; their x is 0 in the practice and 36 in
    // the exam. The width of 100 is only a start, since LayOutOptions sets each width on every
    // resize.
    const std::array<int, 4> tops = practice ? std::array<int, 4>{4, 84, 163, 235} : std::array<int, 4>{1, 83, 161, 240};
    for (int i = 0; i < 4; ++i) {
        QLabel* option = MakeLabel("选项", 选项板, Skin::YouYuanPx(19, true), Qt::black,
                                   Qt::AlignLeft | Qt::AlignVCenter);
        // The shared "选项" name is replaced by 选项1 to 选项4.
        option->setObjectName(QStringLiteral("选项%1").arg(i + 1));
        option->setWordWrap(true);
        option->setGeometry(practice ? 0 : 36, tops[i], 100, 80);
        // Each option stays hidden until ShowOptions gives it text.
        option->hide();
        选项[i] = option;
    }
}

void QuestionView::BuildMediaPanel() {
    MediaPanel = new QWidget(this);
    // The media panel's object name depends on the mode.
    MediaPanel->setObjectName(m_mode == Mode::Practice ? QStringLiteral("MediaPanel") : QStringLiteral("sPanel9"));
    MediaPanel->setFixedWidth(kMediaWidth);
    auto* media = new QVBoxLayout(MediaPanel);
    media->setContentsMargins(0, 0, 0, 0);
    media->setSpacing(0);
    auto* picture = new PictureLabel(MediaPanel);
    picture->OnDoubleClick = [this] { 图片DblClick(); };
    图片 = picture;
    图片->setObjectName(QStringLiteral("图片"));
    图片->setAlignment(Qt::AlignCenter);
    图片->setAccessibleName(QStringLiteral("题目图片"));
    // An explicit minimum lets the layout give the label less room than its pixmap's size.
    图片->setMinimumSize(1, 1);
    图片->hide();
    media->addWidget(图片, 1);
    PlaySWF = new MoviePlayer(MediaPanel);
    PlaySWF->setObjectName(QStringLiteral("PlaySWF"));
    PlaySWF->setAccessibleName(QStringLiteral("动画"));
    PlaySWF->hide();
    media->addWidget(PlaySWF, 1);
    media->addStretch(0);
    BuildPlayBar();
    media->addWidget(播控版);
}

void QuestionView::BuildPlayBar() {
    播控版 = new QWidget(MediaPanel);
    播控版->setObjectName(QStringLiteral("播控版"));
    播控版->setFixedHeight(kPlayBarHeight);
    播控版->hide();
    // Each entry says where the button is stored, its caption, which is also its object name, its
    // icon file under :/icons/, and the member function its click calls.
    struct PlayButton {
        QPushButton** slot;
        const char* caption;
        const char* icon;
        void (QuestionView::*handler)();
    };
    const std::array<PlayButton, 5> buttons{{
        {&播放, "播放", "media-playback-start.png", &QuestionView::播放Click},
        {&暂停, "暂停", "media-playback-pause.png", &QuestionView::暂停Click},
        {&重播, "重播", "go-first.png", &QuestionView::重播Click},
        {&停止, "停止", "media-playback-stop.png", &QuestionView::停止Click},
        {&大屏, "大屏", "zoom-fit-best.png", &QuestionView::大屏Click},
    }};
    // The buttons are 75 px wide and their left edges are 81 px apart, which leaves 6 px between
    // them.
    const std::array<int, 5> xs{13, 94, 175, 256, 337};
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(buttons[i].caption), 播控版);
        button->setObjectName(QString::fromUtf8(buttons[i].caption));
        button->setGeometry(xs[i], 3, 75, 35);
        button->setIcon(QIcon(QStringLiteral(":/icons/") + QString::fromLatin1(buttons[i].icon)));
        button->setIconSize(QSize(20, 20));
        button->setCursor(Qt::PointingHandCursor);
        // The member pointer is captured by value and called on this; using this as the context
        // ends the connection when the view is destroyed.
        connect(button, &QPushButton::clicked, this, [this, handler = buttons[i].handler] { (this->*handler)(); });
        *buttons[i].slot = button;
    }
}

void QuestionView::BuildAnswerPanel() {
    const bool practice = m_mode == Mode::Practice;
    AnswerPanel = new QWidget(this);
    AnswerPanel->setObjectName(QStringLiteral("AnswerPanel"));
    BuildAnswerButtons();
    if (practice)
        BuildPracticeLabels();
    else
        BuildExamLabels();
    // The answer panel goes below the body, at 200 px high in the practice and 96 px in the exam.
    layout()->addWidget(AnswerPanel);
    AnswerPanel->setFixedHeight(practice ? 200 : 96);
}

void QuestionView::BuildAnswerButtons() {
    const bool practice = m_mode == Mode::Practice;
    // The four buttons form a 2×2 grid whose size and places depend on the mode.
    const QSize buttonSize = practice ? QSize(48, 48) : QSize(45, 40);
    const std::array<QPoint, 4> places = practice
                                             ? std::array<QPoint, 4>{QPoint(8, 52), QPoint(60, 52), QPoint(8, 104),
                                                                     QPoint(60, 104)}
                                             : std::array<QPoint, 4>{QPoint(7, 4), QPoint(57, 4), QPoint(7, 50),
                                                                     QPoint(57, 50)};
    for (int i = 0; i < 4; ++i) {
        // The captions start as A to D; SetAnswerButtons relabels the first two for a 判断 question.
        auto* button = new QPushButton(QString(QChar(u'A' + i)), AnswerPanel);
        button->setObjectName(QStringLiteral("答题%1").arg(i + 1));
        // Being checkable, a button toggles on its own click; PressAnswer then redraws every
        // button from AnswerButtons.
        button->setCheckable(true);
        button->setFont(Skin::YouYuanPx(24, true));
        button->setGeometry(QRect(places[i], buttonSize));
        button->setCursor(Qt::PointingHandCursor);
        Skin::SetTextColor(button, ReleasedColor());
        button->hide();
        答题[i] = button;
    }
    if (!practice) {
        // Only the exam creates 答题5, and it is created hidden and given no geometry.
        答题5 = new QPushButton(QStringLiteral("E"), AnswerPanel);
        答题5->setObjectName(QStringLiteral("答题5"));
        答题5->hide();
    }
    提交 = new QPushButton(QStringLiteral("提交"), AnswerPanel);
    提交->setObjectName(QStringLiteral("提交"));
    提交->setFont(Skin::YouYuanPx(16, true));
    提交->setGeometry(practice ? QRect(123, 106, 100, 48) : QRect(106, 50, 100, 40));
    提交->setCursor(Qt::PointingHandCursor);
    // 提交 stays disabled until ShowQuestion finds a 多选 question.
    提交->setEnabled(false);
}

// Only the practice creates 题号, 答题结果 and IsBZ, so they stay null in the exam. ShowQuestion and
// SetVerdict check for this, and ShowRightAnswer reads IsBZ only after ruling out Mode::Exam.
void QuestionView::BuildPracticeLabels() {
    题型 = MakeLabel("题型", AnswerPanel, Skin::YouYuanPx(16, true), Qt::black, Qt::AlignCenter);
    题型->setGeometry(240, 4, 72, 16);
    题号 = MakeLabel("题号", AnswerPanel, Skin::YouYuanPx(19, true), QColor(255, 0, 0), Qt::AlignCenter);
    题号->setGeometry(43, 13, 49, 24);
    当前答案 = MakeLabel("当前答案", AnswerPanel, Skin::YouYuanPx(20, true), QColor(255, 0, 255),
                         Qt::AlignRight | Qt::AlignVCenter);
    当前答案->setGeometry(330, 10, 239, 33);
    答题结果 = MakeLabel("答题结果", AnswerPanel, Skin::YouYuanPx(19, true), UnansweredColor(), Qt::AlignCenter);
    答题结果->setGeometry(580, 4, 210, 97);
    标准答案 = MakeLabel("标准答案", AnswerPanel, Skin::YouYuanPx(19, true), QColor(128, 0, 128), Qt::AlignCenter);
    标准答案->setGeometry(580, 104, 210, 40);
    IsBZ = new QCheckBox(QStringLiteral("显示标准答案"), AnswerPanel);
    IsBZ->setObjectName(QStringLiteral("IsBZ"));
    IsBZ->setGeometry(626, 167, 160, 20);
}

void QuestionView::BuildExamLabels() {
    题型 = MakeLabel("题型", AnswerPanel, Skin::HeiTiPx(16), QColor(0, 0, 128), Qt::AlignCenter);
    题型->setGeometry(330, 4, 50, 33);
    当前答案 = MakeLabel("当前答案", AnswerPanel, Skin::HeiTiPx(16), QColor(255, 0, 255), Qt::AlignCenter);
    当前答案->setGeometry(380, 4, 192, 33);
    标准答案 = MakeLabel("标准答案", AnswerPanel, Skin::HeiTiPx(16), PressedColor(), Qt::AlignCenter);
    标准答案->setGeometry(572, 4, 200, 33);
    // Shown only when the paper is reviewed.
    标准答案->hide();
}

// Takes ownership of player, which must not be null, and puts it at the old player's index in the
// media column with the same names and visibility. The viewer, if one is set, is registered again
// with the new player.
void QuestionView::ReplacePlayer(std::unique_ptr<MoviePlayer> player) {
    auto* media = static_cast<QVBoxLayout*>(MediaPanel->layout());
    const int index = media->indexOf(PlaySWF);
    std::unique_ptr<MoviePlayer> old(PlaySWF);
    media->removeWidget(old.get());
    PlaySWF = player.release();
    PlaySWF->setParent(MediaPanel);
    PlaySWF->setObjectName(QStringLiteral("PlaySWF"));
    PlaySWF->setAccessibleName(QStringLiteral("动画"));
    PlaySWF->setVisible(!old->isHidden());
    media->insertWidget(index, PlaySWF, 1);
    if (m_viewer)
        m_viewer->SetOpener(CallerId(), PlaySWF, [this] { return FMoviePath; });
}

// The opener lambda reads FMoviePath each time it is called, so the viewer always gets the movie
// currently loaded here.
void QuestionView::SetViewer(TForm13* viewer) {
    m_viewer = viewer;
    if (m_viewer)
        m_viewer->SetOpener(CallerId(), PlaySWF, [this] { return FMoviePath; });
}

void QuestionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutOptions();
}

void QuestionView::LayOutOptions() {
    // Both leave a small margin at the right of the option panel.
    const int width = 选项板->width() - (m_mode == Mode::Practice ? 2 : 40);
    for (QLabel* option : 选项)
        option->resize(std::max(width, 1), option->height());
}

// Nothing changes when there is no list or the index is invalid. A record with an empty title
// still becomes FCurrentQuestion, but the previous display stays. The number in the title comes
// from the list's FCurrentIndex plus one, not from index.
void QuestionView::ShowQuestion(int index) {
    if (!m_list || !m_list->IsValidIndex(index))
        return;
    AAskInfo& record = m_list->At(index);
    m_list->FCurrentQuestion = &record;
    if (record.AskTitle.isEmpty())
        return;
    const bool practice = m_mode == Mode::Practice;
    if (!practice) {
        CurrentCardRow = record.ARow;
        CurrentCardCol = record.ACol;
    }

    // Concatenated, not formatted: a title may itself contain "%1".
    TitleCaption->setText(QStringLiteral("    第") + QString::number(m_list->FCurrentIndex + 1) +
                          (practice ? QStringLiteral("题：") : QStringLiteral("题:")) + Shown(record.AskTitle) +
                          QStringLiteral(" <") + FormatOneDecimal(record.AskValue) + QStringLiteral("分>"));
    // For FCurrentIndex 4, the practice title reads "    第5题：", then the title and " <", the value
    // and "分>"; the exam uses an ASCII colon instead.
    if (题号)
        题号->setText(QString::number(record.ID + 1));
    题型->setText(record.AskType);
    提交->setEnabled(record.AskType == QStringLiteral("多选"));

    // The order matters. ShowOptions hides every button and shows only those with options, and
    // SetAnswerButtons unchecks them and sets their captions. Only then does MarkChosenAnswer run,
    // because it matches by caption and skips hidden buttons.
    ShowMedia(record);
    ShowOptions(record);
    SetAnswerButtons(record.AskType);
    ShowAnswerState(record);
    MarkChosenAnswer(record.AskAnswer);
    if (!practice && SelectCardCell)
        SelectCardCell(record.ARow, record.ACol);
}

void QuestionView::ShowOptions(const AAskInfo& record) {
    HideOptionsAndButtons();
    // For "A|B||D", options 1, 2 and 4 are shown with buttons A, B and D, and the third place
    // stays empty.
    const QStringList options = SplitText(record.AskItem, QStringLiteral("|"));
    // Only four places exist; later entries are not shown. Empty entries keep
    // their place, so the following options keep their letters.
    for (int i = 0; i < std::min<int>(options.size(), 4); ++i) {
        if (options[i].isEmpty())
            continue;
        选项[i]->setText(Shown(options[i]));
        选项[i]->show();
        答题[i]->show();
    }
}

void QuestionView::ShowAnswerState(const AAskInfo& record) {
    const bool answered = !record.AskAnswer.isEmpty();
    ShowWorkingAnswer(record.AskAnswer);
    // The exam always fills 标准答案; the label itself stays hidden unless the window shows it.
    if (m_mode == Mode::Exam) {
        ShowRightAnswer(&record);
        return;
    }
    // A practice tells the verdict and, if asked to, the right answer of a
    // question answered before.
    ShowRightAnswer(answered ? &record : nullptr);
    if (answered)
        ShowVerdict(record.AnsweredRight());
    else
        SetVerdict(QStringLiteral("您未答题!"), UnansweredColor());
}

void QuestionView::ShowWorkingAnswer(const QString& answer) {
    if (answer.isEmpty())
        当前答案->setText(m_mode == Mode::Practice ? QStringLiteral("您未答题!") : QStringLiteral("您未答题"));
    else
        当前答案->setText(QStringLiteral("您选择的答案:") + answer);
}

void QuestionView::ShowVerdict(bool right) {
    if (right)
        SetVerdict(QStringLiteral("您答对了！"), PressedColor());
    else
        SetVerdict(QStringLiteral("您答错了！"), WrongColor());
}

void QuestionView::ShowRightAnswer(const AAskInfo* record) {
    // The practice shows the answer only for a record that is given and only while IsBZ is ticked;
    // the exam shows it for any record that is given.
    const bool shown = record && (m_mode == Mode::Exam || IsBZ->isChecked());
    if (shown)
        标准答案->setText(QStringLiteral("标准答案:") + record->RightAnswer);
    else
        标准答案->clear();
}

void QuestionView::ShowMedia(const AAskInfo& record) {
    // Clearing FMoviePath first means a question with no movie leaves 播放Click nothing to play.
    图片->clear();
    PlaySWF->hide();
    播控版->hide();
    图片->hide();
    FMoviePath.clear();

    const QuestionMedia media = ReadQuestionMedia(*dm, record);
    switch (media.kind) {
    case QuestionMedia::Kind::None:
        break;
    case QuestionMedia::Kind::Picture: {
        QImage image;
        // Picture bytes are decoded as JPG only, and bytes that fail to decode leave the picture
        // hidden.
        if (image.loadFromData(media.bytes, "JPG")) {
            图片->setPixmap(QPixmap::fromImage(image));
            图片->show();
        }
        break;
    }
    case QuestionMedia::Kind::Movie:
        LoadMovie(media.bytes, record.FileExt);
        break;
    }
}

void QuestionView::LoadMovie(const QByteArray& bytes, const QString& extension) {
    // The file is named by the tick count and uses the record's extension. An empty path means
    // nothing was written, so no movie is set up. The viewer gets the path before the local player
    // loads it.
    const QString path = MediaFolder::WriteNewFile(QString::number(TickCount()), extension, bytes);
    if (path.isEmpty())
        return;
    FMoviePath = path;
    if (m_viewer)
        m_viewer->SetMovie(path);
    // If the load fails, clearing the path makes the play commands do nothing, and the player and
    // play bar stay hidden.
    if (!PlaySWF->LoadMovie(path)) {
        FMoviePath.clear();
        return;
    }
    PlaySWF->show();
    播控版->show();
    播放Click();
}

QList<MoviePlayer*> QuestionView::BothPlayers() const {
    // The local player always comes first, followed by the viewer's player when there is one.
    QList<MoviePlayer*> players{PlaySWF};
    if (m_viewer && m_viewer->PlaySWF)
        players << m_viewer->PlaySWF;
    return players;
}

// Each play reloads the path into both players, and after a stop each player rewinds to frame 0
// before it plays.
void QuestionView::播放Click() {
    if (FMoviePath.isEmpty())
        return;
    if (m_viewer)
        m_viewer->SetMovie(FMoviePath);
    PlaySWF->LoadMovie(FMoviePath);
    for (MoviePlayer* player : BothPlayers()) {
        if (FMovieStopped)
            player->GotoFrame(0);
        player->Play();
    }
    FMovieStopped = false;
}

void QuestionView::暂停Click() {
    // A pause does not count as a stop, so the next play goes on from where the movie paused.
    FMovieStopped = false;
    for (MoviePlayer* player : BothPlayers())
        player->Pause();
}

void QuestionView::重播Click() {
    FMovieStopped = false;
    for (MoviePlayer* player : BothPlayers()) {
        player->GotoFrame(0);
        player->Play();
    }
}

void QuestionView::停止Click() {
    FMovieStopped = true;
    for (MoviePlayer* player : BothPlayers())
        player->Stop();
}

void QuestionView::大屏Click() {
    if (m_viewer)
        m_viewer->ShowMovie(CallerId());
}

void QuestionView::图片DblClick() {
    // A hidden picture, such as one that failed to decode, is not sent to the viewer.
    if (m_viewer && 图片->isVisible())
        m_viewer->ShowPicture(CallerId(), 图片->pixmap());
}

// Every button is unchecked and given the released colour. Kinds other than 单选, 多选 and 判断 keep the
// previous captions and FQuestionKind, and 判断 leaves buttons 2 and 3 with their old captions.
void QuestionView::SetAnswerButtons(const QString& askType) {
    for (QPushButton* button : 答题) {
        button->setChecked(false);
        Skin::SetTextColor(button, ReleasedColor());
    }
    if (askType == QStringLiteral("单选") || askType == QStringLiteral("多选")) {
        for (int i = 0; i < 4; ++i)
            答题[i]->setText(QString(QChar(u'A' + i)));
        FQuestionKind = askType == QStringLiteral("单选") ? 0 : 2;
    } else if (askType == QStringLiteral("判断")) {
        答题[0]->setText(QStringLiteral("对"));
        答题[1]->setText(QStringLiteral("错"));
        FQuestionKind = 1;
    }
}

void QuestionView::HideOptionsAndButtons() {
    for (QLabel* option : 选项)
        option->hide();
    for (QPushButton* button : 答题) {
        button->hide();
        Skin::SetTextColor(button, ReleasedColor());
    }
}

void QuestionView::MarkChosenAnswer(const QString& answer) {
    // Each character of the answer checks the visible button with that caption: "AC" checks A and
    // C, and "对" checks button 0 of a 判断 question. Buttons are never unchecked here.
    for (const QChar character : answer) {
        for (QPushButton* button : 答题) {
            if (button->text() == QString(character) && !button->isHidden()) {
                button->setChecked(true);
                Skin::SetTextColor(button, PressedColor());
            }
        }
    }
}

void QuestionView::ReadAnswerButtons(AnswerButtons& buttons) const {
    for (size_t i = 0; i < 答题.size(); ++i) {
        buttons.Pressed[i] = 答题[i]->isChecked();
        buttons.Captions[i] = 答题[i]->text();
    }
    buttons.FQuestionKind = FQuestionKind;
}

void QuestionView::ShowAnswerButtons(const AnswerButtons& buttons) {
    for (size_t i = 0; i < 答题.size(); ++i) {
        // Only the checked state and colour change; captions are left as they are.
        答题[i]->setChecked(buttons.Pressed[i]);
        Skin::SetTextColor(答题[i], buttons.Pressed[i] ? PressedColor() : ReleasedColor());
    }
}

QString QuestionView::PressAnswer(AnswerButtons& buttons, int button) {
    // The click has already toggled the button itself; the buttons hold what
    // is pressed, and the answer buttons are redrawn from them.
    const QString answer = buttons.ToggleAnswer(button);
    ShowAnswerButtons(buttons);
    ShowWorkingAnswer(answer);
    return answer;
}

void QuestionView::SetVerdict(const QString& text, const QColor& color) {
    // The exam has no 答题结果, so there a verdict is dropped.
    if (!答题结果)
        return;
    答题结果->setText(text);
    Skin::SetTextColor(答题结果, color);
}
