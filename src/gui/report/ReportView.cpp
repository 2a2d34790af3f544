#include "ReportView.h"

#include "ReportTextEdit.h"
#include "SectionLayout.h"
#include "report/ReportOutput.h"
#include "report/SectionList.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace telvor::gui {

namespace {

// Scrolling writes sections again and again, and each writing adds location records and, in the
// document, text formats (a format carries its piece's location tag) that outlive the sections
// dropped. The sections shown need a few thousand of each at most; when those of sections dropped
// long ago pile up to these numbers, the shown sections are written again into a fresh document
// and list, so that the view's memory stays flat however long the user scrolls.
constexpr int LocationRecordsBeforeCompacting = 50000;
constexpr int TextFormatsBeforeCompacting = 8000;

} // namespace

ReportView::ReportView(ReportOutput &output, QWidget *parent)
    : QWidget(parent), m_output(output), m_formats(std::make_unique<ReportFormats>(0)),
      m_edit(new ReportTextEdit(this)), m_bar(new QScrollBar(Qt::Vertical, this))
{
    m_output.setScreen(&m_target);
    m_edit->setFormats(m_formats.get());
    m_edit->document()->setUndoRedoEnabled(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_bar);
    m_bar->setRange(0, 0);
    m_bar->setPageStep(1);
    m_bar->setSingleStep(1);
    m_bar->hide();

    connect(m_bar, &QScrollBar::actionTriggered, this, &ReportView::onBarAction);
    connect(m_edit, &ReportTextEdit::homeEndRequested, this, [this](bool end) {
        if (!canWrite())
            return;
        ShowSection(end ? QStringLiteral("B") : QStringLiteral("H"));
    });
    connect(m_edit, &ReportTextEdit::scrolledByKeyOrWheel, this, &ReportView::afterUserScroll);
    connect(m_edit, &ReportTextEdit::linkClicked, this, &ReportView::onLinkClicked);
    connect(m_edit, &ReportTextEdit::overwriteModeToggled, this, &ReportView::overwriteModeChanged);
}

ReportView::~ReportView() { m_output.setScreen(nullptr); }

QTextDocument *ReportView::document() const { return m_edit->document(); }

void ReportView::setSource(ReportSource *source)
{
    m_source = source;
    if (!source)
        clear();
}

bool ReportView::canWrite() const { return m_source && !m_frozen && !m_source->sections().isEmpty(); }

void ReportView::setTextSizeLevel(int level)
{
    if (level == m_formats->textSizeLevel())
        return;
    m_formats = std::make_unique<ReportFormats>(level);
    m_edit->setFormats(m_formats.get());
    if (canWrite())
        RefreshTotalisReport();
}

void ReportView::beginWriting()
{
    if (m_writeDepth++ > 0)
        return;
    m_edit->clearHover();
    m_edit->setUpdatesEnabled(false);
    // Undo covers the user's edits only, and only until the sections are written again.
    document()->setUndoRedoEnabled(false);
}

void ReportView::endWriting()
{
    if (--m_writeDepth > 0)
        return;
    document()->setUndoRedoEnabled(true);
    m_edit->setUpdatesEnabled(true);
}

void ReportView::clear()
{
    beginWriting();
    clearDocument();
    endWriting();
    m_output.locations().clear();
    m_target.area().clear();
    m_first = m_last = -1;
    m_currentSection.clear();
    m_bar->hide();
}

// ---- Writing sections ---------------------------------------------------------------------------

void ReportView::layOutSection(int position, QTextCursor &cursor)
{
    m_target.area().clear();
    m_source->WriteSection(m_source->sections().at(position));
    // One edit for the whole section: the document is laid out again once, not after every piece.
    cursor.beginEditBlock();
    SectionLayout(*m_formats, cursor, position).write(m_target.area());
    cursor.endEditBlock();
    m_target.area().clear();
}

QTextCursor ReportView::cursorForAppending()
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!m_blank)
        cursor.insertBlock();
    m_blank = false;
    return cursor;
}

void ReportView::clearDocument()
{
    document()->clear();
    m_blank = true;
}

void ReportView::appendSection(int position)
{
    QTextCursor cursor = cursorForAppending();
    layOutSection(position, cursor);
}

void ReportView::prependSection(int position)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    // A paragraph of its own for the new section; the old first paragraph keeps its format.
    const QTextBlock first = document()->firstBlock();
    cursor.insertBlock(first.blockFormat(), first.charFormat());
    cursor.movePosition(QTextCursor::Start);
    layOutSection(position, cursor);
}

void ReportView::appendScreenItems(int sectionPosition)
{
    beginWriting();
    QTextCursor cursor = cursorForAppending();
    cursor.beginEditBlock();
    SectionLayout(*m_formats, cursor, sectionPosition).write(m_target.area());
    cursor.endEditBlock();
    m_target.area().clear();
    endWriting();
}

void ReportView::AddMessage(const QString &text)
{
    m_target.area().clear();
    m_output.AddMessage(text);
    appendScreenItems(-1);
}

void ReportView::appendParagraph(const QString &text, int style, int paragraph)
{
    m_target.area().clear();
    m_output.AddText(text, style, paragraph);
    appendScreenItems(-1);
}

// ---- Geometry -------------------------------------------------------------------------------------

int ReportView::viewHeight() const { return m_edit->viewport()->height(); }

qreal ReportView::documentHeight() const
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    // Asking for the last paragraph's place lays the whole document out.
    layout->blockBoundingRect(document()->lastBlock());
    return layout->documentSize().height();
}

qreal ReportView::blockTop(int documentPosition) const
{
    return document()->documentLayout()->blockBoundingRect(document()->findBlock(documentPosition)).top();
}

void ReportView::setScrollTop(qreal top)
{
    QScrollBar *scroll = m_edit->verticalScrollBar();
    const qreal height = documentHeight();
    // The text's scroll range follows the document's size; make sure it already knows the new one.
    Q_EMIT document()->documentLayout()->documentSizeChanged(document()->documentLayout()->documentSize());
    scroll->setMaximum(std::max(0, int(height) - viewHeight()));
    scroll->setValue(int(top));
}

std::vector<ReportView::SectionSpan> ReportView::sectionSpans() const
{
    std::vector<SectionSpan> spans;
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    int previous = -2;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int section = ReportFormats::sectionOf(block.blockFormat());
        if (section == previous)
            continue;
        previous = section;
        spans.push_back({section, block.position(), layout->blockBoundingRect(block).top()});
    }
    return spans;
}

int ReportView::sectionAtPosition(int documentPosition) const
{
    return ReportFormats::sectionOf(document()->findBlock(documentPosition).blockFormat());
}

QString ReportView::topSection() const
{
    if (!m_source || m_first < 0)
        return {};
    const int top = m_edit->verticalScrollBar()->value();
    int position = document()->documentLayout()->hitTest(QPointF(0, top), Qt::FuzzyHit);
    if (position < 0)
        position = 0;
    int section = sectionAtPosition(position);
    if (section < 0)
        section = m_first;
    const SectionList &list = m_source->sections();
    return section < list.size() ? list.at(section) : QString();
}

// ---- Showing and extending ------------------------------------------------------------------------

void ReportView::ShowSection(const QString &sectionId)
{
    if (!canWrite() || sectionId.isEmpty())
        return;
    const SectionList &list = m_source->sections();
    const int position = list.SectionIndexOf(sectionId);
    beginWriting();
    clearDocument();
    m_output.locations().clear();
    m_first = m_last = position;
    QTextCursor cursor = cursorForAppending();
    layOutSection(position, cursor);
    setScrollTop(0);
    ExtendView();
    m_bar->setRange(0, list.size() - 1);
    m_bar->show();
    setBarPosition(position);
    endWriting();
    m_currentSection = list.at(position);
    Q_EMIT sectionShown(m_currentSection);
}

void ReportView::RefreshTotalisReport()
{
    if (!canWrite())
        return;
    QString section = m_currentSection;
    if (section.isEmpty())
        section = topSection();
    if (section.isEmpty())
        section = QStringLiteral("H");
    ShowSection(section);
}

// Keeps the sections within about two view heights above and below the visible part, by whole
// sections: sections before the first are put in front while the view is near the top; sections far
// above or far below are dropped; sections after the last are added while the view nears the end.
// No section that holds part of a selection is dropped. What the user sees does not move.
void ReportView::ExtendView()
{
    if (!canWrite() || m_extending || m_first < 0)
        return;
    m_extending = true;
    beginWriting();
    const qreal h = std::max(1, viewHeight());
    const qreal top = m_edit->verticalScrollBar()->value();
    const QTextCursor selection = m_edit->textCursor();
    const bool hasSelection = selection.hasSelection();
    const int selectionFirst = hasSelection ? sectionAtPosition(selection.selectionStart()) : -1;
    const int selectionLast = hasSelection ? sectionAtPosition(selection.selectionEnd()) : -1;
    const int count = m_source->sections().size();
    qreal added = 0;
    qreal removed = 0;

    if (top < 2 * h && m_first > 0) {
        // Grow upwards; a cursor on the old first paragraph follows it to its new place.
        QTextCursor oldStart(document());
        const qreal oldTop = blockTop(0);
        while (m_first > 0) {
            prependSection(--m_first);
            added = blockTop(oldStart.position()) - oldTop;
            if (top + added >= 2 * h)
                break;
        }
    } else if (top > 3 * h) {
        // Shrink at the top: drop the sections that end more than two view heights above.
        const std::vector<SectionSpan> spans = sectionSpans();
        size_t keep = 0;
        while (keep + 1 < spans.size() && spans[keep + 1].top < top - 2 * h &&
               (!hasSelection || spans[keep].section < selectionFirst))
            ++keep;
        if (keep > 0) {
            removed = spans[keep].top - spans[0].top;
            const QTextBlockFormat kept = document()->findBlock(spans[keep].start).blockFormat();
            QTextCursor cut(document());
            cut.setPosition(spans[keep].start, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
            // The first paragraph kept its own format only in name: put it back.
            cut.setBlockFormat(kept);
            m_first = spans[keep].section;
        }
    }

    const qreal newTop = top + added - removed;
    const qreal bottom = newTop + h;
    if (documentHeight() - bottom > 2 * h) {
        // Shrink at the bottom: drop the sections that start more than a view height below.
        const std::vector<SectionSpan> spans = sectionSpans();
        size_t firstDropped = spans.size();
        for (size_t i = spans.size(); i-- > 1;) {
            if (spans[i].top <= bottom + h || (hasSelection && spans[i].section <= selectionLast))
                break;
            if (spans[i].section >= 0)
                firstDropped = i;
        }
        if (firstDropped < spans.size()) {
            QTextCursor cut(document());
            cut.setPosition(spans[firstDropped].start - 1);
            cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
            m_last = spans[firstDropped].section - 1;
        }
    } else {
        // Grow downwards.
        while (m_last < count - 1 && documentHeight() < bottom + h)
            appendSection(++m_last);
    }
    setScrollTop(newTop);
    endWriting();
    m_extending = false;
    compactLocations();
}

void ReportView::compactLocations()
{
    if ((m_output.locations().size() < LocationRecordsBeforeCompacting &&
         document()->allFormats().size() < TextFormatsBeforeCompacting) ||
        m_edit->textCursor().hasSelection())
        return;
    const qreal top = m_edit->verticalScrollBar()->value();
    const qreal firstTop = blockTop(0);
    beginWriting();
    clearDocument();
    m_output.locations().clear();
    const int first = m_first;
    const int last = m_last;
    QTextCursor cursor = cursorForAppending();
    layOutSection(first, cursor);
    for (int position = first + 1; position <= last; ++position)
        appendSection(position);
    setScrollTop(top - firstTop + blockTop(0));
    endWriting();
}

void ReportView::setBarPosition(int position)
{
    if (m_inBarAction)
        m_bar->setSliderPosition(position);
    else
        m_bar->setValue(position);
}

void ReportView::MoveRVScrollbar()
{
    if (!m_source || m_first < 0)
        return;
    setBarPosition(m_source->sections().SectionIndexOf(topSection()));
}

// ---- The user's scrolling -------------------------------------------------------------------------

void ReportView::afterUserScroll()
{
    ExtendView();
    MoveRVScrollbar();
    m_currentSection.clear();
}

void ReportView::scrollByPixels(int pixels)
{
    QScrollBar *scroll = m_edit->verticalScrollBar();
    scroll->setValue(scroll->value() + pixels);
    afterUserScroll();
}

void ReportView::scrollLines(int lines) { scrollByPixels(lines * m_formats->pointSize()); }

void ReportView::scrollPages(int pages) { scrollByPixels(pages * viewHeight()); }

void ReportView::onBarAction(int action)
{
    if (m_inBarAction || !canWrite())
        return;
    m_inBarAction = true;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        scrollLines(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        scrollLines(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        scrollPages(1);
        break;
    case QAbstractSlider::SliderPageStepSub:
        scrollPages(-1);
        break;
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum:
    case QAbstractSlider::SliderMove: {
        const int position = std::clamp(m_bar->sliderPosition(), 0, m_source->sections().size() - 1);
        ShowSection(m_source->sections().at(position));
        break;
    }
    default:
        break;
    }
    m_inBarAction = false;
}

void ReportView::onLinkClicked(int style, int tag, const QString &text)
{
    const TextStyleSheet sheet = textStyleSheet(m_formats->textSizeLevel());
    const LinkKind kind = style >= 0 && style < TextStyle::Count ? sheet[size_t(style)].link : LinkKind::None;
    if (kind == LinkKind::File) {
        QDesktopServices::openUrl(QUrl::fromUserInput(text.trimmed()));
        return;
    }
    if (kind == LinkKind::EMail) {
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + text.trimmed()));
        return;
    }
    if (kind != LinkKind::Section || !canWrite())
        return;
    const TLocJump *record = m_output.locations().record(tag);
    if (!record || record->JumpID.isEmpty())
        return;
    const QString from = record->LocID;
    const QString to = record->JumpID;
    ShowSection(to);
    Q_EMIT linkFollowed(from, to);
}

} // namespace telvor::gui
