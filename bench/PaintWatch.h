#pragma once

// What the first-movie and first-document benchmarks share between our side
// and the bare web view: the clock, the phases it can print, and the watch
// that stops it once a colour is on screen. Both sides look the same way.
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace BenchClock {

inline QElapsedTimer& Clock() {
    static QElapsedTimer clock;
    return clock;
}

inline bool Tracing() { return qEnvironmentVariableIsSet("QEXAM_BENCH_TRACE"); }

inline void Start() {
    Clock().start();
    if (Tracing())
        std::fprintf(stderr, "  start at %lld\n", QDateTime::currentMSecsSinceEpoch());
}

inline double Ms() { return double(Clock().nsecsElapsed()) / 1e6; }

// A phase, printed to stderr when QEXAM_BENCH_TRACE is set.
inline void Mark(const char* what) {
    if (Tracing())
        std::fprintf(stderr, "  %8.1f ms  %s\n", Ms(), what);
}

// What each side looks for: the red box of the test movie (TestMedia), and
// the colour the regulations page has all over.
inline constexpr QRgb kMovieColour = 0xFFFF0000;
inline constexpr QRgb kPageColour = 0xFF2A7F3B;

}  // namespace BenchClock

// Ends the event loop once the widget shows the colour: looked at after each
// paint of the widget or of a child (the page's frames arrive so), and every
// 100 ms besides. A look costs the GUI thread from one to twenty milliseconds
// (a whole screen read back on a display), time the page's requests to our
// own address scheme also need: kept rare, so the watch does not slow what it times.
class PaintWatch : public QObject {
public:
    static constexpr int kGiveUpMs = 30000;

    // Looks at the whole widget, or with `spot` at a small square in its
    // middle: enough for a colour that fills the page, and cheaper to read.
    enum class Area { Whole, Spot };

    PaintWatch(std::function<QWidget*()> widget, QRgb colour, Area area = Area::Whole)
        : m_widget(std::move(widget)), m_colour(colour), m_area(area) {
        qApp->installEventFilter(this);
        connect(&m_poll, &QTimer::timeout, this, [this] { Check(); });
        m_poll.start(100);
    }

    // Runs the event loop until the colour shows; prints the time on stdout.
    int Wait() {
        QTimer::singleShot(kGiveUpMs, qApp, [] { QCoreApplication::exit(2); });
        const int status = QApplication::exec();
        if (status == 0)
            std::printf("%.2f\n", m_paintedMs);
        return status;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The grab paints too; those paints say nothing new.
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_checkQueued && !m_checking &&
            IsWatched(static_cast<QWidget*>(watched))) {
            m_checkQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_checkQueued = false;
                Check();
            });
        }
        return false;
    }

private:
    bool IsWatched(const QWidget* painted) const {
        const QWidget* widget = m_widget();
        return widget && (painted == widget || widget->isAncestorOf(painted));
    }

    static bool Near(QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
               std::abs(qBlue(a) - qBlue(b)) <= 8;
    }

    bool Shows(const QImage& picture) const {
        const QImage image = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); y += 2) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); x += 2)
                if (Near(line[x], m_colour))
                    return true;
        }
        return false;
    }

    void Check() {
        if (m_paintedMs >= 0 || m_checking)
            return;
        QWidget* widget = m_widget();
        if (!widget || !widget->isVisible())
            return;
        m_checking = true;  // grabbing paints
        QElapsedTimer grabClock;
        grabClock.start();
        const QRect spot(widget->rect().center() - QPoint(16, 16), QSize(32, 32));
        const bool shown = Shows(widget->grab(m_area == Area::Spot ? spot : QRect(QPoint(0, 0), QSize(-1, -1))).toImage());
        m_grabMs += double(grabClock.nsecsElapsed()) / 1e6;
        ++m_grabs;
        m_checking = false;
        if (!shown)
            return;
        m_paintedMs = BenchClock::Ms();
        BenchClock::Mark("painted");
        if (BenchClock::Tracing())
            std::fprintf(stderr, "  %d grabs, %.1f ms\n", m_grabs, m_grabMs);
        qApp->removeEventFilter(this);
        m_poll.stop();
        QCoreApplication::exit(0);
    }

    std::function<QWidget*()> m_widget;
    QRgb m_colour;
    Area m_area;
    QTimer m_poll;
    bool m_checkQueued = false;
    bool m_checking = false;
    double m_paintedMs = -1;
    int m_grabs = 0;
    double m_grabMs = 0;
};
