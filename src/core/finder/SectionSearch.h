#pragma once

#include "report/FindBufferTarget.h"
#include "report/WholeReport.h"

#include <QString>
#include <QStringView>

#include <functional>

namespace telvor {

class ReportOutput;
class SectionList;

// How a search runs: case, whole words only, and its direction.
struct FindOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool down = true;
};

// The characters that may stand before and after a whole-word match: blank, punctuation, brackets,
// quotes (plain and typographic), slashes, arithmetic signs and the no-break space.
bool IsFindWordSeparator(QChar c);

// The first match of `needle` in `text` that starts at `from` or later (down), or the last that
// starts at `from` or earlier (up; `from` −1 means the end). −1 when there is none or the needle
// is empty. A paragraph mark of the find buffer counts as a separator.
qsizetype FindInText(QStringView text, QStringView needle, const FindOptions &options, qsizetype from = -1);

// Searches the report section by section without showing it: each section is written into a find
// buffer through the report's output and searched, so that the whole report is searched, not only
// what the view holds. Nothing of the report is kept between sections.
//
// Ownership: the search refers to the output, the section list and the writer, which must stay as
// they are while it runs (one report).
class SectionSearch {
public:
    SectionSearch(ReportOutput &output, const SectionList &sections, SectionWriterFunction writeSection);

    struct Result {
        int position = -1;    // of the first section that matches; −1 when none does
        qsizetype offset = -1; // of the match in that section's find buffer text
        bool stopped = false; // keepGoing said stop
    };

    // Searches the sections after `start` (down) or before it (up), `start` excluded; keepGoing is
    // asked before each section with its position and may stop the search.
    Result run(const QString &needle, const FindOptions &options, int start,
               const std::function<bool(int position)> &keepGoing = {});

    // The find buffer text of the section last searched.
    QString lastText() const { return m_buffer.text(); }

private:
    ReportOutput &m_output;
    const SectionList &m_sections;
    SectionWriterFunction m_writeSection;
    FindBufferTarget m_buffer;
};

} // namespace telvor
