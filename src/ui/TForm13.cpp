/*
 * A single dialog, reused for every opening, that shows either a picture in a stretched label or a
 * movie in its player above a play bar. ShowPicture and ShowMovie record the caller, choose which
 * parts are visible, centre the window unless it is maximised, and run it modally over the opener.
 * done hides every part again for the next opening. SetOpener fills one slot per caller with that
 * caller's player and a way to read its movie path; CurrentOpener picks the slot for FCaller, and
 * each play-bar button acts on this window's player first, then on that opener's. FMoviePath is
 * kept so that Play, Replay and a replaced player reload the same movie.
 */
#include "TForm13.h"

#include "Controls.h"
#include "MoviePlayer.h"
#include "WebSurface.h"
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// The client size the dialog starts at, before any centring.
constexpr int kClientWidth = 667;
constexpr int kClientHeight = 608;
// Buttons are placed by hand in the bar: (41 - 35) / 2 puts each button's top 3 pixels down,
// centring it vertically.
constexpr int kPlayBarHeight = 41;
constexpr QSize kPlayButtonSize(75, 35);

// The families are tried in order. A pixel size rather than a point size keeps the text the same
// height whatever the screen's DPI setting.
QFont SongTi() {
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(13);
    return font;
}
}  // namespace

// The layout has no margins or spacing. The label, the player and the bar are stacked in it, and
// each opening shows only the parts it needs.
TForm13::TForm13(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm13"));
    setWindowTitle(QStringLiteral("图片查看"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(SongTi());
    resize(kClientWidth, kClientHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    图片 = new QLabel(this);
    图片->setObjectName(QStringLiteral("图片"));
    图片->setAccessibleName(QStringLiteral("图片"));
    // Scaled contents stretch the pixmap to the label's size, so the picture's aspect ratio is not
    // kept.
    图片->setScaledContents(true);
    图片->setAlignment(Qt::AlignCenter);
    // The picture follows the window, never the other way round: a large
    // picture must not push the window beyond its size.
    图片->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    图片->hide();
    layout->addWidget(图片);

    // PlaySWF is null until SetupPlayer sets it, so this call must come before the addWidget that
    // follows.
    SetupPlayer(new MoviePlayer(this));
    layout->addWidget(PlaySWF);

    播控版 = new QWidget(this);
    播控版->setObjectName(QStringLiteral("播控版"));
    播控版->setAccessibleName(QStringLiteral("播放控制"));
    播控版->setFixedHeight(kPlayBarHeight);
    // The left edges step by 81 pixels, a 75-pixel button plus a 6-pixel gap: 13, 94, 175, 256 and
    // 337.
    sBitBtn1 = AddPlayButton("sBitBtn1", QStringLiteral("播放"), QStringLiteral("media-playback-start.png"), 13);
    sBitBtn2 = AddPlayButton("sBitBtn2", QStringLiteral("暂停"), QStringLiteral("media-playback-pause.png"), 94);
    sBitBtn3 = AddPlayButton("sBitBtn3", QStringLiteral("重播"), QStringLiteral("go-first.png"), 175);
    sBitBtn4 = AddPlayButton("sBitBtn4", QStringLiteral("停止"), QStringLiteral("media-playback-stop.png"), 256);
    // The opener's "大屏" button has no meaning here; it stays hidden.
    sBitBtn5 = AddPlayButton("sBitBtn5", QStringLiteral("大屏"), QStringLiteral("zoom-fit-best.png"), 337);
    sBitBtn5->hide();
    connect(sBitBtn1, &QPushButton::clicked, this, [this] { sBitBtn1Click(); });
    connect(sBitBtn2, &QPushButton::clicked, this, [this] { sBitBtn2Click(); });
    connect(sBitBtn3, &QPushButton::clicked, this, [this] { sBitBtn3Click(); });
    connect(sBitBtn4, &QPushButton::clicked, this, [this] { sBitBtn4Click(); });
    播控版->hide();
    layout->addWidget(播控版);

    // This uses the 667×608 size from resize above, so it must come after it.
    CentreOnScreen();
    Controls::NoDefaultButtons(this);
}

TForm13::~TForm13() = default;

// Prepare only acts before the native window exists, so every showing after the first passes
// straight through.
void TForm13::setVisible(bool visible) {
    // The player may be a web view: the window gets its OpenGL surface
    // before it first exists, not once it is on screen.
    if (visible)
        WebSurface::Prepare(this);
    QDialog::setVisible(visible);
}

// Above the window that asked, which stays above the main window.
void TForm13::OpenModal() {
    WebSurface::Prepare(this);
    // With no opener (the caller is out of range, never registered, or its player is gone) the
    // stacking is left to the window manager.
    if (const Opener* opener = CurrentOpener())
        WindowPlacement::StackOver(this, opener->player);
    // exec blocks until done ends the dialog.
    exec();
}

QPushButton* TForm13::AddPlayButton(const char* name, const QString& caption, const QString& icon, int left) {
    auto* button = new QPushButton(caption, 播控版);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(QRect(QPoint(left, (kPlayBarHeight - kPlayButtonSize.height()) / 2), kPlayButtonSize));
    button->setIcon(QIcon(QStringLiteral(":/icons/") + icon));
    button->setIconSize(QSize(20, 20));
    return button;
}

// The new parent makes the dialog the player's owner. The Ignored size policy, like the label's,
// keeps the movie's own size from resizing the window. An accessible name the player already has
// is kept.
void TForm13::SetupPlayer(MoviePlayer* player) {
    PlaySWF = player;
    PlaySWF->setParent(this);
    PlaySWF->setObjectName(QStringLiteral("PlaySWF"));
    if (PlaySWF->accessibleName().isEmpty())
        PlaySWF->setAccessibleName(QStringLiteral("视频"));
    PlaySWF->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    PlaySWF->hide();
}

// The layout index and visibility are captured before removal, so the new player takes the same
// slot in the same state. The old player is deleted when old leaves scope, after the new one is in
// place. An empty FMoviePath means no movie was ever set, so nothing is loaded.
void TForm13::ReplacePlayer(std::unique_ptr<MoviePlayer> player) {
    // The constructor installs a QVBoxLayout, so the cast matches.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    const int index = layout->indexOf(PlaySWF);
    const bool visible = PlaySWF->isVisibleTo(this);
    std::unique_ptr<MoviePlayer> old(PlaySWF);
    layout->removeWidget(old.get());
    SetupPlayer(player.release());
    layout->insertWidget(index, PlaySWF);
    PlaySWF->setVisible(visible);
    if (!FMoviePath.isEmpty())
        PlaySWF->LoadMovie(FMoviePath);
}

// Only callers 0 and 1 have slots; any other value is ignored. Registering again replaces the
// slot.
void TForm13::SetOpener(int caller, MoviePlayer* player, std::function<QString()> moviePath) {
    if (caller < 0 || caller >= int(m_openers.size()))
        return;
    m_openers[caller] = {player, std::move(moviePath)};
}

// The QPointer is null once the opener's player is destroyed, which makes that opener count as
// absent. The pointer returned points into m_openers.
const TForm13::Opener* TForm13::CurrentOpener() const {
    if (FCaller < 0 || FCaller >= int(m_openers.size()) || !m_openers[FCaller].player)
        return nullptr;
    return &m_openers[FCaller];
}

void TForm13::SetMovie(const QString& path) {
    FMoviePath = path;
    PlaySWF->LoadMovie(path);
}

// This centres the frame-less rectangle on the work area. For example, with a 1920×1040 area at
// the origin: centre (959, 519) − rect centre (333, 303) = (626, 216).
void TForm13::CentreOnScreen() {
    if (const QScreen* target = screen())
        move(target->availableGeometry().center() - rect().center());
}

void TForm13::ShowPicture(int caller, const QPixmap& picture) {
    FCaller = caller;
    // The title is set again here because ShowMovie changes it.
    setWindowTitle(QStringLiteral("图片查看"));
    图片->setPixmap(picture);
    图片->show();
    PlaySWF->hide();
    播控版->hide();
    // A maximised window keeps its place.
    if (!isMaximized())
        CentreOnScreen();
    OpenModal();
}

void TForm13::ShowMovie(int caller) {
    FCaller = caller;
    // A paused opener leaves our player where it stands.
    if (const Opener* opener = CurrentOpener(); opener && opener->player->IsPlaying()) {
        PlaySWF->GotoFrame(opener->player->CurrentFrame());
        PlaySWF->Play();
        // A player that was off screen loads its movie only now; the opener
        // plays on meanwhile, so the two would stay apart by the load time.
        if (!PlaySWF->IsReady())
            connect(PlaySWF, &MoviePlayer::movieLoaded, this, &TForm13::CatchUpWithOpener, Qt::SingleShotConnection);
    }
    setWindowTitle(QStringLiteral("视频查看"));
    图片->hide();
    PlaySWF->show();
    播控版->show();
    if (!isMaximized())
        CentreOnScreen();
    OpenModal();
}

// Everything is checked again, because during the load the opener may have paused or gone away, or
// the viewer may have closed. A loaded value of false skips the jump.
void TForm13::CatchUpWithOpener(bool loaded) {
    const Opener* opener = CurrentOpener();
    if (loaded && isVisible() && opener && opener->player->IsPlaying())
        PlaySWF->GotoFrame(opener->player->CurrentFrame());
}

// The movie is reloaded first. The player rewinds only after a stop here; after a pause it resumes
// from its current frame. An opener without a path getter is given an empty path.
void TForm13::sBitBtn1Click() {
    PlaySWF->LoadMovie(FMoviePath);
    if (FMovieStopped)
        PlaySWF->GotoFrame(0);
    PlaySWF->Play();
    if (const Opener* opener = CurrentOpener()) {
        opener->player->LoadMovie(opener->moviePath ? opener->moviePath() : QString());
        if (FMovieStopped)
            opener->player->GotoFrame(0);
        opener->player->Play();
    }
    FMovieStopped = false;
}

// Clearing the flag makes the next Play resume rather than rewind.
void TForm13::sBitBtn2Click() {
    FMovieStopped = false;
    PlaySWF->Pause();
    if (const Opener* opener = CurrentOpener())
        opener->player->Pause();
}

// Replay always rewinds both players, whatever the stop flag says.
void TForm13::sBitBtn3Click() {
    FMovieStopped = false;
    PlaySWF->LoadMovie(FMoviePath);
    PlaySWF->GotoFrame(0);
    PlaySWF->Play();
    if (const Opener* opener = CurrentOpener()) {
        opener->player->LoadMovie(opener->moviePath ? opener->moviePath() : QString());
        opener->player->GotoFrame(0);
        opener->player->Play();
    }
}

// The flag makes the next Play in this window start both players from frame 0.
void TForm13::sBitBtn4Click() {
    FMovieStopped = true;
    PlaySWF->Stop();
    if (const Opener* opener = CurrentOpener())
        opener->player->Stop();
}

void TForm13::done(int result) {
    // Every way out (close box, system menu, Esc) leaves the viewer bare for
    // the next opening. The players go on: the opener's animation keeps running.
    PlaySWF->hide();
    播控版->hide();
    // Clearing the label drops the pixmap, so it is not held between openings.
    图片->clear();
    图片->hide();
    QDialog::done(result);
}
