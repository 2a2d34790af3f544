/*
 * Turns the calls of the report writers into items of a work area. Separators and generation rules
 * are built in one shared way, while text is handled in two: the screen target joins like pieces
 * into one item and makes tabs items of their own, and the other target adds an item per text and
 * can pass a full area on to a drain. Both continue from the last text item, so it must stay in
 * the area between calls.
 */
#include "ItemTargets.h"

#include "ReportStyles.h"

namespace telvor {

void ItemTarget::addSeparator(LocationTag tag)
{
    m_area.addText(QString(), TextStyle::Normal, ParagraphStyle::FirstLevel, tag);
    m_area.addLine(tag);
    if (isPaginated(m_target))
        m_area.addPageBreak();
    m_area.addText(QString(), TextStyle::Normal, ParagraphStyle::FirstLevel, tag);
}

// False means there is no text item; an empty last item gives true with a null character, so the
// caller must tell the two apart.
bool ItemTarget::lastText(QChar &last) const
{
    const WorkArea::Item *item = m_area.lastTextItem();
    if (!item)
        return false;
    last = item->text.isEmpty() ? QChar() : item->text.back();
    return true;
}

void ItemTarget::appendToLastItem(const QString &text)
{
    if (WorkArea::Item *item = m_area.lastTextItem())
        item->text += text;
}

void ItemTarget::addGenerationRule(const QString &label, const QString &text, LocationTag tag)
{
    m_area.addText(QString(), TextStyle::Normal, ParagraphStyle::Centred, tag);
    m_area.beginTable(tag);
    if (!label.isEmpty()) {
        m_area.addCell(LabelCellPercent, tag);
        m_area.addText(label, TextStyle::Normal, ParagraphStyle::PlainLeft, tag);
    }
    // The line takes the width the other cells leave: with 20 percent for the label and 30 for the
    // text it gets 50, or 70 without a label.
    m_area.addCell(100 - TextCellPercent - (label.isEmpty() ? 0 : LabelCellPercent), tag);
    m_area.addLine(tag);
    m_area.addCell(TextCellPercent, tag);
    m_area.addText(text, TextStyle::Normal, ParagraphStyle::PlainLeft, tag);
    m_area.endTable(tag);
}

// The paragraph number goes to the first piece or tab, and the rest continue with −1: "a", tab,
// "b" in paragraph 3 gives "a" with 3, then the tab and "b" with −1. Empty pieces around tabs are
// left out.
void ScreenItemTarget::addText(const QString &text, int style, int paragraph, LocationTag tag)
{
    qsizetype tab = text.indexOf(u'\t');
    if (tab < 0) {
        addPiece(text, style, paragraph, tag);
        return;
    }
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = tab < 0 ? text.size() : tab;
        if (end > start) {
            addPiece(text.mid(start, end - start), style, paragraph, tag);
            paragraph = -1;
        }
        if (tab < 0)
            return;
        m_area.addTab(style, paragraph, tag);
        paragraph = -1;
        start = tab + 1;
        tab = text.indexOf(u'\t', start);
    }
}

void ScreenItemTarget::addPiece(const QString &piece, int style, int paragraph, LocationTag tag)
{
    if (paragraph < 0) {
        WorkArea::Item *last = m_area.lastTextItem();
        // The tag must match as well as the style, or the joined text would carry the wrong
        // location.
        if (last && last->style == style && last->tag == tag) {
            last->text += piece;
            return;
        }
    }
    m_area.addText(piece, style, paragraph, tag);
}

void ScreenItemTarget::addPunctuation(QChar c)
{
    if (WorkArea::Item *last = m_area.lastTextItem())
        last->text += c;
}

void WorkAreaTarget::setDrain(int limit, Drain drain)
{
    m_drainLimit = limit;
    m_drain = std::move(drain);
}

void WorkAreaTarget::addText(const QString &text, int style, int paragraph, LocationTag tag)
{
    m_area.addText(text, style, paragraph, tag);
    if (m_drain && m_area.size() >= m_drainLimit) {
        // The last item is held back and becomes the first of the emptied area, so punctuation or
        // appended text that follows still finds it. With a limit of 1000, the drain gets 999
        // items.
        WorkArea::Item last = m_area.takeLast();
        m_drain(m_area);
        m_area.clear();
        m_area.addItem(std::move(last));
    }
}

void WorkAreaTarget::addPunctuation(QChar c)
{
    // The character becomes an item of its own in the last item's style and location; without a
    // text item it is dropped.
    if (const WorkArea::Item *last = m_area.lastTextItem())
        m_area.addText(QString(c), last->style, -1, last->tag);
}

} // namespace telvor
