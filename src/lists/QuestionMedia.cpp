/*
 * Fetches the picture or movie bytes stored for a question's AskID in BankTestPic. The kind is
 * chosen from FileExt before any query runs.
 */
#include "QuestionMedia.h"

#include "AAskInfo.h"
#include "store/DbError.h"
#include "store/Tdm.h"

QuestionMedia ReadQuestionMedia(Tdm& module, const AAskInfo& record) {
    QuestionMedia media;
    if (record.FileExt == QStringLiteral(".jpg"))
        media.kind = QuestionMedia::Kind::Picture;
    else if (record.FileExt == QStringLiteral(".swf"))
        media.kind = QuestionMedia::Kind::Movie;
    else
        return media;
    try {
        module.OpenQuery(QStringLiteral("select * from BankTestPic where TitleID=?"), {record.AskID});
        const Field blob = module.Qry.FieldByName(QStringLiteral("TitlePic"));
        if (!blob.IsNull()) {
            media.bytes = blob.AsBytes();
            return media;
        }
    } catch (const DbError&) {
    }
    // Reached for a null blob or a DbError. The result is an empty QuestionMedia of kind None, so
    // a kind never comes without bytes.
    return {};
}
