#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include "media/SwfInfo.h"

#include <optional>

class QLabel;

// Plays one Flash movie from a file. The web engine behind it is created the
// first time a movie is shown, never before, so start-up stays light.
//
// A player that is not on screen (the media viewer's while it is closed)
// keeps the movie it is given and what it is told to do with it, and loads
// it once it is shown: a page off screen does not run the player, and a
// whole engine working for a hidden window would only slow the movie the
// user is waiting for.
//
// The commands are virtual so that tests of the windows that drive two
// players together can record them with a fake.
//
// Commands are asynchronous underneath; the state getters report the last
// state the player confirmed, so right after a command they may still tell
// the state before it. Commands given while the movie loads are kept and
// applied once it is ready. Frames are counted from 0.
//
// Movies in the newer script engine (version 3) cannot be sent to a frame:
// GotoFrame(0) starts them over, other frames are ignored, and CurrentFrame
// is an estimate from the time played.
class MoviePlayer : public QWidget {
    Q_OBJECT

public:
    explicit MoviePlayer(QWidget* parent = nullptr);
    ~MoviePlayer() override;

    // Loads the movie at path, paused at its first frame until Play(). The
    // movie already loaded is left as it is, playing or paused where it
    // stands. False when the file cannot be read or the movie claims more
    // than a player should take on (SwfInfo::TooLarge); the player then
    // shows nothing.
    virtual bool LoadMovie(const QString& path);
    QString Movie() const { return m_movie; }

    virtual void Play();
    virtual void Pause();               // holds the current frame
    virtual void Stop();                // holds the current frame, like Pause
    virtual void GotoFrame(int frame);  // keeps playing or paused as it was

    virtual int CurrentFrame() const;
    virtual bool IsPlaying() const;
    // True once the current movie has loaded and answers commands.
    virtual bool IsReady() const;

    // Which file a movie is: loading the same one again changes nothing.
    struct FileStamp {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        static FileStamp Of(const QString& path);
        bool operator==(const FileStamp&) const = default;
    };

    // The quiet notice shown while the movie loads.
    QLabel* LoadingNotice() const { return m_notice; }

signals:
    // The movie finished loading (ok) or could not be played.
    void movieLoaded(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StartLoad();
    void LoadEnded();

    QString m_movie;
    FileStamp m_stamp;
    class Engine;
    Engine* m_engine = nullptr;  // owned through Qt's parent chain once created
    QLabel* m_notice = nullptr;

    // Until the player is shown: the movie is not loaded yet; what it is told
    // to do meanwhile is kept and applied once it loads.
    bool m_waiting = false;
    std::optional<SwfInfo> m_waitingInfo;
    bool m_wantPlaying = false;
    std::optional<int> m_wantFrame;
};
