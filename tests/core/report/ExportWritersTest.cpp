#include "report/DocxWriter.h"
#include "report/ExportVariants.h"
#include "report/HtmlWriter.h"
#include "report/ReportOutput.h"
#include "report/RtfWriter.h"
#include "report/SectionList.h"
#include "report/WholeReport.h"

#include "MapTextSource.h"
#include "SavedDocuments.h"
#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>

using namespace telvor;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

// A small report of four sections, written through the output operations as the section writers
// write: a heading, links to other sections, a web address, an e-mail address, a generation rule,
// every text style and its muted copy, a tab, punctuation, and a separator after each section.
class SampleReport {
public:
    SampleReport() : m_output(m_texts)
    {
        m_texts.setPrinted(s("~XGEN"), false);
        m_output.setAllTags(true);
        for (const char *id : {"H", "I1", "N1", "P1"})
            m_sections.append(s(id));
    }

    ReportOutput &output() { return m_output; }
    const SectionList &sections() const { return m_sections; }

    ExportResult exportTo(ExportWriter &writer, const QString &path, const std::function<bool()> &keepGoing = {})
    {
        m_target = writer.target();
        ExportDocumentInfo info;
        info.title = s("The Family of Ann <Smith>");
        return ExportWholeReport(m_output, m_sections, [this](const QString &id) { writeSection(id); }, writer, path,
                                 info, keepGoing);
    }

    // The paragraphs a reader must show, in order.
    static QStringList paragraphs(bool masked)
    {
        return {s("Family Report"), s("See the note."), s("Home page: www.example.org/tree"),
                masked ? s("Write to ann/@/example/./org") : s("Write to ann@example.org"),
                s("Ann Ærø Smith was born in Leeds."), s("Sample of Normal text"), s("Sample of Jump"),
                s("Sample of LifeEventJump (muted)"), s("A note\twith a tab"), s("Back to the top"),
                s("Leeds, Yorkshire"), s("Ann Ærø Smith")};
    }

private:
    void link(const QString &text, int style, const char *target)
    {
        m_output.SetJumpTarget(s(target));
        m_output.AddText(text, style);
        m_output.SetJumpTarget(QString());
    }

    void writeSection(const QString &id)
    {
        ReportOutput &out = m_output;
        out.BeginLocation(id);
        if (id == u"H") {
            out.AddText(s("Family Report"), TextStyle::Heading, ParagraphStyle::Centred);
            // Two items of one style: the saved file has them in one run.
            out.AddText(s("See"), TextStyle::Normal, ParagraphStyle::FirstLevel);
            out.AddText(s(" "), TextStyle::Normal);
            link(s("the note"), TextStyle::Jump, "N1");
            out.AddPunctuation();
            out.AddText(s("Home page: "), TextStyle::Normal, ParagraphStyle::FirstLevel);
            out.AddText(s("www.example.org/tree"), TextStyle::FileJump);
            out.AddText(s("Write to "), TextStyle::Normal, ParagraphStyle::FirstLevel);
            // The section writers mask e-mail addresses for the HTML export.
            out.AddText(m_target == OutputTarget::HtmlExport ? s("ann/@/example/./org") : s("ann@example.org"),
                        TextStyle::EMailJump);
        } else if (id == u"I1") {
            out.AddText(s("Ann Ærø Smith"), TextStyle::Name, ParagraphStyle::FirstLevel);
            out.AddText(s(" was born in "), TextStyle::Normal);
            link(s("Leeds"), TextStyle::PlaceJump, "P1");
            out.AddPunctuation();
            out.AddGenerationRule(s("Children"), 15);
            const TextStyleSheet sheet = textStyleSheet(0);
            for (int style = 0; style < TextStyle::Count; ++style) {
                const QString text = s("Sample of ") + sheet[size_t(style)].name +
                                     (isMutedStyle(style) ? s(" (muted)") : QString());
                const int base = style % TextStyle::MutedOffset;
                if (base == TextStyle::FileJump)
                    out.AddText(s("https://example.org/styles"), style, ParagraphStyle::PlainLeft);
                else if (base == TextStyle::EMailJump)
                    out.AddText(s("styles/@/example/./org"), style, ParagraphStyle::PlainLeft);
                else if (isLinkStyle(style)) {
                    out.AddText(QString(), TextStyle::Normal, ParagraphStyle::PlainLeft);
                    link(text, style, "N1");
                } else
                    out.AddText(text, style, ParagraphStyle::PlainLeft);
            }
        } else if (id == u"N1") {
            out.AddText(s("A note\twith a tab"), TextStyle::Normal, ParagraphStyle::continuationAtDepth(1));
            out.AddText(s("Back to "), TextStyle::Normal, ParagraphStyle::FirstLevel);
            link(s("the top"), TextStyle::HeadingJump, "H");
        } else if (id == u"P1") {
            out.AddText(s("Leeds, Yorkshire"), TextStyle::Subheading, ParagraphStyle::Centred);
            out.AddText(QString(), TextStyle::Normal, ParagraphStyle::FirstLevel);
            link(s("Ann Ærø Smith"), TextStyle::Jump, "I1");
        }
        out.AddSeparator();
    }

    test::MapTextSource m_texts;
    ReportOutput m_output;
    SectionList m_sections;
    OutputTarget m_target = OutputTarget::HtmlExport;
};

QSet<QString> captures(const QString &text, const char *pattern)
{
    QSet<QString> found;
    QRegularExpressionMatchIterator it = QRegularExpression(s(pattern)).globalMatch(text);
    while (it.hasNext())
        found.insert(it.next().captured(1));
    return found;
}

int count(const QString &text, const char *pattern)
{
    int n = 0;
    for (QRegularExpressionMatchIterator it = QRegularExpression(s(pattern)).globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

// Whether every expected line stands in the text as a line of its own, in this order.
::testing::AssertionResult linesInOrder(const QString &text, const QStringList &expected)
{
    const QStringList lines = text.split(u'\n');
    qsizetype at = 0;
    for (const QString &line : expected) {
        qsizetype found = at;
        while (found < lines.size() && lines[found].trimmed() != line.trimmed())
            ++found;
        if (found == lines.size())
            return ::testing::AssertionFailure() << "missing or out of order: " << line.toStdString() << "\nin:\n"
                                                 << text.toStdString();
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

// The sample saved through a writer as a file of the scratch folder; empty when it was not written.
QString exported(ExportWriter &writer, const test::ScratchDir &dir, const QString &name)
{
    SampleReport report;
    const QString path = dir.path() + u'/' + name;
    return report.exportTo(writer, path).written ? path : QString();
}

const QSet<QString> AllAnchors = {s("A0"), s("A1"), s("A2"), s("A3")};

TEST(HtmlExport, OnePageWithStylesAnchorsAndLinks)
{
    test::ScratchDir dir;
    HtmlWriter writer;
    const QString path = exported(writer, dir, s("report.htm"));
    ASSERT_FALSE(path.isEmpty());
    const QString html = QString::fromUtf8(test::readAll(path));

    EXPECT_TRUE(html.startsWith(s("<!DOCTYPE html>\n")));
    EXPECT_TRUE(html.contains(s("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(s("<title>The Family of Ann &lt;Smith&gt;</title>")));
    EXPECT_EQ(captures(html, "id=\"(A\\d+)\""), AllAnchors);
    EXPECT_EQ(captures(html, "href=\"#(A\\d+)\""), AllAnchors);
    // The section links lead to the positions of their targets. A full stop after a link is an item
    // of the link's own style and target: it joins the link's text in one run.
    EXPECT_TRUE(html.contains(s("<a class=\"t1\" href=\"#A2\">the note.</a>")));
    EXPECT_TRUE(html.contains(s("<a class=\"t4\" href=\"#A0\">the top</a>")));
    EXPECT_TRUE(html.contains(s("<a class=\"t12\" href=\"#A3\">Leeds.</a>")));
    // Plain text is the page's own style: it stands without a span.
    EXPECT_TRUE(html.contains(s("<p class=\"p1\">See <a class=\"t1\"")));
    EXPECT_TRUE(html.contains(s("body { font-family: Arial, sans-serif; color: #000000; font-size: 10pt; }")));
    EXPECT_TRUE(html.contains(s("<a class=\"t14\" href=\"http://www.example.org/tree\">www.example.org/tree</a>")));
    EXPECT_TRUE(html.contains(s("<a class=\"t16\" href=\"&#109;&#97;&#105;&#108;&#116;&#111;&#58;ann%40example&#x2E;org\">"
                                "ann/@/example/./org</a>")));
    EXPECT_FALSE(html.contains(s("ann@example.org")));

    // Every style has its class in the one style block, and every class used is one of them.
    const qsizetype styleEnd = html.indexOf(s("</style>"));
    ASSERT_GT(styleEnd, 0);
    EXPECT_EQ(html.count(s("<style>")), 1);
    const QString css = html.left(styleEnd);
    for (int n = 0; n < TextStyle::Count; ++n)
        EXPECT_TRUE(css.contains(s(".t") + QString::number(n) + s(" {"))) << n;
    for (int n = 0; n < ParagraphStyle::Count; ++n)
        EXPECT_TRUE(css.contains(s(".p") + QString::number(n) + s(" {"))) << n;
    QSet<QString> classes;
    for (int n = 1; n < TextStyle::Count; ++n)
        classes.insert(QString::number(n));
    EXPECT_EQ(captures(html, "class=\"t(\\d+)\""), classes);
    EXPECT_TRUE(css.contains(s(".t3 { color: #000000; font-size: 12pt; font-weight: bold;")));
    EXPECT_TRUE(css.contains(s(".t22 { color: #808000; font-size: 10pt;")));
    EXPECT_TRUE(css.contains(s(".p1 { padding-left: 36px; text-indent: -30px; text-align: left; }")));
    EXPECT_TRUE(css.contains(s(".p0 { padding-left: 0px; text-indent: 6px; text-align: center; }")));

    // A page has no page breaks: the four separators are rules between empty lines.
    EXPECT_FALSE(html.contains(s("page-break")));
    EXPECT_EQ(html.count(s("<hr>")), 5); // four separators and the generation rule's line
    EXPECT_TRUE(html.contains(s("<table class=\"rule\"><tr><td style=\"width: 5%\"><p class=\"p43\">"
                                "+15</p>\n</td><td style=\"width: 85%\"><hr>\n</td>"
                                "<td style=\"width: 10%\"><p class=\"p43\">Children</p>\n</td>"
                                "</tr></table>")));
    EXPECT_TRUE(html.contains(s("<p class=\"p1\"><br></p>")));
    EXPECT_TRUE(html.trimmed().endsWith(s("</body>\n</html>")));
}

TEST(HtmlExport, ParsesWithoutErrors)
{
    TELVOR_REQUIRE_PROGRAM("tidy");
    test::ScratchDir dir;
    HtmlWriter writer;
    const QString path = exported(writer, dir, s("report.htm"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(test::HtmlParseErrors(path), QStringList());
}

TEST(RtfExport, StylesBookmarksFieldsAndPageBreaks)
{
    test::ScratchDir dir;
    RtfWriter writer;
    const QString path = exported(writer, dir, s("report.rtf"));
    ASSERT_FALSE(path.isEmpty());
    const QByteArray bytes = test::readAll(path);
    for (const char c : bytes)
        ASSERT_GT(uchar(c), 0) << "RTF is 7-bit text";
    const QString rtf = QString::fromLatin1(bytes);

    EXPECT_TRUE(rtf.startsWith(s("{\\rtf1\\ansi")));
    EXPECT_TRUE(rtf.contains(s("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}")));
    for (int n = 0; n < TextStyle::Count; ++n)
        EXPECT_TRUE(rtf.contains(s("{\\*\\cs") + QString::number(50 + n))) << n;
    for (int n = 0; n < ParagraphStyle::Count; ++n)
        EXPECT_TRUE(rtf.contains(s("{\\s") + QString::number(1 + n) + u'\\')) << n;
    EXPECT_TRUE(rtf.contains(s("\\red0\\green0\\blue255;")));
    EXPECT_TRUE(rtf.contains(s("Ann \\u198?r\\u248? Smith")));
    EXPECT_TRUE(rtf.contains(s("A note\\tab with a tab")));
    // A paragraph starts in the plain text's format: its plain text needs no group.
    EXPECT_TRUE(rtf.contains(s("\\f0\\fs20\\cf1 See {\\field")));

    EXPECT_EQ(captures(rtf, "\\\\bkmkstart (A\\d+)\\}"), AllAnchors);
    EXPECT_EQ(captures(rtf, "HYPERLINK \\\\\\\\l \"(A\\d+)\""), AllAnchors);
    EXPECT_TRUE(rtf.contains(s("HYPERLINK \"http://www.example.org/tree\"")));
    EXPECT_TRUE(rtf.contains(s("HYPERLINK \"mailto:ann@example.org\"")));
    EXPECT_TRUE(rtf.contains(s("HYPERLINK \"mailto:styles@example.org\"")));
    // Each separator's last empty paragraph starts a new page.
    EXPECT_EQ(count(rtf, "\\\\pagebb"), 4);
    // The generation rule: a borderless row of three cells of 5, 85 and 10 percent.
    EXPECT_TRUE(rtf.contains(s("\\clwWidth250\\cellx481")));
    EXPECT_TRUE(rtf.contains(s("\\clwWidth4250\\cellx8674")));
    EXPECT_TRUE(rtf.contains(s("\\clwWidth500\\cellx9638")));
    EXPECT_EQ(rtf.count(s("\\cell\n")), 3);
    EXPECT_EQ(rtf.count(s("\\row")), 1);
    EXPECT_FALSE(rtf.contains(s("\\clbrdr")));
    EXPECT_EQ(rtf.count(u'{'), rtf.count(u'}') + rtf.count(s("\\}")) - rtf.count(s("\\{")));
}

struct DocxParts {
    QString document, styles, relations;
    QStringList names;
};

DocxParts readDocx(const QString &path)
{
    return {QString::fromUtf8(test::ZipEntry(path, "word/document.xml")),
            QString::fromUtf8(test::ZipEntry(path, "word/styles.xml")),
            QString::fromUtf8(test::ZipEntry(path, "word/_rels/document.xml.rels")), test::ZipEntryNames(path)};
}

// The text of a part's w:t elements, one line per paragraph; the error of the XML reader if any.
QString documentText(const QString &xml, QString *error)
{
    QXmlStreamReader reader(xml);
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"t")
            text += reader.readElementText();
        else if (reader.isStartElement() && reader.name() == u"tab")
            text += u'\t';
        else if (reader.isEndElement() && reader.name() == u"p")
            text += u'\n';
    }
    if (reader.hasError())
        *error = reader.errorString();
    return text;
}

TEST(DocxExport, PackageWithStylesBookmarksLinksTablesAndPageBreaks)
{
    test::ScratchDir dir;
    DocxWriter writer;
    const QString path = exported(writer, dir, s("report.docx"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{s("report.docx")});

    const DocxParts docx = readDocx(path);
    for (const char *part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/styles.xml",
                             "word/_rels/document.xml.rels"})
        EXPECT_TRUE(docx.names.contains(s(part))) << part;
    QString error;
    const QString text = documentText(docx.document, &error);
    EXPECT_EQ(error, QString());
    EXPECT_TRUE(linesInOrder(text, SampleReport::paragraphs(false)));
    documentText(docx.styles, &error);
    documentText(docx.relations, &error);
    EXPECT_EQ(error, QString());

    for (int n = 0; n < TextStyle::Count; ++n)
        EXPECT_TRUE(docx.styles.contains(s("w:styleId=\"T") + QString::number(n) + u'"')) << n;
    for (int n = 0; n < ParagraphStyle::Count; ++n)
        EXPECT_TRUE(docx.styles.contains(s("w:styleId=\"P") + QString::number(n) + u'"')) << n;

    EXPECT_EQ(captures(docx.document, "<w:bookmarkStart w:id=\"\\d+\" w:name=\"(A\\d+)\"/>"), AllAnchors);
    EXPECT_EQ(captures(docx.document, "<w:hyperlink w:anchor=\"(A\\d+)\">"), AllAnchors);
    // A bookmark's id is its section's position, so that pieces made apart never share one.
    EXPECT_EQ(captures(docx.document, "<w:bookmarkStart w:id=\"(\\d+)\" w:name=\"A\\1\"/>").size(), AllAnchors.size());
    const QSet<QString> ids = captures(docx.document, "<w:hyperlink r:id=\"(rId[0-9_]+)\">");
    EXPECT_GE(ids.size(), 2); // the web and e-mail addresses, each with an id of its own
    EXPECT_EQ(ids, captures(docx.relations, "Id=\"(rId[0-9_]+)\" Type=\"[^\"]*/hyperlink\""));
    EXPECT_TRUE(docx.relations.contains(s("Target=\"http://www.example.org/tree\" TargetMode=\"External\"")));
    EXPECT_TRUE(docx.relations.contains(s("Target=\"mailto:ann@example.org\" TargetMode=\"External\"")));

    EXPECT_TRUE(docx.document.contains(s("<w:t xml:space=\"preserve\">See </w:t></w:r><w:hyperlink")));
    // Plain text is the default of the document: its runs name no style, and a text without blanks at
    // its ends needs no preserved spaces.
    EXPECT_TRUE(docx.document.contains(s("<w:r><w:t>Sample of Normal text</w:t></w:r>")));
    EXPECT_TRUE(docx.styles.contains(s("<w:rPrDefault><w:rPr><w:rFonts")));
    EXPECT_TRUE(docx.styles.contains(s("<w:color w:val=\"000000\"/><w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/></w:rPr></w:rPrDefault>")));
    EXPECT_EQ(docx.document.count(s("<w:pageBreakBefore/>")), 4);
    EXPECT_EQ(docx.document.count(s("<w:tbl>")), 1);
    EXPECT_TRUE(docx.document.contains(s("<w:tblW w:w=\"5000\" w:type=\"pct\"/>")));
    EXPECT_TRUE(docx.document.contains(s("<w:top w:val=\"nil\"/>")));
    EXPECT_EQ(captures(docx.document, "<w:tcW w:w=\"(\\d+)\" w:type=\"pct\"/>"),
              (QSet<QString>{s("250"), s("4250"), s("500")}));
}

TEST(WholeReportExport, DropsItsLocationRecordsAndKeepsTheScreens)
{
    test::ScratchDir dir;
    SampleReport report;
    LocationList &locations = report.output().locations();
    // The screen's records, more than one chunk of them.
    for (int i = 0; i < 5000; ++i)
        report.output().BeginLocation(u'I' + QString::number(i));
    HtmlWriter writer;
    ASSERT_TRUE(report.exportTo(writer, dir.path() + s("/report.htm")).written);
    EXPECT_EQ(locations.size(), 5000);
    EXPECT_EQ(report.output().CurrentTag(), 4999);
    EXPECT_EQ(locations.record(4999)->LocID, s("I4999"));
    EXPECT_EQ(locations.record(5000), nullptr);
    report.output().BeginLocation(s("I4999"));
    EXPECT_EQ(locations.size(), 5000);
    report.output().SetJumpTarget(s("H"));
    EXPECT_EQ(locations.record(5000)->JumpID, s("H"));
}

// The work areas the sample hands over: the section writers' items as a reader must show them.
class LibreOfficeRoundTrip : public testing::TestWithParam<ExportVariant> {};

TEST_P(LibreOfficeRoundTrip, ShowsTheParagraphsInOrder)
{
    TELVOR_REQUIRE_PROGRAM("soffice");
    test::ScratchDir dir;
    const std::unique_ptr<ExportWriter> writer = CreateExportWriter(GetParam());
    const QString path = exported(*writer, dir, s("report.") + s(exportVariantInfo(GetParam()).extension));
    ASSERT_FALSE(path.isEmpty());
    const QString text = test::LibreOfficeText(path, dir.path());
    ASSERT_FALSE(text.isNull()) << "LibreOffice could not convert the file";
    EXPECT_TRUE(linesInOrder(text, SampleReport::paragraphs(false)));
}

INSTANTIATE_TEST_SUITE_P(Formats, LibreOfficeRoundTrip,
                         testing::Values(ExportVariant::Rtf, ExportVariant::Docx),
                         [](const testing::TestParamInfo<ExportVariant> &info) {
                             return std::string(exportVariantInfo(info.param).extension);
                         });

class FailedExport : public testing::TestWithParam<ExportVariant> {};

TEST_P(FailedExport, LeavesNoPartialFile)
{
    test::ScratchDir dir;
    SampleReport report;
    const QString path = dir.write(s("report.out"), QByteArrayLiteral("the file that was there"));

    // Stopped after two sections: the old file stays as it was and nothing else is left.
    int sections = 0;
    std::unique_ptr<ExportWriter> writer = CreateExportWriter(GetParam());
    const ExportResult stopped = report.exportTo(*writer, path, [&sections] { return sections++ < 2; });
    EXPECT_FALSE(stopped.written);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(test::readAll(path), QByteArrayLiteral("the file that was there"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{s("report.out")});
    // The output writes to the screen again, and the export's location records are gone.
    EXPECT_EQ(report.output().target(), OutputTarget::Screen);
    EXPECT_EQ(report.output().locations().size(), 0);

    // A folder that does not exist, and a folder in place of the file: no file, and a reason.
    for (const QString &bad : {dir.path() + s("/missing/report.out"), dir.path()}) {
        std::unique_ptr<ExportWriter> failing = CreateExportWriter(GetParam());
        const ExportResult failed = report.exportTo(*failing, bad);
        EXPECT_FALSE(failed.written) << bad.toStdString();
        EXPECT_FALSE(failed.stopped);
        EXPECT_FALSE(failed.error.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path() + s("/missing")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{s("report.out")});
}

INSTANTIATE_TEST_SUITE_P(Formats, FailedExport, testing::Values(ExportVariant::Html, ExportVariant::Rtf, ExportVariant::Docx),
                         [](const testing::TestParamInfo<ExportVariant> &info) {
                             return std::string(exportVariantInfo(info.param).extension);
                         });

} // namespace
