// Loaded into the program under test as a Qt generic plugin
// (QT_QPA_GENERIC_PLUGINS=qexamprobe:<socket path>): answers questions about
// the program's windows and controls over a local socket, one JSON object a
// line each way. It never acts on the program: every click and key of the
// desktop test comes through the X server, as a user's would.
#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace {

// Gives a rectangle as a JSON array [x, y, width, height].
QJsonArray Rect(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// Names a widget by its objectName, or by its class name when it has none, so an unnamed message
// box is still found by its class.
QString NameOf(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Only visible top-level windows count, so a hidden window with the same name is skipped. With two
// visible matches, the one earlier in topLevelWidgets() wins.
QWidget* VisibleWindow(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && NameOf(window) == name)
            return window;
    return nullptr;
}

// Lists only visible top-level windows. The id is sent as a double because JSON numbers are
// doubles, which stays exact for X window ids. "frame" includes the window manager's decoration
// and "geometry" does not. "activeModal" and "activeWindow" are empty strings when there is none.
QJsonObject Windows() {
    QJsonArray windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        windows.append(QJsonObject{{"name", NameOf(window)},
                                   {"title", window->windowTitle()},
                                   {"id", double(window->winId())},
                                   {"frame", Rect(window->frameGeometry())},
                                   {"geometry", Rect(window->geometry())},
                                   {"maximized", window->isMaximized()}});
    }
    const QWidget* modal = QApplication::activeModalWidget();
    const QWidget* active = QApplication::activeWindow();
    return {{"windows", windows},
            {"activeModal", modal ? NameOf(modal) : QString()},
            {"activeWindow", active ? NameOf(active) : QString()}};
}

// A control of a visible window, by object name or, for buttons, by caption.
QJsonObject Widget(const QJsonObject& request) {
    // A window that is missing or hidden gives found=false, the same as a missing control.
    QWidget* window = VisibleWindow(request.value("window").toString());
    if (!window)
        return {{"found", false}};
    QWidget* found = nullptr;
    const QString name = request.value("name").toString();
    const QString caption = request.value("text").toString();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        // A non-empty name decides alone and the caption is ignored. Without a name, only buttons
        // whose caption equals the text match, so an empty name and empty text match buttons with
        // no caption.
        const bool matches = !name.isEmpty() ? widget->objectName() == name : button && button->text() == caption;
        // The first match in findChildren order is kept unless a later match is visible while the
        // kept one is not. So hidden A then visible B gives B, and visible A then visible B gives
        // A.
        if (matches && (!found || (widget->isVisible() && !found->isVisible())))
            found = widget;
    }
    if (!found)
        return {{"found", false}};
    // The rect is the control's top-left corner mapped to screen coordinates plus its size, the
    // same frame the X server's pointer uses.
    QJsonObject reply{{"found", true},
                      {"rect", Rect(QRect(found->mapToGlobal(QPoint(0, 0)), found->size()))},
                      {"visible", found->isVisible()},
                      {"enabled", found->isEnabled()}};
    // Only buttons, labels and line edits carry "text", and only buttons carry "checked"; any
    // other control's reply has neither key.
    if (const auto* button = qobject_cast<QAbstractButton*>(found)) {
        reply["text"] = button->text();
        reply["checked"] = button->isChecked();
    } else if (const auto* label = qobject_cast<QLabel*>(found)) {
        reply["text"] = label->text();
    } else if (const auto* field = qobject_cast<QLineEdit*>(found)) {
        reply["text"] = field->text();
    }
    // A web view shows itself as a Qt Quick widget inside the control once it draws.
    bool quick = false;
    // findChildren searches all descendants, so a QQuickWidget at any depth under the control sets
    // webView.
    for (const QWidget* inner : found->findChildren<QWidget*>())
        quick = quick || inner->inherits("QQuickWidget");
    reply["webView"] = quick;
    return reply;
}

// grabWindow(0) takes the whole primary screen. "saved" is false when there is no screen or the
// PNG cannot be written.
QJsonObject Grab(const QJsonObject& request) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const bool saved = screen && screen->grabWindow(0).save(request.value("path").toString(), "PNG");
    return {{"saved", saved}};
}

class Probe : public QObject {
public:
    explicit Probe(const QString& socketPath) {
        // Removes a socket file left by an earlier listener on the same path, so that listen() can
        // bind the name again.
        QLocalServer::removeServer(socketPath);
        m_server.listen(socketPath);
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            // Takes every queued connection in one signal. Each socket is its own context for
            // readyRead, so the connection goes away with the socket.
            while (QLocalSocket* client = m_server.nextPendingConnection())
                connect(client, &QLocalSocket::readyRead, client, [client] { Answer(client); });
        });
    }

private:
    // Handles only complete lines; a partial request stays buffered until the next readyRead. Each
    // line gets exactly one reply, in order. Input that is not a JSON object parses to an empty
    // object and is answered "unknown command".
    static void Answer(QLocalSocket* client) {
        while (client->canReadLine()) {
            const QJsonObject request = QJsonDocument::fromJson(client->readLine()).object();
            const QString command = request.value("cmd").toString();
            QJsonObject reply;
            if (command == "windows")
                reply = Windows();
            else if (command == "widget")
                reply = Widget(request);
            else if (command == "grab")
                reply = Grab(request);
            else
                reply = {{"error", "unknown command"}};
            // Compact JSON holds no newlines, so the trailing '\n' is the only line end and the
            // reader can split on lines.
            client->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
            client->flush();
        }
    }

    QLocalServer m_server;
};

}  // namespace

class ProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "qexamprobe.json")

public:
    // The key is compared without case and socketPath is the part after the colon in the plugin
    // spec. Another key or an empty path gives nullptr, and no probe starts.
    QObject* create(const QString& key, const QString& socketPath) override {
        if (key.compare(QLatin1String("qexamprobe"), Qt::CaseInsensitive) != 0 || socketPath.isEmpty())
            return nullptr;
        return new Probe(socketPath);
    }
};

#include "ProbePlugin.moc"
