#include "DocumentWindow.h"

#include "common/MessageBoxes.h"
#include "store/DbError.h"
#include "store/Tdm.h"
#include "media/MediaFolder.h"
#include "ui/Skin.h"
#include "ui/WebSurface.h"
#include "ui/WebView.h"
#include "ui/WindowPlacement.h"

#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

DocumentWindow::DocumentWindow(const QString& formName, Document document, QWidget* parent)
    : QDialog(parent), m_document(std::move(document)) {
    setObjectName(formName);
    setWindowTitle(m_document.caption);
    // Single border: a title with the close box, sized by the program, not the user.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(Skin::YouYuanPx(13));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
}

// The copy on disk belongs to this window.
DocumentWindow::~DocumentWindow() {
    if (!m_file.isEmpty())
        QFile::remove(m_file);
}

QWidget* DocumentWindow::View() const { return m_view ? m_view->Widget() : nullptr; }

QString DocumentWindow::PlainFileName(const QString& storedName) {
    QString name = storedName;
    // Both separators count, whatever the platform: the bank was made on Windows.
    // A drive ("C:name") goes with its colon.
    const qsizetype cut = std::max({name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')),
                                    name.lastIndexOf(QLatin1Char(':'))});
    name = name.mid(cut + 1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    name = name.trimmed();
    // "." and ".." name folders; a leading dot would hide the file.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.trimmed();
}

void DocumentWindow::setVisible(bool visible) {
    // Restored from the task bar or shown again while open: not a new showing.
    if (visible && !isVisible()) {
        // Its OpenGL surface must be there before the window first exists,
        // or Qt makes the window anew when the view arrives.
        WebSurface::Prepare(this);
        if (!m_view)
            CreateView();
        // Made before it is placed: where the platform knows the frame then,
        // the window gets its size once, not again after the page has begun
        // to draw.
        create();
        ShowDocument();
    }
    QDialog::setVisible(visible);
}

void DocumentWindow::CreateView() {
    m_view = CreateWebView(this, WebView::Kind::Document);
    if (!m_view)
        return;
    QWidget* view = m_view->Widget();
    view->setObjectName(m_document.viewName);
    view->setAccessibleName(m_document.caption);
    layout()->addWidget(view);
}

void DocumentWindow::PlaceOnWorkArea() { WindowPlacement::FillWorkArea(this); }

void DocumentWindow::ShowDocument() {
    PlaceOnWorkArea();

    QString storedName;
    QByteArray content;
    try {
        dm->OpenQuery(m_document.query);
        if (dm->Qry.IsEmpty())
            return;
        const Field contentField = dm->Qry.FieldByName(m_document.contentField);
        if (contentField.IsNull())
            return;
        content = contentField.AsBytes();
        storedName = dm->Qry.FieldByName(m_document.nameField).AsString();
    } catch (const DbError& e) {
        Messages().Warning(e.Message());
        return;
    }

    const QString fileName = PlainFileName(storedName);
    if (fileName.isEmpty())
        return;
    // Written anew at every showing; the copy of the last one goes first so
    // that the new one gets the plain name again.
    if (!m_file.isEmpty()) {
        QFile::remove(m_file);
        m_file.clear();
    }
    const MediaFolder::Written written = MediaFolder::WriteNew(fileName, content);
    if (written.path.isEmpty()) {
        // A page cut short by a full disk would show as an empty one.
        Messages().Warning(QStringLiteral("加载%1失败，原因：%2").arg(m_document.caption, written.error));
        return;
    }
    m_file = written.path;
    if (m_view)
        m_view->SetUrl(QUrl::fromLocalFile(m_file));
}
