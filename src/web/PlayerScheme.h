#pragma once

#include <QHash>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// The movie player's page is served under an address scheme of its own,
// qexam://player/, and gets exactly the player's files and the movies the
// players show; every other address under it is unknown, and a page of this
// scheme cannot reach local files at all (unlike a file:// page with local
// access, which reaches every one of them).
class PlayerScheme : public QWebEngineUrlSchemeHandler {
public:
    // Once, before the web engine starts: the engine reads its schemes then.
    static void Register();
    // The handler, installed on the default profile the first time.
    static PlayerScheme& Instance();
    // Forget, when the handler still exists: views may outlive the engine.
    static void Release(const QUrl& address);

    static bool IsPlayerAddress(const QUrl& url);

    // The player's page, with the player's own files in playerFolder.
    QUrl PageAddress(const QString& playerFolder);
    // A new address that serves the movie file until Forget.
    QUrl Serve(const QString& moviePath);
    void Forget(const QUrl& address);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    explicit PlayerScheme(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

    QString m_playerFolder;
    QHash<QString, QString> m_playerFiles;  // address path -> file
    QHash<QString, QString> m_movies;       // address path -> file
};
