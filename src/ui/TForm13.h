#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class MoviePlayer;
class QLabel;
class QPixmap;
class QPushButton;

// The media viewer: a question's picture or movie in a larger window, opened
// modally by the practice window (caller 0) or the exam window (caller 1).
// In movie view its own player and the opener's player are driven together.
// Created once at start-up, hidden, and reused for the whole run.
class TForm13 : public QDialog {
    Q_OBJECT

public:
    explicit TForm13(QWidget* parent = nullptr);
    ~TForm13() override;

    // Each question view registers its player once, with the way to read its
    // current movie path, so the play bar can drive the window that opened us.
    void SetOpener(int caller, MoviePlayer* player, std::function<QString()> moviePath);
    // The viewer keeps the movie of the last movie question shown, loaded
    // while the window is closed too.
    void SetMovie(const QString& path);
    QString MoviePath() const { return FMoviePath; }

    void ShowPicture(int caller, const QPixmap& picture);  // "图片查看", modal
    void ShowMovie(int caller);                            // "视频查看", modal

    // The play bar: this window's player first, then the opener's.
    void sBitBtn1Click();  // 播放
    void sBitBtn2Click();  // 暂停
    void sBitBtn3Click();  // 重播
    void sBitBtn4Click();  // 停止

    // Puts another player in PlaySWF's place (tests record the commands with
    // a fake); the viewer owns it from then on.
    void ReplacePlayer(std::unique_ptr<MoviePlayer> player);

    QLabel* 图片 = nullptr;
    MoviePlayer* PlaySWF = nullptr;
    QWidget* 播控版 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QPushButton* sBitBtn2 = nullptr;
    QPushButton* sBitBtn3 = nullptr;
    QPushButton* sBitBtn4 = nullptr;
    QPushButton* sBitBtn5 = nullptr;

    int FCaller = 0;
    // This window's own: a stop pressed here rewinds only this window's next play.
    bool FMovieStopped = false;

    void done(int result) override;
    void setVisible(bool visible) override;

private:
    struct Opener {
        QPointer<MoviePlayer> player;  // a window that goes away is simply no longer driven
        std::function<QString()> moviePath;
    };

    QPushButton* AddPlayButton(const char* name, const QString& caption, const QString& icon, int left);
    void SetupPlayer(MoviePlayer* player);
    const Opener* CurrentOpener() const;
    void CatchUpWithOpener(bool loaded);
    void CentreOnScreen();
    void OpenModal();

    QString FMoviePath;
    std::array<Opener, 2> m_openers;
};
