#pragma once

#include "ReportFormats.h"
#include "ReportSource.h"
#include "report/ItemTargets.h"

#include <QWidget>

#include <memory>
#include <vector>

class QScrollBar;
class QTextCursor;
class QTextDocument;

namespace telvor {
class ReportOutput;
}

namespace telvor::gui {

class ReportTextEdit;

// The report on screen. The view holds a window of consecutive whole sections around what is
// shown, never the report: ShowSection clears it and writes one section, ExtendView writes the
// sections before and after as the user scrolls and drops sections far away, so that a report of
// any length opens and scrolls at once. Its scroll bar runs over section positions, not pixels;
// the text's own scroll bar is hidden.
//
// Ownership and lifetime: the view owns its document and its screen target, and makes that target
// the screen of `output`, which must outlive it. It refers to the report source it is given (see
// ReportSource) and writes sections only while it has one and is not frozen. Edits the user makes
// (with undo and redo) live in the sections on screen until those sections are written again.
class ReportView : public QWidget {
    Q_OBJECT
public:
    explicit ReportView(ReportOutput &output, QWidget *parent = nullptr);
    ~ReportView() override;

    // The report to show; null when there is none (while a report is built, or after New).
    void setSource(ReportSource *source);
    ReportSource *source() const { return m_source; }
    // While frozen (a run is busy and the model is being rebuilt) the view writes no section and
    // scrolling does not extend it; what it shows stays and still paints.
    void setFrozen(bool frozen) { m_frozen = frozen; }
    bool isFrozen() const { return m_frozen; }

    // Empties the view and the location list and hides the scroll bar.
    void clear();
    // Shows the report from a section on: an empty or unknown id shows the first section.
    void ShowSection(const QString &sectionId);
    // Shows the report again from the current section, or from the one at the top, or from "H".
    void RefreshTotalisReport();
    // Grows and shrinks the window of sections around the visible part (see the .cpp).
    void ExtendView();
    // Puts the scroll bar on the section at the top of the view.
    void MoveRVScrollbar();

    // Paragraphs that belong to no section: a message (two empty centred paragraphs and the text as
    // a subheading), or text in a style as a paragraph of its own at the end.
    void AddMessage(const QString &text);
    void appendParagraph(const QString &text, int style, int paragraph);

    // The section set by ShowSection; cleared by every scroll.
    const QString &currentSection() const { return m_currentSection; }
    // The section at the top of the view (empty without a report).
    QString topSection() const;
    // The sections held: first and last position (−1, −1 when none).
    int firstShown() const { return m_first; }
    int lastShown() const { return m_last; }

    void setTextSizeLevel(int level);
    const ReportFormats &formats() const { return *m_formats; }

    ReportTextEdit *textEdit() const { return m_edit; }
    QScrollBar *sectionBar() const { return m_bar; }
    QTextDocument *document() const;
    ReportOutput &output() { return m_output; }

    // Scrolling as the user does it, each followed by what the view does after a scroll.
    void scrollByPixels(int pixels);
    void scrollLines(int lines);
    void scrollPages(int pages);

Q_SIGNALS:
    void sectionShown(const QString &sectionId);
    // A link to a section was clicked: the section has been shown.
    void linkFollowed(const QString &fromSection, const QString &toSection);
    void overwriteModeChanged(bool overwrite);

private:
    struct SectionSpan {
        int section;   // position in the section list
        int start;     // document position of its first paragraph
        qreal top;     // y of its first paragraph
    };

    void afterUserScroll();
    void onBarAction(int action);
    void onLinkClicked(int style, int tag, const QString &text);
    bool canWrite() const;
    // Writes a section into the screen target and lays it out at the cursor.
    void layOutSection(int position, QTextCursor &cursor);
    void appendSection(int position);
    void prependSection(int position);
    void appendScreenItems(int sectionPosition);
    // A cursor in an empty paragraph at the end, made for what is written next.
    QTextCursor cursorForAppending();
    void clearDocument();
    std::vector<SectionSpan> sectionSpans() const;
    int sectionAtPosition(int documentPosition) const;
    qreal documentHeight() const;
    qreal blockTop(int documentPosition) const;
    int viewHeight() const;
    void setScrollTop(qreal top);
    void setBarPosition(int position);
    void beginWriting();
    void endWriting();
    // Rewrites the shown sections when the location records or text formats of sections already
    // dropped pile up.
    void compactLocations();

    ReportOutput &m_output;
    ScreenItemTarget m_target;
    std::unique_ptr<ReportFormats> m_formats;
    ReportTextEdit *m_edit;
    QScrollBar *m_bar;
    ReportSource *m_source = nullptr;
    bool m_frozen = false;
    int m_first = -1;
    int m_last = -1;
    QString m_currentSection;
    bool m_inBarAction = false;
    bool m_extending = false;
    int m_writeDepth = 0;
    // Nothing has been written since the document was cleared: its one empty paragraph is free.
    bool m_blank = true;
};

} // namespace telvor::gui
