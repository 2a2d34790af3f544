/*
 * Extends a QTextEdit with links and with signals for navigation. Mouse positions go through
 * pieceAt(), which finds the text fragment under the pointer and reads its style and tag; moves
 * then drive the hot look, and a press and release on links emits linkClicked. Scrolling keys and
 * the wheel go to QTextEdit first and are reported afterwards, so receivers see the new position.
 * m_hoverStart and m_pressOnLink carry the hover and the pending click from one event to the next.
 */
#include "ReportTextEdit.h"

#include "report/ReportStyles.h"

#include <QAbstractTextDocumentLayout>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

namespace telvor::gui {

ReportTextEdit::ReportTextEdit(QWidget *parent) : QTextEdit(parent)
{
    // The bars are only hidden: their values still hold the scroll offset that pieceAt() adds to
    // the pointer position.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(true);
    // Without tracking, move events arrive only while a button is held, and links would not react
    // to a passing pointer.
    viewport()->setMouseTracking(true);
    setTabStopDistance(4 * ParagraphStyle::Step);
}

ReportTextEdit::Piece ReportTextEdit::pieceAt(const QPoint &viewportPoint) const
{
    Piece piece;
    const QPointF documentPoint = viewportPoint + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // ExactHit yields -1 beside the text, so empty space next to a link does not count as the
    // link.
    const int position = document()->documentLayout()->hitTest(documentPoint, Qt::ExactHit);
    if (position < 0)
        return piece;
    const QTextBlock block = document()->findBlock(position);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // The end is exclusive: a fragment at 10 with length 5 covers 10 to 14, and 15 belongs to
        // the next one.
        if (position >= fragment.position() && position < fragment.position() + fragment.length()) {
            const QTextCharFormat format = fragment.charFormat();
            // A missing property would read as style 0, a real style; returning here keeps the
            // style at -1.
            if (!format.hasProperty(ReportProperty::Style))
                return piece;
            piece.style = ReportFormats::styleOf(format);
            piece.tag = ReportFormats::tagOf(format);
            piece.start = fragment.position();
            piece.length = fragment.length();
            piece.text = fragment.text();
            return piece;
        }
    }
    return piece;
}

void ReportTextEdit::clearHover()
{
    // -1 means that no link is hot, so repeated calls cost nothing.
    if (m_hoverStart < 0)
        return;
    m_hoverStart = -1;
    setExtraSelections({});
    viewport()->unsetCursor();
}

void ReportTextEdit::setHover(const Piece &piece)
{
    if (!m_formats || piece.style < 0 || !isLinkStyle(piece.style)) {
        clearHover();
        return;
    }
    // The start position identifies the hot link, so moving within it changes nothing. After the
    // document is rewritten another link may start at the same place, which is why clearHover()
    // must be called then.
    if (m_hoverStart == piece.start)
        return;
    m_hoverStart = piece.start;
    QTextEdit::ExtraSelection hot;
    // An extra selection is only painted over the text: the document, its undo history and the
    // user's own selection stay unchanged.
    hot.cursor = QTextCursor(document());
    hot.cursor.setPosition(piece.start);
    hot.cursor.setPosition(piece.start + piece.length, QTextCursor::KeepAnchor);
    hot.format = m_formats->hover(piece.style);
    setExtraSelections({hot});
    viewport()->setCursor(Qt::PointingHandCursor);
}

void ReportTextEdit::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    // These keys do not reach QTextEdit, which would only move within the text loaded here. End
    // sends true, Home false.
    if (control && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
        Q_EMIT homeEndRequested(event->key() == Qt::Key_End);
        return;
    }
    // Requires no modifiers, so that Shift+Insert and Ctrl+Insert still reach QTextEdit as paste
    // and copy.
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        Q_EMIT overwriteModeToggled(overwriteMode());
        return;
    }
    QTextEdit::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The view has scrolled by the time the event loop comes back.
        QTimer::singleShot(0, this, [this] { Q_EMIT scrolledByKeyOrWheel(); });
        break;
    default:
        break;
    }
}

void ReportTextEdit::wheelEvent(QWheelEvent *event)
{
    QTextEdit::wheelEvent(event);
    Q_EMIT scrolledByKeyOrWheel();
}

void ReportTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    // While a button is held the hover stays as it is, so dragging out a selection does not light
    // up links.
    if (event->buttons() == Qt::NoButton)
        setHover(pieceAt(event->position().toPoint()));
}

void ReportTextEdit::mousePressEvent(QMouseEvent *event)
{
    m_pressPoint = event->position().toPoint();
    const Piece piece = pieceAt(m_pressPoint);
    m_pressOnLink = event->button() == Qt::LeftButton && piece.style >= 0 && isLinkStyle(piece.style);
    QTextEdit::mousePressEvent(event);
}

void ReportTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (!m_pressOnLink || event->button() != Qt::LeftButton)
        return;
    // Reset before the checks below, so a rejected click leaves nothing pending. Movement is the
    // sum of both axes: 2 across and 2 down makes 4 and is still a click, 3 and 2 makes 5 and is a
    // drag.
    m_pressOnLink = false;
    // A drag that selects text is no click.
    if ((event->position().toPoint() - m_pressPoint).manhattanLength() > 4 || textCursor().hasSelection())
        return;
    // Looked up again, so the link reported is the one under the release point.
    const Piece piece = pieceAt(event->position().toPoint());
    if (piece.style >= 0 && isLinkStyle(piece.style))
        Q_EMIT linkClicked(piece.style, piece.tag, piece.text);
}

void ReportTextEdit::leaveEvent(QEvent *event)
{
    // No more moves arrive once the pointer is outside, so the hot look has to end here.
    clearHover();
    QTextEdit::leaveEvent(event);
}

// Dragged files pass through to the window, which opens them.
void ReportTextEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QTextEdit::dragEnterEvent(event);
}

void ReportTextEdit::dragMoveEvent(QDragMoveEvent *event)
{
    // Moves need the same test as the entry, or QTextEdit would handle the drag itself.
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

// Files dropped onto the report open like files dropped onto the window; they are never put into
// the report itself.
bool ReportTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return !source->hasUrls() && QTextEdit::canInsertFromMimeData(source);
}

void ReportTextEdit::insertFromMimeData(const QMimeData *source)
{
    // Pasting comes through here as well as dropping, so copied files are kept out of the text
    // too.
    if (!source->hasUrls())
        QTextEdit::insertFromMimeData(source);
}

} // namespace telvor::gui
