// Texts of an input that try to become markup, script, fields or links in a saved report: each
// format must show them literally and link nothing but the report's own links and safe addresses.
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

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using namespace telvor;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

const QStringList HostileTexts = {
    s("<script>alert('name')</script>"),
    s("\"><img src=x onerror=alert(1)>"),
    s("{\\field{\\*\\fldinst{HYPERLINK \"http://evil.example/\"}}{\\fldrslt{click}}}\\par\\page"),
    s("Tom & Jerry <w:p><w:r><w:t>]]> &amp; </w:t></w:r></w:p>"),
    s("<style>body{display:none}</style><a href=\"javascript:alert(2)\">x</a>"),
};
const QString ScriptAddress = s("javascript:alert(3)");
const QString QuotedAddress = s("http://example.org/\"onclick=\"alert(4)");
const QString HostileMail = s("x\"onmouseover=\"alert(5)/@/evil/./example");

// Writes the hostile texts in a heading, a name, a note and a place link, the script address as a
// web link and the others as a web link and an e-mail link, and exports the two sections.
ExportResult exportHostile(ExportWriter &writer, const QString &path)
{
    test::MapTextSource texts;
    ReportOutput out(texts);
    SectionList sections;
    sections.append(s("H"));
    sections.append(s("P1"));
    const auto writeSection = [&](const QString &id) {
        out.BeginLocation(id);
        const int styles[] = {TextStyle::Heading, TextStyle::Name, TextStyle::Normal, TextStyle::Message};
        for (qsizetype i = 0; i < HostileTexts.size(); ++i)
            out.AddText(HostileTexts[i], styles[i % 4], ParagraphStyle::FirstLevel);
        out.SetJumpTarget(id == u"H" ? s("P1") : s("H"));
        out.AddText(HostileTexts[0], TextStyle::PlaceJump, ParagraphStyle::FirstLevel);
        out.SetJumpTarget(QString());
        out.AddText(ScriptAddress, TextStyle::FileJump, ParagraphStyle::FirstLevel);
        out.AddText(QuotedAddress, TextStyle::FileJump, ParagraphStyle::FirstLevel);
        out.AddText(HostileMail, TextStyle::EMailJump, ParagraphStyle::FirstLevel);
        out.AddSeparator();
    };
    return ExportWholeReport(out, sections, writeSection, writer, path, {HostileTexts[0], 0, {}});
}

TEST(HostileTexts, HtmlShowsThemAsTextAndLinksOnlySafeAddresses)
{
    test::ScratchDir dir;
    HtmlWriter writer;
    const QString path = dir.path() + s("/hostile.htm");
    ASSERT_TRUE(exportHostile(writer, path).written);
    const QString html = QString::fromUtf8(test::readAll(path));

    // Only the page's own elements: no script, image, style or link element from a text.
    EXPECT_EQ(html.count(s("<script")), 0);
    EXPECT_EQ(html.count(s("<img")), 0);
    EXPECT_EQ(html.count(s("<style")), 1);
    EXPECT_EQ(html.count(s("<w:")), 0);
    EXPECT_FALSE(QRegularExpression(s("<[^>]*\\son[a-z]+=")).match(html).hasMatch());
    EXPECT_TRUE(html.contains(s("<title>&lt;script&gt;alert(&#39;name&#39;)&lt;/script&gt;</title>")));
    EXPECT_TRUE(html.contains(s("&quot;&gt;&lt;img src=x onerror=alert(1)&gt;")));

    // Every link is a section link, a web address or the masked mail link, none a script.
    QStringList hrefs;
    for (QRegularExpressionMatchIterator it = QRegularExpression(s("href=\"([^\"]*)\"")).globalMatch(html); it.hasNext();)
        hrefs.append(it.next().captured(1));
    EXPECT_EQ(hrefs, (QStringList{s("#A1"), s("http://example.org/%22onclick=%22alert(4)"),
                                  s("&#109;&#97;&#105;&#108;&#116;&#111;&#58;x%22onmouseover=%22alert%285%29%40evil&#x2E;example"),
                                  s("#A0"), s("http://example.org/%22onclick=%22alert(4)"),
                                  s("&#109;&#97;&#105;&#108;&#116;&#111;&#58;x%22onmouseover=%22alert%285%29%40evil&#x2E;example")}));
    // The script address is shown, as plain text.
    EXPECT_TRUE(html.contains(s("<span class=\"t14\">javascript:alert(3)</span>")));
}

TEST(HostileTexts, HtmlParsesWithoutErrors)
{
    TELVOR_REQUIRE_PROGRAM("tidy");
    test::ScratchDir dir;
    HtmlWriter writer;
    const QString path = dir.path() + s("/hostile.htm");
    ASSERT_TRUE(exportHostile(writer, path).written);
    EXPECT_EQ(test::HtmlParseErrors(path), QStringList());
}

TEST(HostileTexts, RtfAndDocxLinkOnlyTheReportsLinks)
{
    test::ScratchDir dir;
    RtfWriter rtfWriter;
    ASSERT_TRUE(exportHostile(rtfWriter, dir.path() + s("/hostile.rtf")).written);
    const QString rtf = QString::fromLatin1(test::readAll(dir.path() + s("/hostile.rtf")));
    // Per section: the section link, the quoted address and the mail; the text's own field is text.
    EXPECT_EQ(rtf.count(s("{\\field{\\*\\fldinst{HYPERLINK")), 6);
    EXPECT_FALSE(rtf.contains(s("javascript:alert(3)\"")));
    EXPECT_TRUE(rtf.contains(s("\\{\\\\field\\{\\\\*\\\\fldinst\\{HYPERLINK \"http://evil.example/\"\\}")));

    DocxWriter docxWriter;
    const QString docx = dir.path() + s("/hostile.docx");
    ASSERT_TRUE(exportHostile(docxWriter, docx).written);
    const QString relations = QString::fromUtf8(test::ZipEntry(docx, "word/_rels/document.xml.rels"));
    EXPECT_EQ(relations.count(s("TargetMode=\"External\"")), 4);
    EXPECT_FALSE(relations.contains(s("javascript")));
    EXPECT_TRUE(relations.contains(s("Target=\"http://example.org/%22onclick=%22alert(4)\"")));
    const QString document = QString::fromUtf8(test::ZipEntry(docx, "word/document.xml"));
    EXPECT_TRUE(document.contains(s("Tom &amp; Jerry &lt;w:p&gt;&lt;w:r&gt;&lt;w:t&gt;]]&gt; &amp;amp; &lt;/w:t&gt;")));
}

class HostileTextsInLibreOffice : public testing::TestWithParam<ExportVariant> {};

TEST_P(HostileTextsInLibreOffice, AreShownLiterally)
{
    TELVOR_REQUIRE_PROGRAM("soffice");
    test::ScratchDir dir;
    const QString path = dir.path() + s("/hostile.") + s(exportVariantInfo(GetParam()).extension);
    const std::unique_ptr<ExportWriter> writer = CreateExportWriter(GetParam());
    ASSERT_TRUE(exportHostile(*writer, path).written);
    const QString text = test::LibreOfficeText(path, dir.path());
    ASSERT_FALSE(text.isNull());
    const QStringList lines = text.split(u'\n');
    for (const QString &hostile : HostileTexts + QStringList{ScriptAddress, QuotedAddress})
        EXPECT_EQ(lines.count(hostile), hostile == HostileTexts[0] ? 4 : 2) << hostile.toStdString() << "\nin:\n" << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, HostileTextsInLibreOffice, testing::Values(ExportVariant::Rtf, ExportVariant::Docx),
                         [](const testing::TestParamInfo<ExportVariant> &info) {
                             return std::string(exportVariantInfo(info.param).extension);
                         });

} // namespace
