#pragma once

#include "SwfInfo.h"

#include <QByteArray>
#include <QString>

// A one-frame Flash 8 movie that loads another movie above itself, as level 1,
// and lets the page drive that movie's timeline through ExternalInterface: the
// player in the web view has no call for going to a frame or reading the
// current one. It takes the target's stage size, frame rate and background,
// since a player runs every level at the pace and on the stage of level 0.
namespace SwfWrapper {

// qexamGet(property) answers _level1[property], e.g. "_currentframe";
// qexamCall(method, argument) calls _level1[method](argument), e.g. "gotoAndStop".
inline constexpr char kGetCallback[] = "qexamGet";
inline constexpr char kCallCallback[] = "qexamCall";

QByteArray Build(const SwfInfo& target, const QString& targetUrl);

}  // namespace SwfWrapper
