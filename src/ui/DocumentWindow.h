#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QMenu;
class WebView;

// A window that shows one document kept in the bank: at every showing the
// document is written out as a file and an embedded browser view opens it.
// The regulations and the software description differ only in the settings
// they pass in.
class DocumentWindow : public QDialog {
    Q_OBJECT

public:
    struct Document {
        QString caption;
        QString viewName;      // objectName of the browser view
        QString query;         // one row: the file name field and the content field
        QString nameField;
        QString contentField;
    };

    DocumentWindow(const QString& formName, Document document, QWidget* parent);
    ~DocumentWindow() override;

    // The document is written beside the executable, where the bank's pages
    // expect their relative links to lie. A folder the user may not write
    // (an installed program) sends it to FallbackFolder instead. Both are
    // public so tests can point them at folders of their own.
    QString DocumentFolder;
    QString FallbackFolder;

    // Reads the document, writes it out and lets the view open it. Runs on
    // every showing; a missing row, content or name leaves the view as it is.
    void ShowDocument();

    // The browser view; null until the first showing: the web engine is too
    // heavy to start with the program.
    QWidget* View() const;

    // The window's own context menu: deliberately empty.
    QMenu* PopupMenu1 = nullptr;

    // What remains of a name read from the bank once folders, drives and
    // leading dots are gone; empty when nothing usable is left. The bank is
    // data, and data must not choose where in the file system we write.
    static QString PlainFileName(const QString& storedName);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateView();
    void PlaceOnWorkArea();
    // The path the content now lies at, or empty when no folder took it.
    QString WriteDocument(const QString& fileName, const QByteArray& content) const;

    Document m_document;
    WebView* m_view = nullptr;  // owned by this window once created
};
