#pragma once

#include "ExportWriter.h"
#include "OutputTarget.h"
#include "SectionWriterSet.h"

#include <QString>

#include <functional>

namespace telvor {

class ReportOutput;
class SectionList;
class WorkArea;

// Writes every section of the list once, in order, into a work area of the target: before each
// section the named anchor "A" + its position (for the exports), then the section; separators start
// a new page where the target is paginated. Each section's work area is handed to take and emptied
// (a long section in several parts as it is written), so the report is never held whole, nor any
// one section. The location records the sections append are dropped after
// take has had them: take resolves the links it needs while it has the area. The output writes to
// the screen again afterwards. False when take fails or keepGoing (asked before every section)
// says stop.
bool WriteWholeReport(ReportOutput &output, const SectionList &sections, OutputTarget target,
                      const SectionWriterFunction &writeSection, const std::function<bool(const WorkArea &)> &take,
                      const std::function<bool()> &keepGoing = {});

// How an export ended.
struct ExportResult {
    bool written = false;
    bool stopped = false; // keepGoing said stop; nothing was left behind
    QString error;        // why the file could not be written
};

// The whole report through a format writer into the file at path: every section once, in order,
// each after the named anchor "A" + its position, its links resolved to the anchors of the sections
// they open ("#A" + SectionIndexOf of the link's target). The sections are written and made into
// pieces of the format on several threads (threads 0: as many as the processor runs at once), each
// with a writer set of its own and pieceSections sections at a time, and the file is written from
// the pieces in order; keepGoing is asked
// on the calling thread every few milliseconds. The file appears only when complete: a failed or
// stopped export leaves no file, and a file that was there as it was.
ExportResult ExportWholeReport(const SectionList &sections, const SectionWriterSetMaker &makeWriters,
                               ExportWriter &writer, const QString &path, const ExportDocumentInfo &info,
                               const std::function<bool()> &keepGoing = {}, int threads = 0,
                               int pieceSections = 64);

// The same through one output on the calling thread alone.
ExportResult ExportWholeReport(ReportOutput &output, const SectionList &sections,
                               const SectionWriterFunction &writeSection, ExportWriter &writer, const QString &path,
                               const ExportDocumentInfo &info, const std::function<bool()> &keepGoing = {});

} // namespace telvor
