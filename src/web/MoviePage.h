#pragma once

#include <QJsonObject>
#include <QUrl>
#include <QWebEnginePage>

// The page behind a movie player. Its script reports what the Flash player
// does as console messages with a marker; those become messageReceived, and
// every other console line goes to the qexam.movie logging category.
//
// The page and everything it loads come from the player's own address
// scheme (PlayerScheme): a movie can make the player ask for any address,
// and none but those is let through.
class MoviePage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit MoviePage(QObject* parent = nullptr);

    void Open(const QUrl& playerPage);

signals:
    void messageReceived(const QJsonObject& message);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceId) override;

private:
    QUrl m_playerPage;
};
