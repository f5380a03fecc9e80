#include "TextPool.h"

#include <QStringDecoder>
#include <cstring>

namespace {
// 64 KiB: large enough that the per-block costs vanish, small enough that the
// free tail of a list's last block is nothing next to the list.
constexpr qsizetype kBlockChars = 32 * 1024;
// A text longer than this gets a block of its own, so a block's tail is
// never wasted on one long explanation.
constexpr qsizetype kLongText = kBlockChars / 8;
// More distinct values than this are not a column's few repeated values.
constexpr size_t kMaxShared = 32;
}  // namespace

char16_t* TextPool::Reserve(qsizetype length) {
    if (length + 1 > kLongText)
        return nullptr;
    if (m_block.isNull() || m_used + length + 1 > m_block.size()) {
        // Texts already handed out keep the old block alive as long as they need it.
        m_block = QString(kBlockChars, Qt::Uninitialized);
        m_used = 0;
    }
    // Through the data pointer, not data(): the block is shared with the
    // texts handed out, and data() would detach it.
    return m_block.data_ptr().data() + m_used;
}

QString TextPool::Commit(char16_t* begin, qsizetype length) {
    begin[length] = u'\0';  // QString promises a terminated utf16()
    QString::DataPointer text = m_block.data_ptr();  // one more reference to the block
    text.ptr = begin;
    text.size = length;
    m_used += length + 1;
    return QString(std::move(text));
}

QString TextPool::FromUtf8(QByteArrayView utf8) {
    if (utf8.isEmpty())
        return QString::fromUtf8(utf8);  // null stays null, empty stays empty
    // UTF-8 never takes fewer bytes than UTF-16 takes characters.
    char16_t* begin = Reserve(utf8.size());
    if (!begin) {
        QString text = QString::fromUtf8(utf8);
        text.squeeze();
        return text;
    }
    // Stateless, so that no text's decoding depends on the one before it,
    // as with fromUtf8.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(begin), utf8);
    return Commit(begin, reinterpret_cast<const char16_t*>(end) - begin);
}

QString TextPool::Add(QStringView text) {
    char16_t* begin = text.isEmpty() ? nullptr : Reserve(text.size());
    if (!begin)
        return text.toString();  // null stays null, empty stays empty
    std::memcpy(begin, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    return Commit(begin, text.size());
}

QString TextPool::Shared(QByteArrayView utf8) {
    if (utf8.isNull())
        return QString();
    for (const SharedText& shared : m_shared) {
        if (shared.utf8.size() == utf8.size() &&
            std::memcmp(shared.utf8.constData(), utf8.data(), size_t(utf8.size())) == 0)
            return shared.text;
    }
    QString text = FromUtf8(utf8);
    if (m_shared.size() < kMaxShared)
        m_shared.push_back({utf8.toByteArray(), text});
    return text;
}

void TextPool::Clear() {
    m_block = QString();
    m_used = 0;
    m_shared.clear();
}
