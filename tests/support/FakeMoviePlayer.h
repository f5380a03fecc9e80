#pragma once

#include "ui/MoviePlayer.h"

#include <QStringList>

// Records every command ("load:PATH", "goto:N", "play", "pause", "stop") and
// keeps the state those commands imply, without any web engine behind it.
// As the real player, loading the movie it already holds changes nothing.
class FakeMoviePlayer : public MoviePlayer {
public:
    explicit FakeMoviePlayer(QWidget* parent = nullptr) : MoviePlayer(parent) {}

    bool LoadMovie(const QString& path) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void GotoFrame(int frame) override;
    int CurrentFrame() const override { return frame; }
    bool IsPlaying() const override { return playing; }
    bool IsReady() const override { return ready; }

    QStringList log;
    QString loaded;  // the movie it holds
    int frame = 0;
    bool playing = false;
    bool ready = true;  // a real player off screen is not, until it has been shown and has loaded
};
