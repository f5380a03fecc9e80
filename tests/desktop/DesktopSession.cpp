/*
 * Drives the program on an X display for desktop tests. StartWindowManager must succeed before
 * Start, and Stop and StopWindowManager end the run. Start copies the program into the bank folder
 * and launches it with a probe plugin that listens on a local socket. It then waits until the
 * probe answers and the main window is viewable and active. Ask sends one JSON request per line
 * and reads one reply line; it is the basis for Windows, Find, Get and Screenshot. Clicks and keys
 * go through xdotool, and the window manager's view of windows comes from xprop and xwininfo.
 */
#include "DesktopSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace {

// Returns only standard output. On a timeout the process is killed and an empty string is
// returned, so callers see a timeout as no match.
QString Run(const QString& tool, const QStringList& arguments, int timeoutMs = 10000) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Expects [x, y, width, height]. Missing entries read as 0.
QRect RectFrom(const QJsonValue& value) {
    const QJsonArray array = value.toArray();
    return QRect(array.at(0).toInt(), array.at(1).toInt(), array.at(2).toInt(), array.at(3).toInt());
}

// The hexadecimal window ids in a line of xprop's output.
QList<quint64> WindowIds(const QString& text) {
    QList<quint64> ids;
    // Example: "window id # 0x1a00004" yields 0x1a00004. A list property yields every id it
    // contains, in order.
    static const QRegularExpression hex(QStringLiteral("0x([0-9a-fA-F]+)"));
    for (const QRegularExpressionMatch& match : hex.globalMatch(text))
        ids << match.captured(1).toULongLong(nullptr, 16);
    return ids;
}

// The window manager, for the whole run of the test.
QProcess*& WindowManager() {
    // A single process for the whole test run. StopWindowManager deletes it and resets this slot
    // to null.
    static QProcess* process = nullptr;
    return process;
}

}  // namespace

bool DesktopSession::StartWindowManager(QString* failure) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        *failure = QStringLiteral("no DISPLAY: run the test under xvfb-run");
        return false;
    }
    for (const char* tool : {"openbox", "xdotool", "xprop", "xwininfo"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            *failure = QStringLiteral("%1 is missing: scripts/install-deps.sh installs it").arg(tool);
            return false;
        }
    }
    auto* process = new QProcess;
    // Openbox errors reach the test's own error output; its standard output is not read.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    WindowManager() = process;
    // A managing window manager sets _NET_SUPPORTING_WM_CHECK on the root window, and xprop then
    // prints "window id".
    const bool managing = WaitFor([] {
        return Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .contains(QLatin1String("window id"));
    });
    if (!managing)
        *failure = QStringLiteral("openbox did not start managing the display");
    return managing;
}

void DesktopSession::StopWindowManager() {
    if (QProcess* process = WindowManager()) {
        process->terminate();
        if (!process->waitForFinished(3000))
            process->kill();
        process->waitForFinished();
        delete process;
        WindowManager() = nullptr;
    }
}

bool DesktopSession::Start(const QString& program, const QString& folder, const QString& probeDirectory,
                           QString* failure) {
    // A copy beside the bank: the program reads the bank from its own folder.
    const QString copy = QDir(folder).filePath(QStringLiteral("qexam"));
    // QFile::copy does not overwrite, so the folder must not already contain "qexam". The copy
    // gets owner-only read, write and execute.
    if (!QFile::copy(program, copy) ||
        !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        *failure = QStringLiteral("cannot copy the program to ") + folder;
        return false;
    }
    m_socketPath = QDir(folder).filePath(QStringLiteral("probe.sock"));
    m_logPath = QDir(folder).filePath(QStringLiteral("program.log"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Forces the X11 platform and loads the qexamprobe generic plugin from probeDirectory, passing
    // it the socket path to listen on.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), probeDirectory);
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("qexamprobe:") + m_socketPath);
    // The study record and any copy of the bank in a user folder of this session's own.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(folder).filePath(QStringLiteral("user-data")));
    m_program.setProcessEnvironment(environment);
    // Standard output and error both go to program.log, which Log reads back.
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.setStandardOutputFile(m_logPath);
    m_program.setWorkingDirectory(folder);
    m_program.start(copy, {});
    if (!m_program.waitForStarted()) {
        *failure = QStringLiteral("the program did not start: ") + m_program.errorString();
        return false;
    }
    // Tries to connect every 50 ms, waiting 200 ms per attempt. An exited program also ends the
    // wait, and the state check below then tells the two outcomes apart.
    const bool connected = WaitFor([this] {
        if (m_program.state() != QProcess::Running)
            return true;
        m_probe.connectToServer(m_socketPath);
        return m_probe.waitForConnected(200);
    });
    if (!connected || m_probe.state() != QLocalSocket::ConnectedState) {
        *failure = QStringLiteral("no probe in the program; its output:\n") + Log();
        return false;
    }
    // On screen and given the keys by the window manager, as a program's first window is.
    const bool shown = WaitForWindow(QStringLiteral("TForm1")) && WaitFor([this] {
        const std::optional<Window> main = Find(QStringLiteral("TForm1"));
        return main && ActiveWindow() == main->id;
    });
    if (!shown) {
        *failure = QStringLiteral("the main window did not show; the program's output:\n") + Log();
        return false;
    }
    return true;
}

std::optional<int> DesktopSession::WaitForExit(int timeoutMs) {
    // Returns nullopt on a timeout or a crash, and the exit code otherwise.
    if (m_program.state() != QProcess::NotRunning && !m_program.waitForFinished(timeoutMs))
        return std::nullopt;
    if (m_program.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return m_program.exitCode();
}

void DesktopSession::Stop() {
    // The socket is aborted first, so a dying program never blocks on the probe.
    m_probe.abort();
    if (m_program.state() == QProcess::NotRunning)
        return;
    // Terminate first, then kill after 5 seconds without an exit.
    m_program.terminate();
    if (!m_program.waitForFinished(5000)) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

QString DesktopSession::Log() const {
    QFile file(m_logPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the last 4000 bytes of the log are returned.
    return QString::fromUtf8(file.readAll().right(4000));
}

QJsonObject DesktopSession::Ask(const QJsonObject& request) {
    if (m_probe.state() != QLocalSocket::ConnectedState)
        return {};
    // Requests and replies alternate, one compact JSON object per line each way.
    m_probe.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    m_probe.flush();
    QElapsedTimer clock;
    clock.start();
    while (!m_probe.canReadLine()) {
        // Each wait lasts at most 1 s. A quiet but connected socket loops again, and after 10 s in
        // total, or on a disconnect, the result is an empty object.
        if (clock.elapsed() > 10000 || !m_probe.waitForReadyRead(1000)) {
            if (clock.elapsed() > 10000 || m_probe.state() != QLocalSocket::ConnectedState)
                return {};
        }
    }
    // A reply that is not a JSON object gives an empty object.
    return QJsonDocument::fromJson(m_probe.readLine()).object();
}

QList<DesktopSession::Window> DesktopSession::Windows() {
    QList<Window> windows;
    for (const QJsonValue& value : Ask({{"cmd", "windows"}}).value("windows").toArray()) {
        const QJsonObject window = value.toObject();
        // The id arrives as a JSON number and is read as a double, which holds integers up to 2^53
        // exactly.
        windows.append({window.value("name").toString(), window.value("title").toString(),
                        quint64(window.value("id").toDouble())});
    }
    return windows;
}

// Returns the first window with that name.
std::optional<DesktopSession::Window> DesktopSession::Find(const QString& name) {
    for (const Window& window : Windows())
        if (window.name == name)
            return window;
    return std::nullopt;
}

namespace {
DesktopSession::Control ControlFrom(const QJsonObject& reply) {
    DesktopSession::Control control;
    // An empty reply, for example when there is no probe, gives found false, so ClickControl
    // refuses it.
    control.found = reply.value("found").toBool();
    control.rect = RectFrom(reply.value("rect"));
    control.visible = reply.value("visible").toBool();
    control.enabled = reply.value("enabled").toBool();
    control.checked = reply.value("checked").toBool();
    control.webView = reply.value("webView").toBool();
    control.text = reply.value("text").toString();
    return control;
}
}  // namespace

DesktopSession::Control DesktopSession::Get(const QString& window, const QString& name) {
    return ControlFrom(Ask({{"cmd", "widget"}, {"window", window}, {"name", name}}));
}

DesktopSession::Control DesktopSession::GetByText(const QString& window, const QString& text) {
    return ControlFrom(Ask({{"cmd", "widget"}, {"window", window}, {"text", text}}));
}

bool DesktopSession::Screenshot(const QString& path) {
    return Ask({{"cmd", "grab"}, {"path", path}}).value("saved").toBool();
}

bool DesktopSession::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The condition always runs at least once, even with a zero timeout, and is then polled every
    // 50 ms.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

bool DesktopSession::WaitForWindow(const QString& name, bool visible, int timeoutMs) {
    return WaitFor(
        [&] {
            const std::optional<Window> window = Find(name);
            // With visible false, this waits until no window of that name exists.
            if (!visible)
                return !window.has_value();
            // Shown to Qt is not yet on screen: wait until the window manager
            // manages it and it can be seen, before anything is clicked in it.
            return window && Stacking().contains(window->id) &&
                   Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window->id)})
                       .contains(QLatin1String("IsViewable"));
        },
        timeoutMs);
}

bool DesktopSession::WaitForText(const QString& window, const QString& name, const QString& text, int timeoutMs) {
    return WaitFor([&] { return Get(window, name).text == text; }, timeoutMs);
}

void DesktopSession::Settle(int ms) { QThread::msleep(ulong(ms)); }

void DesktopSession::ClickAt(QPoint point) {
    // Moves the pointer, pauses 0.1 s, then clicks the left button.
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                                    QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"),
                                    QStringLiteral("1")});
}

namespace {
bool ClickControl(const DesktopSession::Control& control) {
    // A missing, hidden or disabled control is not clicked, and false is returned.
    if (!control.found || !control.visible || !control.enabled)
        return false;
    DesktopSession::ClickAt(control.rect.center());
    return true;
}
}  // namespace

bool DesktopSession::Click(const QString& window, const QString& name) { return ClickControl(Get(window, name)); }

bool DesktopSession::ClickText(const QString& window, const QString& text) {
    return ClickControl(GetByText(window, text));
}

void DesktopSession::Key(const QString& keys) {
    // Sends the keys in xdotool key syntax, with 80 ms between them.
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80"), keys});
}

void DesktopSession::Activate(quint64 id) {
    // --sync returns only once the window is active.
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(id)});
}

QSize DesktopSession::ScreenSize() {
    const QStringList size = Run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}).split(' ');
    // Example: "1024 768\n" splits into "1024" and "768\n"; the second is trimmed. Any other
    // output gives an invalid size.
    return size.size() == 2 ? QSize(size[0].toInt(), size[1].trimmed().toInt()) : QSize();
}

QRect DesktopSession::FrameOf(quint64 id) {
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)});
    auto value = [&info](const char* label) {
        // Example: "Width: 300" yields 300.
        const QRegularExpression pattern(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    const QRect client(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
    // left, right, top, bottom
    const QStringList extents = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id),
                                                              QStringLiteral("_NET_FRAME_EXTENTS")})
                                    .section('=', 1)
                                    .split(',');
    // Without frame extents, for example for an unmanaged window, the client area is returned.
    if (extents.size() != 4)
        return client;
    // Example: extents "1, 1, 22, 4" on a client area (100, 100, 300×200) give (99, 78, 302×226).
    return client.adjusted(-extents[0].trimmed().toInt(), -extents[2].trimmed().toInt(), extents[1].trimmed().toInt(),
                           extents[3].trimmed().toInt());
}

QList<quint64> DesktopSession::Stacking() {
    // Only membership is used here, not the stacking order.
    return WindowIds(Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
}

quint64 DesktopSession::ActiveWindow() {
    const QList<quint64> ids =
        WindowIds(Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}));
    // 0 means there is no active window.
    return ids.isEmpty() ? 0 : ids.first();
}
