#include "MoviePlayer.h"

// Placeholder until the web-engine player lands: loads nothing, plays nothing.
class MoviePlayer::Engine {};

MoviePlayer::MoviePlayer(QWidget* parent) : QWidget(parent) {}
MoviePlayer::~MoviePlayer() = default;
bool MoviePlayer::LoadMovie(const QString&) { return false; }
void MoviePlayer::Play() {}
void MoviePlayer::Pause() {}
void MoviePlayer::Stop() {}
void MoviePlayer::GotoFrame(int) {}
int MoviePlayer::CurrentFrame() const { return 0; }
bool MoviePlayer::IsPlaying() const { return false; }
bool MoviePlayer::IsReady() const { return false; }
