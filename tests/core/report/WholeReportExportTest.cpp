#include "report/ExportWriter.h"
#include "report/ReportOutput.h"
#include "report/SectionList.h"
#include "report/WholeReport.h"

#include "MapTextSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace telvor;

namespace {

// Records what a format writer is given: the texts of links with the positions they lead to, and
// how the export ended. It can be told to fail at one of its writes.
class RecordingWriter : public ExportWriter {
public:
    explicit RecordingWriter(int failAtWrite = -1) : m_failAt(failAtWrite) {}

    OutputTarget target() const override { return OutputTarget::HtmlExport; }
    bool begin(const QString &, const ExportDocumentInfo &info) override
    {
        m_info = info;
        return true;
    }
    bool write(const WorkArea &area) override
    {
        if (m_writes++ == m_failAt)
            return false;
        for (const WorkAreaItem &item : area.items()) {
            if (item.kind == WorkAreaItem::Kind::Anchor)
                ++anchors;
            else if (item.kind == WorkAreaItem::Kind::Text && isLinkStyle(item.style))
                links.push_back({item.text, m_info.sectionLinks(item.tag)});
        }
        return true;
    }
    bool commit() override { return committed = true; }
    void cancel() override { cancelled = true; }
    QString errorString() const override { return QStringLiteral("disk full"); }

    struct Link {
        QString text;
        int position;
    };
    std::vector<Link> links;
    int anchors = 0;
    bool committed = false;
    bool cancelled = false;

private:
    ExportDocumentInfo m_info;
    int m_failAt;
    int m_writes = 0;
};

// Many small sections, each linking to two others, so that the location tags of one section are
// the same numbers as those of the next and many sections travel to the writer together.
class LinkedSections {
public:
    static constexpr int Count = 20000;

    LinkedSections() : m_output(m_texts)
    {
        for (int n = 0; n < Count; ++n)
            m_sections.append(u'I' + QString::number(n));
    }

    ExportResult exportTo(ExportWriter &writer)
    {
        return ExportWholeReport(
            m_output, m_sections,
            [this](const QString &id) {
                ++written;
                const int n = id.mid(1).toInt();
                m_output.BeginLocation(id);
                m_output.AddText(QStringLiteral("Person ") + QString::number(n), TextStyle::Name,
                                 ParagraphStyle::FirstLevel);
                for (const int target : {(n * 7 + 3) % Count, (n + Count - 1) % Count}) {
                    m_output.SetJumpTarget(u'I' + QString::number(target));
                    m_output.AddText(QString::number(target), TextStyle::Jump);
                    m_output.SetJumpTarget(QString());
                }
                m_output.AddText(QStringLiteral("."), TextStyle::Normal);
            },
            writer, QStringLiteral("unused"), {});
    }

    int written = 0;

private:
    test::MapTextSource m_texts;
    ReportOutput m_output;
    SectionList m_sections;
};

TEST(WholeReportExport, EveryLinkLeadsToItsSectionAcrossParts)
{
    LinkedSections report;
    RecordingWriter writer;
    const ExportResult result = report.exportTo(writer);
    ASSERT_TRUE(result.written);
    EXPECT_TRUE(writer.committed);
    EXPECT_EQ(writer.anchors, LinkedSections::Count);
    ASSERT_EQ(writer.links.size(), size_t(2 * LinkedSections::Count));
    int wrong = 0;
    for (const RecordingWriter::Link &link : writer.links)
        wrong += link.position != link.text.toInt();
    EXPECT_EQ(wrong, 0);
}

TEST(WholeReportExport, AFailedWriteStopsTheReportAndDropsTheFile)
{
    LinkedSections report;
    RecordingWriter writer(1);
    const ExportResult result = report.exportTo(writer);
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.error, QStringLiteral("disk full"));
    EXPECT_TRUE(writer.cancelled);
    EXPECT_FALSE(writer.committed);
    // The sections stop soon after the failure instead of being written to no purpose.
    EXPECT_LT(report.written, LinkedSections::Count / 2);
}

} // namespace
