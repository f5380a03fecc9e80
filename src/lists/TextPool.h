#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <vector>

// Holds the texts of one loaded question list. To its readers every text is
// an ordinary QString, but it shares one large block with the texts loaded
// around it: a block of its own per field would cost a header and malloc's
// rounding every time, and a string decoded from UTF-8 on its own keeps room
// for three times its Chinese characters. The blocks are reference counted
// like any QString data, so a copy kept elsewhere (a label's text) stays valid
// after the list is cleared, and changing one text detaches it as usual.
class TextPool {
public:
    // Decodes UTF-8 exactly as QString::fromUtf8 does.
    QString FromUtf8(QByteArrayView utf8);
    QString Add(QStringView text);
    // For the few values a column repeats on every row (question types,
    // right answers, media kinds): one copy of each is shared by all rows.
    QString Shared(QByteArrayView utf8);
    // Lets go of the blocks; texts still held elsewhere keep theirs alive.
    void Clear();

private:
    // Room for one more text of at most length characters plus its
    // terminator: the start of the free part of the current block, or null
    // when the text is better off in a block of its own.
    char16_t* Reserve(qsizetype length);
    QString Commit(char16_t* begin, qsizetype length);

    QString m_block;      // its size is its capacity; the part from m_used on is free
    qsizetype m_used = 0;
    struct SharedText {
        QByteArray utf8;
        QString text;
    };
    std::vector<SharedText> m_shared;
};
