/*
 * Changes state only as each command implies, and logs every command, even ones that change
 * nothing.
 */
#include "FakeMoviePlayer.h"

bool FakeMoviePlayer::LoadMovie(const QString& path) {
    log << QStringLiteral("load:") + path;
    // Reloading the held movie keeps its frame and play state; only a new path rewinds to frame 0
    // and stops.
    if (path != loaded) {
        loaded = path;
        frame = 0;
        playing = false;
    }
    return true;
}

void FakeMoviePlayer::Play() {
    log << QStringLiteral("play");
    playing = true;
}

void FakeMoviePlayer::Pause() {
    log << QStringLiteral("pause");
    playing = false;
}

void FakeMoviePlayer::Stop() {
    log << QStringLiteral("stop");
    playing = false;
}

void FakeMoviePlayer::GotoFrame(int target) {
    log << QStringLiteral("goto:%1").arg(target);
    frame = target;
}
