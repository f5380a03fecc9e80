#pragma once

#include "BankContent.h"

#include <QDir>
#include <QSet>
#include <QString>

// Writes bank content as a source folder that SourceReader reads back into
// the same content. Files already there are overwritten.
class SourceWriter {
public:
    explicit SourceWriter(const QString& folder);

    // Returns the number of media files written.
    int Write(const BankContent& content);  // throws ToolError

private:
    QByteArray SettingsJson(const BankContent& content);
    // Saves bytes under a fresh media name built from base and suffix.
    QString SaveMedia(const QString& base, const QString& suffix, const QByteArray& bytes);
    void Save(const QString& relative, const QByteArray& bytes);

    QDir m_folder;
    QSet<QString> m_usedNames;  // lower-cased: the folder may end up on a case-blind disk
    int m_mediaCount = 0;
};
