#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

// Ends the program once the watched window has painted for the first time,
// so a whole process can be timed up to the first picture a user sees.
class ExitOnFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        }
        return false;
    }
};
