#pragma once

#include <QJsonObject>
#include <QWebEnginePage>

// The page behind a movie player. Its script reports what the Flash player
// does as console messages with a marker; those become messageReceived, and
// every other console line goes to the qexam.movie logging category.
class MoviePage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit MoviePage(QObject* parent = nullptr);

signals:
    void messageReceived(const QJsonObject& message);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceId) override;
};
