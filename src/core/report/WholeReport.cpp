#include "WholeReport.h"

#include "ItemTargets.h"
#include "ReportOutput.h"
#include "SectionList.h"

namespace telvor {

namespace {

// The number of items a work area holds before they are handed on in the middle of a section.
constexpr int SectionPartItems = 4096;

} // namespace

bool WriteWholeReport(ReportOutput &output, const SectionList &sections, OutputTarget target,
                      const SectionWriterFunction &writeSection, const std::function<bool(const WorkArea &)> &take,
                      const std::function<bool()> &keepGoing)
{
    WorkAreaTarget workArea(target);
    bool written = true;
    // A long section goes out in parts as it is written; after a failed part the rest of the
    // section is dropped.
    workArea.setDrain(SectionPartItems, [&take, &written](const WorkArea &part) {
        if (written)
            written = take(part);
    });
    const ReportOutput::TargetScope scope = output.useTarget(workArea);
    const bool exporting = target != OutputTarget::Print;
    LocationList &locations = output.locations();
    const int locationsBefore = locations.size();
    for (int position = 0; position < sections.size() && written; ++position) {
        if (keepGoing && !keepGoing()) {
            written = false;
            break;
        }
        workArea.area().clear();
        if (exporting)
            workArea.area().addAnchor(u'A' + QString::number(position));
        writeSection(sections.at(position));
        if (written)
            written = take(workArea.area());
        locations.truncate(locationsBefore);
    }
    workArea.area().clear();
    locations.truncate(locationsBefore);
    return written;
}

ExportResult ExportWholeReport(ReportOutput &output, const SectionList &sections,
                               const SectionWriterFunction &writeSection, ExportWriter &writer, const QString &path,
                               ExportDocumentInfo info, const std::function<bool()> &keepGoing)
{
    ExportResult result;
    const LocationList &locations = output.locations();
    info.sectionLinks = [&locations, &sections](LocationTag tag) {
        const TLocJump *record = locations.record(tag);
        if (!record || record->JumpID.isEmpty())
            return -1;
        return sections.SectionIndexOf(record->JumpID);
    };
    if (!writer.begin(path, info)) {
        result.error = writer.errorString();
        return result;
    }
    bool failed = false;
    const bool complete = WriteWholeReport(
        output, sections, writer.target(), writeSection,
        [&writer, &failed](const WorkArea &area) {
            failed = !writer.write(area);
            return !failed;
        },
        keepGoing);
    if (!complete) {
        result.error = failed ? writer.errorString() : QString();
        result.stopped = !failed;
        writer.cancel();
        return result;
    }
    if (!writer.commit()) {
        result.error = writer.errorString();
        writer.cancel();
        return result;
    }
    result.written = true;
    return result;
}

} // namespace telvor
