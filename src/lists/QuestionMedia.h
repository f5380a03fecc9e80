#pragma once

#include <QByteArray>

struct AAskInfo;
class Tdm;

// The picture or movie that goes with a question, as stored in BankTestPic.
struct QuestionMedia {
    enum class Kind { None, Picture, Movie };
    Kind kind = Kind::None;
    QByteArray bytes;  // a JPEG picture or a Flash movie, not yet looked into
};

// A question's FileExt decides: ".jpg" a picture, ".swf" a movie, anything
// else none. A missing or null row gives none, and so does a media table that
// cannot be read: a damaged media table costs the picture, not the question.
QuestionMedia ReadQuestionMedia(Tdm& module, const AAskInfo& record);
