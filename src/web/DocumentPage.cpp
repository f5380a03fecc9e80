#include "DocumentPage.h"

#include "RequestFilter.h"

#include <QWebEngineSettings>

namespace {

// Frames a page makes of its own markup, which carry nothing from outside.
bool IsInline(const QUrl& url) {
    return url.scheme() == QLatin1String("about") || url.scheme() == QLatin1String("data") ||
           url.scheme() == QLatin1String("blob");
}

}  // namespace

DocumentPage::DocumentPage(QObject* parent) : QWebEnginePage(parent) {
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // Whatever Chromium would still let through (a picture, a frame, a
    // style sheet naming another file) is stopped here.
    setUrlRequestInterceptor(new RequestFilter([this](const QUrl& url) { return IsDocument(url) || IsInline(url); },
                                               this));
}

void DocumentPage::Open(const QUrl& document) {
    m_document = document;
    setUrl(document);
}

bool DocumentPage::IsDocument(const QUrl& url) const {
    return m_document.isValid() && url.adjusted(QUrl::RemoveFragment) == m_document.adjusted(QUrl::RemoveFragment);
}

bool DocumentPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return isMainFrame ? IsDocument(url) : IsInline(url);
}
