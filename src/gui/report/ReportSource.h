#pragma once

#include "finder/ParallelSectionSearch.h"

#include <QString>

namespace telvor {
class ReportOutline;
class SectionList;
} // namespace telvor

namespace telvor::gui {

// Where the report view gets its sections from: the report's ordered section ids and a writer that
// writes one section through the report's output operations (into the screen target while the
// view asks). The view never holds the report; it asks for the sections around what is shown.
//
// Ownership: the view refers to the source and owns nothing of it; whoever builds a report keeps the
// source, its section list and everything the writer reads unchanged until it takes the source away
// from the view (ReportView::setSource(nullptr)) before rebuilding.
class ReportSource {
public:
    virtual ~ReportSource() = default;
    virtual const SectionList &sections() const = 0;
    virtual void WriteSection(const QString &sectionId) = 0;
    // The report's outline for the contents tree; null when the source has none.
    virtual const ReportOutline *outline() const { return nullptr; }
    // Whether find may write sections on threads of its own, each through makeSearchWriters; a
    // source that cannot leaves find writing through the view's output on the window thread.
    virtual bool writesOnSeveralThreads() const { return false; }
    virtual SectionWriterSet makeSearchWriters() { return {}; }
};

} // namespace telvor::gui
