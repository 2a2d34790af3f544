#pragma once

#include "LocationList.h"
#include "ReportSink.h"

#include <QChar>
#include <QString>

namespace telvor {

class TextSource;

// The output operations every section writer writes through, to whichever target is active: the
// screen (the default), the find buffer, or a work area of printing and export. What is common to
// all targets is decided here once — items in muted styles are dropped unless the view shows all
// tags, the full stop is added only where the text does not already end in a punctuation mark, the
// generation label is formed, every item is tagged with its location record — and each target says
// what an operation means for it.
//
// Ownership: the writer refers to the texts and the sinks it is given and owns neither; they must
// outlive it (the screen) or the scope that uses them (any other target). It owns the location list.
class ReportOutput {
public:
    // Makes a target active for as long as the scope lives; the previous target (the screen)
    // returns when the scope ends, however the operation that used it ended.
    class TargetScope {
    public:
        TargetScope(const TargetScope &) = delete;
        TargetScope &operator=(const TargetScope &) = delete;
        ~TargetScope();

    private:
        friend class ReportOutput;
        TargetScope(ReportOutput &output, ReportSink &sink);
        ReportOutput &m_output;
        ReportSink *m_previous;
    };

    explicit ReportOutput(const TextSource &texts);
    ReportOutput(const ReportOutput &) = delete;
    ReportOutput &operator=(const ReportOutput &) = delete;

    // The screen target, active outside every TargetScope; null writes nowhere. Set it while no
    // scope is open.
    void setScreen(ReportSink *screen);
    [[nodiscard]] TargetScope useTarget(ReportSink &sink) { return TargetScope(*this, sink); }
    OutputTarget target() const { return m_sink->target(); }

    // All Tags mode writes items in muted styles; Selected Tags mode (the default) drops them.
    void setAllTags(bool allTags) { m_allTags = allTags; }
    bool allTags() const { return m_allTags; }

    LocationList &locations() { return m_locations; }
    const LocationList &locations() const { return m_locations; }
    LocationTag CurrentTag() const { return m_locations.currentIndex(); }

    // A text item; paragraph −1 continues the current paragraph, any other value starts a new
    // paragraph in that paragraph style (with an empty text: an empty paragraph).
    void AddText(const QString &text, int style, int paragraph = -1) { AddText(text, style, paragraph, CurrentTag()); }
    void AddText(const QString &text, int style, int paragraph, LocationTag tag);
    // Ends a section visibly.
    void AddSeparator() { AddSeparator(CurrentTag()); }
    void AddSeparator(LocationTag tag);
    // Ends the last text with c unless it already ends with one of ! , . : ; ?
    void AddPunctuation(QChar c = u'.');
    // Appends text to the last text written.
    void AppendToLastItem(const QString &text);
    // A rule between generations with its label (GenerationLabel) and text.
    void AddGenerationRule(const QString &text, int depth);
    // Two empty centred paragraphs and the text centred as a subheading.
    void AddMessage(const QString &text);

    // Whether the active target keeps location records: where it does not (find), a writer need
    // not make the ids of its links.
    bool recordsLocations() const { return m_recordLocations; }

    // Called first by every section writer.
    void BeginLocation(const QString &sectionId)
    {
        if (m_recordLocations)
            m_locations.BeginLocation(sectionId);
    }
    // The link pattern: SetJumpTarget(target), the link text in a link style, SetJumpTarget({}).
    void SetJumpTarget(const QString &sectionId)
    {
        if (m_recordLocations)
            m_locations.SetJumpTarget(sectionId);
    }

    // The label of a generation rule at a depth: the text of ~XGEN followed by depth + 1 when ~XGEN
    // is printed; otherwise "+15" for depths 15 to 24, "+25" for 25 to 34, …; empty up to depth 14.
    static QString GenerationLabel(const TextSource &texts, int depth);
    static bool isPunctuationMark(QChar c);

private:
    // False when the view mode hides the style; remembers that the item was dropped.
    bool written(int style);

    const TextSource &m_texts;
    ReportSink *m_screen;
    ReportSink *m_sink;
    LocationList m_locations;
    bool m_allTags = false;
    // Whether the active target uses the items' location records.
    bool m_recordLocations = true;
    // The last text item was dropped: what would be appended to it is dropped too.
    bool m_lastDropped = false;
};

} // namespace telvor
