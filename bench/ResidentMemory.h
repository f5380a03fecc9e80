#pragma once

#include <QByteArray>
#include <QFile>

// This process's resident memory in KiB, from the kernel (0 when it cannot be read).
inline qint64 ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').front().toLongLong();
    return 0;
}
