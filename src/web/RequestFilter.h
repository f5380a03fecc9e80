#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include <functional>

// Refuses every request of one page whose address `allowed` does not accept,
// whatever asked for it: the page's markup, its scripts or a movie in it.
class RequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    RequestFilter(std::function<bool(const QUrl&)> allowed, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), m_allowed(std::move(allowed)) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!m_allowed(info.requestUrl()))
            info.block(true);
    }

private:
    std::function<bool(const QUrl&)> m_allowed;
};
