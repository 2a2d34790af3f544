#include "LoadedReportFixture.h"
#include "SavedDocuments.h"

#include "report/DocxWriter.h"
#include "report/HtmlWriter.h"
#include "report/RtfWriter.h"
#include "report/WholeReport.h"

using namespace telvor;
using namespace telvor::test;

namespace {

// A loaded report saved in each format on one thread and on several, in pieces of various sizes.
class ParallelExport : public LoadedReportFixture {
protected:
    void SetUp() override
    {
        load({Generations(40)});
        buildOutline({QStringLiteral("1@I1@")}, true);
        // The model's indexes are left to settle when the threads first walk them, together.
        ASSERT_GT(outline.sections().size(), 100);
    }

    SectionWriterSet makeWriters()
    {
        SectionWriterSet set;
        set.output = std::make_shared<ReportOutput>(table);
        std::shared_ptr<ReportWriter> writer(new ReportWriter(model(), table, *set.output, outline, loops, {}));
        set.writeSection = [writer](const QString &id) { writer->WriteSection(id); };
        return set;
    }

    // The saved file's bytes; of a package, its document and its links' relationships.
    QByteArray exported(ExportWriter &writer, int threads, int pieceSections)
    {
        const QString path = dir.path() + QStringLiteral("/report-%1-%2").arg(threads).arg(pieceSections);
        ExportDocumentInfo info;
        info.title = QStringLiteral("Generations");
        const ExportResult result = ExportWholeReport(
            outline.sections(), [this] { return makeWriters(); }, writer, path, info, {}, threads, pieceSections);
        EXPECT_TRUE(result.written) << result.error.toStdString();
        if (writer.target() == OutputTarget::DocxExport)
            return ZipEntry(path, "word/document.xml") + '\n' + ZipEntry(path, "word/_rels/document.xml.rels");
        return readAll(path);
    }
};

// The pieces close what their sections opened, so that joined they are the file one thread writes
// in one piece: byte for byte, whatever the threads and the piece boundaries (after every section,
// every other section, or a few). The package's document, compressed piece by piece, reads back
// with its checksum.
TEST_F(ParallelExport, PiecesOfAnySizeJoinIntoTheFileOneThreadWrites)
{
    HtmlWriter html;
    RtfWriter rtf;
    DocxWriter docx;
    for (ExportWriter *writer : std::initializer_list<ExportWriter *>{&html, &rtf, &docx}) {
        SCOPED_TRACE(int(writer->target()));
        const QByteArray whole = exported(*writer, 1, outline.sections().size());
        ASSERT_GT(whole.size(), 10000);
        for (const auto &[threads, pieceSections] : {std::pair{3, 1}, std::pair{2, 2}, std::pair{4, 7}}) {
            const QByteArray pieces = exported(*writer, threads, pieceSections);
            EXPECT_TRUE(pieces == whole) << threads << " threads, pieces of " << pieceSections;
        }
    }
}

} // namespace
