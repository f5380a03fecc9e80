#pragma once

#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The real program on a virtual X display under a window manager, driven the
// way a user drives it: mouse and keys through the X server (xdotool), and
// looked at through the window manager (window geometry, frames, stacking)
// and through a probe inside the program that tells what its windows and
// controls are showing. Needs DISPLAY (the test runs under xvfb-run) and
// openbox, xdotool, xprop and xwininfo.
class DesktopSession {
public:
    // A control of a window as the probe sees it.
    struct Control {
        bool found = false;
        QRect rect;  // on the screen
        bool visible = false;
        bool enabled = false;
        bool checked = false;
        bool webView = false;  // a web view inside it has started to draw
        QString text;
    };
    struct Window {
        QString name;  // objectName, or the class of an unnamed window (a message box)
        QString title;
        quint64 id = 0;  // the X window
    };

    // Starts the window manager on the display; false with a reason when a tool is missing.
    static bool StartWindowManager(QString* failure);
    static void StopWindowManager();

    // Starts a copy of the program in `folder`, which holds its bank, with the
    // probe from `probeDirectory`; waits for its main window. What the
    // program prints goes to program.log in the folder (Log()).
    bool Start(const QString& program, const QString& folder, const QString& probeDirectory, QString* failure);
    // Waits for the program to end on its own; its exit code, or nothing.
    std::optional<int> WaitForExit(int timeoutMs);
    void Stop();
    QString Log() const;

    QList<Window> Windows();
    std::optional<Window> Find(const QString& name);
    Control Get(const QString& window, const QString& name);
    Control GetByText(const QString& window, const QString& text);
    bool Screenshot(const QString& path);

    // Polls until condition holds or timeoutMs passed.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 15000);
    // Waits for a window to be on screen (or gone): shown by the program,
    // managed by the window manager and mapped.
    bool WaitForWindow(const QString& name, bool visible = true, int timeoutMs = 15000);
    bool WaitForText(const QString& window, const QString& name, const QString& text, int timeoutMs = 15000);
    // Lets the program take in the input just sent before the test looks for
    // something that must not have changed.
    static void Settle(int ms = 300);

    // Input, through the X server.
    static void ClickAt(QPoint point);
    bool Click(const QString& window, const QString& name);  // false when the control is not on screen
    bool ClickText(const QString& window, const QString& text);
    static void Key(const QString& keys);  // xdotool key names: Return, KP_6, alt+F4
    static void Activate(quint64 id);

    // The window manager's view.
    static QSize ScreenSize();
    static QRect FrameOf(quint64 id);  // the window with its frame, on the screen
    static QList<quint64> Stacking();  // managed windows, bottom to top
    static quint64 ActiveWindow();

private:
    QJsonObject Ask(const QJsonObject& request);

    QProcess m_program;
    QLocalSocket m_probe;
    QString m_socketPath;
    QString m_logPath;
};
