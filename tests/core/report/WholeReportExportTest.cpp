#include "report/ExportWriter.h"
#include "report/ReportOutput.h"
#include "report/SectionList.h"
#include "report/WholeReport.h"

#include "MapTextSource.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <set>
#include <vector>

using namespace telvor;

namespace {

// Turns what a thread writes into lines of a piece: "A" + name for an anchor, and the text of a link
// with the position it leads to, each on its own line.
class RecordingPieceWriter : public ExportPieceWriter {
public:
    explicit RecordingPieceWriter(const ExportDocumentInfo &info) : m_info(info) {}

    void write(const WorkArea &area) override
    {
        for (const WorkAreaItem &item : area.items()) {
            if (item.kind == WorkAreaItem::Kind::Anchor)
                m_lines += "anchor " + item.text.toUtf8() + '\n';
            else if (item.kind == WorkAreaItem::Kind::Text && isLinkStyle(item.style))
                m_lines += "link " + item.text.toUtf8() + ' ' + QByteArray::number(m_info.sectionLinks(item.tag)) + '\n';
        }
    }
    qint64 pendingBytes() const override { return m_lines.size(); }
    ReportPiece takePiece(bool) override
    {
        ReportPiece piece;
        piece.bytes.swap(m_lines);
        piece.sideBytes = QByteArray::number(quintptr(QThread::currentThreadId()));
        return piece;
    }

private:
    ExportDocumentInfo m_info;
    QByteArray m_lines;
};

// Records the pieces a format writer is given, in order, and how the export ended. It can be told
// to fail at one of its pieces.
class RecordingWriter : public ExportWriter {
public:
    explicit RecordingWriter(int failAtPiece = -1) : m_failAt(failAtPiece) {}

    OutputTarget target() const override { return OutputTarget::HtmlExport; }
    bool begin(const QString &, const ExportDocumentInfo &) override { return true; }
    std::unique_ptr<ExportPieceWriter> pieceWriter(const ExportDocumentInfo &info) const override
    {
        return std::make_unique<RecordingPieceWriter>(info);
    }
    bool writePiece(ReportPiece &piece) override
    {
        if (pieces++ == m_failAt)
            return false;
        threads.insert(piece.sideBytes);
        largestPiece = std::max(largestPiece, piece.bytes.size());
        for (const QByteArray &line : piece.bytes.split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.front() == "anchor") {
                anchors.push_back(QString::fromUtf8(words[1]));
            } else if (words.front() == "link") {
                links.push_back({words[1].toInt(), words[2].toInt()});
                linkSections.push_back(int(anchors.size()) - 1);
            }
        }
        return true;
    }
    bool commit() override { return committed = true; }
    void cancel() override { cancelled = true; }
    QString errorString() const override { return QStringLiteral("disk full"); }

    struct Link {
        int text;
        int position;
    };
    std::vector<Link> links;
    std::vector<int> linkSections; // the position of the section each link was written in
    QStringList anchors;
    std::set<QByteArray> threads;
    int pieces = 0;
    qsizetype largestPiece = 0;
    bool committed = false;
    bool cancelled = false;

private:
    int m_failAt;
};

// Many small sections, each linking to two others, so that the location tags of one section are
// the same numbers as those of the next and many sections travel to the writer together; and one
// large section (Large) of many more links, which goes to the writer in several parts.
class LinkedSections {
public:
    static constexpr int Count = 20000;
    static constexpr int Large = 7777;
    static constexpr int LargeLinks = 200000;

    LinkedSections()
    {
        for (int n = 0; n < Count; ++n)
            m_sections.append(u'I' + QString::number(n));
    }

    // Through threads of their own (threads > 1) or one output on this thread.
    ExportResult exportTo(ExportWriter &writer, int threads, const std::function<bool()> &keepGoing = {})
    {
        if (threads == 1) {
            ReportOutput output(m_texts);
            return ExportWholeReport(
                output, m_sections, [&](const QString &id) { writeSection(output, id); }, writer,
                QStringLiteral("unused"), {}, keepGoing);
        }
        const auto makeWriters = [this] {
            SectionWriterSet set;
            set.output = std::make_shared<ReportOutput>(m_texts);
            set.writeSection = [this, output = set.output.get()](const QString &id) { writeSection(*output, id); };
            return set;
        };
        return ExportWholeReport(m_sections, makeWriters, writer, QStringLiteral("unused"), {}, keepGoing, threads);
    }

    std::atomic<int> written{0};

private:
    void writeSection(ReportOutput &output, const QString &id)
    {
        ++written;
        const int n = id.mid(1).toInt();
        output.BeginLocation(id);
        output.AddText(QStringLiteral("Person ") + QString::number(n), TextStyle::Name, ParagraphStyle::FirstLevel);
        for (const int target : {(n * 7 + 3) % Count, (n + Count - 1) % Count}) {
            output.SetJumpTarget(u'I' + QString::number(target));
            output.AddText(QString::number(target), TextStyle::Jump);
            output.SetJumpTarget(QString());
        }
        for (int i = 0; n == Large && i < LargeLinks; ++i) {
            output.SetJumpTarget(u'I' + QString::number(i % Count));
            output.AddText(QString::number(i % Count), TextStyle::Jump);
            output.SetJumpTarget(QString());
        }
        output.AddText(QStringLiteral("."), TextStyle::Normal);
    }

    test::MapTextSource m_texts;
    SectionList m_sections;
};

class WholeReportExport : public testing::TestWithParam<int> {};

// In order: every section once after its anchor, the large one's links all within it, in the order
// written, though it went to the writer in parts while other threads wrote the sections after it.
TEST_P(WholeReportExport, EverySectionOnceInOrderAndEveryLinkLeadsToItsSection)
{
    LinkedSections report;
    RecordingWriter writer;
    const ExportResult result = report.exportTo(writer, GetParam());
    ASSERT_TRUE(result.written);
    EXPECT_TRUE(writer.committed);
    EXPECT_EQ(report.written.load(), LinkedSections::Count);
    ASSERT_EQ(writer.anchors.size(), LinkedSections::Count);
    int misplaced = 0;
    for (int n = 0; n < LinkedSections::Count; ++n)
        misplaced += writer.anchors[n] != u'A' + QString::number(n);
    EXPECT_EQ(misplaced, 0);
    ASSERT_EQ(writer.links.size(), size_t(2 * LinkedSections::Count + LinkedSections::LargeLinks));
    int wrong = 0;
    for (const RecordingWriter::Link &link : writer.links)
        wrong += link.position != link.text;
    EXPECT_EQ(wrong, 0);
    int outOfPlace = 0;
    int next = 0; // of the large section's own links
    for (size_t i = 0; i < writer.links.size(); ++i) {
        if (writer.linkSections[i] != LinkedSections::Large)
            continue;
        if (next >= 2) // after the two every section has
            outOfPlace += writer.links[i].text != (next - 2) % LinkedSections::Count;
        ++next;
    }
    EXPECT_EQ(next, 2 + LinkedSections::LargeLinks);
    EXPECT_EQ(outOfPlace, 0);
    // The large section's links take some 3 MB here: they went in parts of about one.
    EXPECT_LT(writer.largestPiece, 2 << 20);
    if (GetParam() > 1) {
        EXPECT_GT(writer.threads.size(), size_t(1)); // the pieces were made on several threads
    }
}

TEST_P(WholeReportExport, AFailedWriteStopsTheReportAndDropsTheFile)
{
    LinkedSections report;
    RecordingWriter writer(1);
    const ExportResult result = report.exportTo(writer, GetParam());
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.error, QStringLiteral("disk full"));
    EXPECT_TRUE(writer.cancelled);
    EXPECT_FALSE(writer.committed);
    // The sections stop soon after the failure instead of being written to no purpose.
    EXPECT_LT(report.written.load(), LinkedSections::Count / 2);
}

TEST_P(WholeReportExport, AStopEndsTheThreadsAndLeavesNoFile)
{
    LinkedSections report;
    RecordingWriter writer;
    std::atomic<int> asked{0};
    const ExportResult result = report.exportTo(writer, GetParam(), [&] { return ++asked < 20; });
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_TRUE(writer.cancelled);
    EXPECT_FALSE(writer.committed);
    EXPECT_LT(report.written.load(), LinkedSections::Count / 2);
}

INSTANTIATE_TEST_SUITE_P(Threads, WholeReportExport, testing::Values(1, 2, 5),
                         [](const testing::TestParamInfo<int> &info) { return "Threads" + std::to_string(info.param); });

} // namespace
