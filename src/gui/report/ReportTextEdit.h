#pragma once

#include "ReportFormats.h"

#include <QTextEdit>

namespace telvor::gui {

// The editable text of the report view. It shows what the view lays out and leaves the choice of
// sections to the view: the keys and the wheel that move far or by pages are reported back, links
// react to the pointer (the hot look, a pointing hand) and clicks on them are reported, and Insert
// switches between inserting and overwriting.
class ReportTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit ReportTextEdit(QWidget *parent = nullptr);

    void setFormats(const ReportFormats *formats) { m_formats = formats; }

    // The piece of text under a viewport point: its style and tag, and where it lies in the
    // document; style −1 when there is no text there.
    struct Piece {
        int style = -1;
        int tag = -1;
        int start = 0;
        int length = 0;
        QString text;
    };
    Piece pieceAt(const QPoint &viewportPoint) const;
    // The link under the pointer loses its hot look (the document was rewritten under it).
    void clearHover();

Q_SIGNALS:
    void homeEndRequested(bool end);  // Ctrl+Home, Ctrl+End
    void scrolledByKeyOrWheel();      // after the view has moved by a key or the wheel
    void linkClicked(int style, int tag, const QString &text);
    void overwriteModeToggled(bool overwrite);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void setHover(const Piece &piece);

    const ReportFormats *m_formats = nullptr;
    int m_hoverStart = -1;
    QPoint m_pressPoint;
    bool m_pressOnLink = false;
};

} // namespace telvor::gui
