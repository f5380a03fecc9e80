#pragma once

#include <QUrl>
#include <QWebEnginePage>

// The page behind a document window. The document comes from the bank, so
// it is shown on its own: it reads no other local file (not even one beside
// it), reaches no network, and cannot navigate anywhere else, by script or
// by a click on a link. Its own scripts still run.
class DocumentPage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit DocumentPage(QObject* parent = nullptr);

    // Shows the document at this local address, the only one the page may load.
    void Open(const QUrl& document);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    bool IsDocument(const QUrl& url) const;

    QUrl m_document;
};
