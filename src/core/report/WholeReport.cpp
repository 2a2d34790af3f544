/*
 * Runs the report's sections through work areas, either handing each area to a callback or turning
 * it into pieces of an export file. WriteWholeReport does the first on the calling thread through
 * one output. ExportWholeReport does the second: each ExportPieceMaker writes sections with its
 * own writer set and formats them, and WriteSectionsInPieces passes the pieces to the export
 * writer in report order. In both, a section's location records must last until its links are
 * resolved, and are then cut back to the count noted at the start.
 */
#include "WholeReport.h"

#include "ItemTargets.h"
#include "ReportOutput.h"
#include "SectionList.h"
#include "SectionPieces.h"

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
    // Declared after workArea so that it is destroyed first, while the target it refers to still
    // exists.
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

namespace {

// Writes one thread's sections into a work area of the export's target and makes them into pieces of
// the format, resolving the links of each section while its area is in hand.
class ExportPieceMaker final : public SectionPieceMaker {
public:
    // info is taken by value because each maker puts in a link resolver bound to the location
    // records of its own output.
    ExportPieceMaker(SectionWriterSet set, const SectionList &sections, const ExportWriter &writer,
                     ExportDocumentInfo info)
        : m_set(std::move(set)), m_workArea(writer.target()), m_scope(m_set.output->useTarget(m_workArea)),
          m_locationsBefore(m_set.output->locations().size())
    {
        const LocationList &locations = m_set.output->locations();
        // Gives -1 for a link that has no record or no target. Otherwise the index matches the
        // anchor number that writeSection() sets, so a link to the section at position 12 leads to
        // A12.
        info.sectionLinks = [&locations, &sections](LocationTag tag) {
            const TLocJump *record = locations.record(tag);
            if (!record || record->JumpID.isEmpty())
                return -1;
            return sections.SectionIndexOf(record->JumpID);
        };
        m_format = writer.pieceWriter(info);
        // The callback holds this, so a maker must stay at its address once built.
        m_workArea.setDrain(SectionPartItems, [this](const WorkArea &part) {
            m_format->write(part);
            if (m_format->pendingBytes() >= PieceBytes)
                spillOver();
        });
    }

    // The anchor uses the position in the whole report, not in the piece, so links work across
    // pieces made by different threads. The final write takes what the drain has not already
    // passed on, and must come before the location records are cut back.
    void writeSection(int position, const QString &sectionId) override
    {
        WorkArea &area = m_workArea.area();
        area.clear();
        area.addAnchor(u'A' + QString::number(position));
        m_set.writeSection(sectionId);
        m_format->write(area);
        area.clear();
        // The section's links are resolved: its location records can go.
        m_set.output->locations().truncate(m_locationsBefore);
        if (m_format->pendingBytes() >= PieceBytes)
            spillOver();
    }

    ReportPiece takePiece(bool whole) override { return m_format->takePiece(whole); }

private:
    // The order of these members matters: the scope needs the output and the work area when it is
    // built, and is destroyed before both.
    SectionWriterSet m_set;
    WorkAreaTarget m_workArea;
    ReportOutput::TargetScope m_scope;
    int m_locationsBefore;
    std::unique_ptr<ExportPieceWriter> m_format;
};

} // namespace

ExportResult ExportWholeReport(const SectionList &sections, const SectionWriterSetMaker &makeWriters,
                               ExportWriter &writer, const QString &path, const ExportDocumentInfo &info,
                               const std::function<bool()> &keepGoing, int threads, int pieceSections)
{
    ExportResult result;
    if (!writer.begin(path, info)) {
        result.error = writer.errorString();
        return result;
    }
    // Parts of a large section are taken on the thread that writes them, so writePiece() must not
    // depend on running on the calling thread. Calls still come one at a time.
    const SectionPiecesResult written = WriteSectionsInPieces(
        sections,
        [&] { return std::make_unique<ExportPieceMaker>(makeWriters(), sections, writer, info); },
        [&writer](ReportPiece &piece) { return writer.writePiece(piece); }, keepGoing, threads,
        pieceSections);
    if (!written.complete) {
        result.stopped = written.stopped;
        // A stop is not an error, so the message stays empty then. On a failure it is read before
        // cancel(), so that nothing done there can change it.
        if (!written.stopped)
            result.error = writer.errorString();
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

ExportResult ExportWholeReport(ReportOutput &output, const SectionList &sections,
                               const SectionWriterFunction &writeSection, ExportWriter &writer, const QString &path,
                               const ExportDocumentInfo &info, const std::function<bool()> &keepGoing)
{
    const auto makeWriters = [&output, &writeSection] {
        // The caller's output, not owned.
        return SectionWriterSet{std::shared_ptr<ReportOutput>(&output, [](ReportOutput *) {}), writeSection};
    };
    // One thread only, because makeWriters gives every maker the same output, and its active
    // target and location records cannot serve two sections at once.
    return ExportWholeReport(sections, makeWriters, writer, path, info, keepGoing, 1);
}

} // namespace telvor
