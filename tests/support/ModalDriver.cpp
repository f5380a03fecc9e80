/*
 * Answers modal windows from timers that poll the event loop. Every helper is kept in Pending and
 * every failure in Problems, both process-wide. Finish() should end each test: it cancels helpers
 * still waiting and hands back and clears the failures.
 */
#include "ModalDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <utility>

namespace ModalDriver {

namespace {
// QPointer entries turn null once a timer is deleted, so Finish() can skip helpers that already
// ran.
QList<QPointer<QTimer>>& Pending() {
    static QList<QPointer<QTimer>> pending;
    return pending;
}

QStringList& Problems() {
    static QStringList problems;
    return problems;
}
}  // namespace

void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs) {
    auto* timer = new QTimer(qApp);
    Pending().append(timer);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The timer is parented to qApp and checks every 10 ms. The clock counts from this call, so a
    // 5000 ms timeout gives up after about 500 checks.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, action = std::move(action), timeoutMs] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopping before the action keeps the timer from firing again if the action spins an
            // event loop. deleteLater is used because the timer is inside its own slot.
            timer->stop();
            timer->deleteLater();
            action(modal);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            Problems() << QStringLiteral("no modal window appeared within %1 ms").arg(timeoutMs);
        }
    });
    timer->start(10);
}

QStringList Finish() {
    // exchange empties Pending for the next test. Only timers still active are reported and
    // deleted at once. Stopped ones already have deleteLater pending or are gone.
    for (const QPointer<QTimer>& timer : std::exchange(Pending(), {})) {
        if (timer && timer->isActive()) {
            Problems() << QStringLiteral("a modal helper was still waiting when its test ended");
            delete timer.data();
        }
    }
    // Returns the failures gathered since the last call and starts a fresh list.
    return std::exchange(Problems(), {});
}

// Uses the same objectName-or-class naming as the probe.
QStringList VisibleTopLevels() {
    QStringList names;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            names << (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                     : widget->objectName());
    }
    return names;
}

}  // namespace ModalDriver
