#pragma once

#include "OutputTarget.h"
#include "ExportWriter.h"

#include <QString>

#include <functional>

namespace telvor {

class ReportOutput;
class SectionList;
class WorkArea;

// Writes one section of the report by its id, through the output's active target (the report's
// section dispatch).
using SectionWriterFunction = std::function<void(const QString &sectionId)>;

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

// The whole report through a format writer into the file at path, its links resolved to the anchors
// of the sections they open ("#A" + SectionIndexOf of the link's target). The file appears only
// when complete: a failed or stopped export leaves no file, and a file that was there as it was.
ExportResult ExportWholeReport(ReportOutput &output, const SectionList &sections,
                               const SectionWriterFunction &writeSection, ExportWriter &writer, const QString &path,
                               ExportDocumentInfo info, const std::function<bool()> &keepGoing = {});

} // namespace telvor
