#pragma once

#include "ReportSink.h"
#include "WorkArea.h"

#include <functional>

namespace telvor {

// A target that writes items into a work area of its own. What the screen and the work-area
// targets share: a separator is an empty paragraph, a line and another empty paragraph (the last
// one on a new page where the target is paginated); a generation rule is an empty paragraph and a
// borderless table of the label (5 %), a line and the text (10 %); appending goes to the last text.
class ItemTarget : public ReportSink {
public:
    static constexpr int LabelCellPercent = 5;
    static constexpr int TextCellPercent = 10;

    explicit ItemTarget(OutputTarget target) : m_target(target) {}

    WorkArea &area() { return m_area; }
    const WorkArea &area() const { return m_area; }

    OutputTarget target() const override { return m_target; }
    void addSeparator(LocationTag tag) override;
    bool lastText(QChar &last) const override;
    void appendToLastItem(const QString &text) override;
    void addGenerationRule(const QString &label, const QString &text, LocationTag tag) override;

protected:
    WorkArea m_area;

private:
    OutputTarget m_target;
};

// The screen's rules, deciding what the report view shows: every tab of a text becomes a tab item
// of its own, text that continues a paragraph whose last item has the same style and tag is added
// to that item, and punctuation is added to the last item's text. The view has each section written
// here and lays out the items it collected.
class ScreenItemTarget final : public ItemTarget {
public:
    ScreenItemTarget() : ItemTarget(OutputTarget::Screen) {}

    void addText(const QString &text, int style, int paragraph, LocationTag tag) override;
    void addPunctuation(QChar c) override;

private:
    void addPiece(const QString &piece, int style, int paragraph, LocationTag tag);
};

// The hidden work area of printing and export (Print, HtmlExport, RtfExport, DocxExport): text is
// added as it is, punctuation is an item of its own in the last item's style and tag, and on the
// paginated targets each separator starts a new page.
//
// With a drain, the area is handed over whenever it holds limit items, all but its last text item
// (which punctuation and appending may still change), and emptied, so that a section of any length
// (the index of a common surname, a source cited everywhere) is never held whole. Tables are
// written whole between two texts, so a drained area never ends inside one.
class WorkAreaTarget final : public ItemTarget {
public:
    using Drain = std::function<void(const WorkArea &)>;

    explicit WorkAreaTarget(OutputTarget target) : ItemTarget(target) {}

    void setDrain(int limit, Drain drain);

    void addText(const QString &text, int style, int paragraph, LocationTag tag) override;
    void addPunctuation(QChar c) override;

private:
    Drain m_drain;
    int m_drainLimit = 0;
};

} // namespace telvor
