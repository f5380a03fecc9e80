#pragma once

#include <QString>
#include <stdexcept>

// Every failure of the data layer travels as this error; the window that
// started the action decides which message the user sees.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};
