#pragma once

#include <QModelIndex>
#include <QTableWidget>
#include <functional>

// The exam's answer card: one cell per question, two lines of text each,
// per-cell colours and one selected cell that the program sets. A press
// selects the cell under the pointer and reports it; the release reports the
// same cell. Dragging never moves the selection, so press and release always
// speak of one cell.
class AnswerCard : public QTableWidget {
public:
    explicit AnswerCard(QWidget* parent = nullptr);

    std::function<void(int row, int col)> OnCellPressed;
    std::function<void(int row, int col)> OnCellReleased;

    // Every cell loses its text and its colour; the grid keeps its size.
    void Empty();
    void Resize(int rows, int columns);
    void SetCellText(int row, int col, const QString& text);
    QString CellText(int row, int col) const;
    void PaintCell(int row, int col, const QColor& colour);
    QColor CellColour(int row, int col) const;  // invalid: the card's own colour
    void SelectCell(int row, int col);

    static QColor CardColour() { return QColor(205, 225, 245); }
    static QColor SelectionColour() { return QColor(0, 128, 0); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QTableWidgetItem* ItemAt(int row, int col);

    QPersistentModelIndex m_pressed;
};
