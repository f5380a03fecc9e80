#pragma once

#include <QString>
#include <stdexcept>

// A command that cannot go on: a file that cannot be read or written.
class ToolError : public std::runtime_error {
public:
    explicit ToolError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};
