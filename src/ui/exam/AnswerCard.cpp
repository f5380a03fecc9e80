/*
 * A grid of answer cells, each with a number line over an answer line, drawn by TwoLineDelegate.
 * ItemAt creates cells on demand, so the setters work on any in-range cell, while the getters use
 * item and report empty values for cells never touched. A left press selects a cell and calls
 * OnCellPressed. The matching release calls OnCellReleased for the cell held in m_pressed, even if
 * the pointer has left it. All other mouse input is swallowed.
 */
#include "AnswerCard.h"

#include "exam/ExamEngine.h"
#include "ui/Skin.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Two lines to a cell, number above and answer below, each centred in its
// half: a cell is too low for the font's own line spacing, which would cut
// the second line off.
class TwoLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the background and selection with the text removed, so the combined two-line
    // text is not drawn a second time over the delegate's own.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

        // value returns an empty string when the text has no second line.
        const QStringList lines = index.data(Qt::DisplayRole).toString().split(QLatin1Char('\n'));
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect cell = option.rect;
        // Each line gets half the cell, pulled 1 pixel toward the middle. For a 30-pixel cell,
        // half is 15: the first line spans top+1 to top+15 and the second spans top+14 to top+29.
        const int half = cell.height() / 2;
        painter->drawText(QRect(cell.left(), cell.top() + 1, cell.width(), half), Qt::AlignCenter, lines.value(0));
        painter->drawText(QRect(cell.left(), cell.top() + half - 1, cell.width(), cell.height() - half),
                          Qt::AlignCenter, lines.value(1));
        painter->restore();
    }
};
}  // namespace

AnswerCard::AnswerCard(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // With fixed sections and a minimum of 1, the cell sizes come only from the ExamEngine
    // constants.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    horizontalHeader()->setDefaultSectionSize(ExamEngine::CellWidth);
    verticalHeader()->setDefaultSectionSize(ExamEngine::CellHeight);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    // Keys belong to the exam window (keypad answers); the card is a mouse target.
    setFocusPolicy(Qt::NoFocus);
    setFont(Skin::YouYuanPx(13, true));
    setItemDelegate(new TwoLineDelegate(this));
    viewport()->setCursor(Qt::PointingHandCursor);
    QPalette palette = this->palette();
    // Base and Window share one colour, so the area outside the cells matches the cells.
    palette.setColor(QPalette::Base, CardColour());
    palette.setColor(QPalette::Window, CardColour());
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    palette.setColor(QPalette::Highlight, SelectionColour());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(palette);
    setAccessibleName(QStringLiteral("答题卡"));
}

void AnswerCard::Empty() {
    // clearContents keeps the row and column counts. Resetting m_pressed means a release after
    // emptying reports nothing.
    clearContents();
    m_pressed = QPersistentModelIndex();
}

void AnswerCard::Resize(int rows, int columns) {
    setRowCount(rows);
    setColumnCount(columns);
}

// Out-of-range coordinates return null. New cells are enabled and selectable but never editable.
QTableWidgetItem* AnswerCard::ItemAt(int row, int col) {
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return nullptr;
    QTableWidgetItem* cell = item(row, col);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignCenter);
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, col, cell);
    }
    return cell;
}

void AnswerCard::SetCellText(int row, int col, const QString& text) {
    if (QTableWidgetItem* cell = ItemAt(row, col))
        cell->setText(text);
}

QString AnswerCard::CellText(int row, int col) const {
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void AnswerCard::PaintCell(int row, int col, const QColor& colour) {
    if (QTableWidgetItem* cell = ItemAt(row, col))
        cell->setBackground(colour);
}

QColor AnswerCard::CellColour(int row, int col) const {
    const QTableWidgetItem* cell = item(row, col);
    // An invalid QColor means the cell was never painted, which tells it apart from a cell painted
    // in any real colour.
    if (!cell || cell->background().style() == Qt::NoBrush)
        return {};
    return cell->background().color();
}

void AnswerCard::SelectCell(int row, int col) {
    // Out-of-range coordinates leave the current cell unchanged.
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    setCurrentCell(row, col);
}

void AnswerCard::mousePressEvent(QMouseEvent* event) {
    // The event is accepted and the base handler is never called, so QTableWidget's own press
    // handling does not run. Presses with other buttons, or on empty space, are consumed and do
    // nothing.
    event->accept();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid())
        return;
    m_pressed = index;
    SelectCell(index.row(), index.column());
    if (OnCellPressed)
        OnCellPressed(index.row(), index.column());
}

// This reports the cell that was pressed, not the one under the pointer now. m_pressed is cleared
// before the callback runs, so a second release reports nothing.
void AnswerCard::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressed.isValid())
        return;
    const int row = m_pressed.row();
    const int col = m_pressed.column();
    m_pressed = QPersistentModelIndex();
    if (OnCellReleased)
        OnCellReleased(row, col);
}

void AnswerCard::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double click is a click like any other.
    mousePressEvent(event);
}

// Moves are swallowed without reaching the base class, so dragging with the button held does not
// move the current cell.
void AnswerCard::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
