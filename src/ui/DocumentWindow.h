#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QMenu;
class WebView;

// A window that shows one document kept in the bank: at every showing the
// document is written out as a file into the private media folder and an
// embedded browser view opens it, alone: the page reaches no other file.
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

    // Reads the document, writes it out and lets the view open it. Runs on
    // every showing; a missing row, content or name leaves the view as it is,
    // and so does a file that cannot be written whole, with a warning.
    void ShowDocument();

    // The file the last showing wrote; empty when it wrote none.
    QString DocumentFile() const { return m_file; }

    // The browser view; null until the first showing: the web engine is too
    // heavy to start with the program.
    QWidget* View() const;

    // The window's own context menu: deliberately empty.
    QMenu* PopupMenu1 = nullptr;

    // What remains of a name read from the bank once folders, drives and
    // leading dots are gone; empty when nothing usable is left. The bank is
    // data, and data must not choose where in the file system we write.
    static QString PlainFileName(const QString& storedName);

    // A showing makes the view and starts the page before the window itself
    // is made and shown: the page loads meanwhile, and a view put into a
    // window already on screen would make Qt build that window anew.
    void setVisible(bool visible) override;

private:
    void CreateView();
    void PlaceOnWorkArea();

    Document m_document;
    QString m_file;
    WebView* m_view = nullptr;  // owned by this window once created
};
