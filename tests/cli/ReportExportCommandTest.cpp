// telvor-cli report --format html|rtf|docx: the saved report read back by real readers, from an input
// whose names, places and notes try to become markup, script, fields and links.
#include "CommandLine.h"
#include "SavedDocuments.h"
#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace telvor;

namespace {

// Takes a pointer at run time, so it also converts test parameters, which QStringLiteral could
// not.
QString s(const char *text) { return QString::fromUtf8(text); }

// Each text would mean something in one of the output formats if it were copied unescaped: tags
// and event handlers in HTML, a field or {\rtf1\par} in RTF, <w:p> and ]]> in the XML of a docx.
// The &amp; is already escaped in the input and must still be shown as those five characters. The
// slashes mark the surname and do not appear in the report.
const QByteArray HostileFamily =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME <b onmouseover=alert('x')>Bold /Smith/\n1 SEX M\n"
    "1 BIRT\n2 DATE 1 JAN 1850\n2 PLAC \"><img src=x onerror=alert(1)>, javascript:alert(2)\n"
    "1 NOTE See javascript:alert(3) and {\\field{\\*\\fldinst{HYPERLINK \"http://evil.example/\"}}{\\fldrslt{x}}}\n"
    "1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Tom & \"Jerry\" <w:p>]]> &amp; /{\\rtf1\\par}/\n1 SEX F\n1 FAMS @F1@\n"
    "1 OBJE\n2 FILE javascript:alert(4)\n"
    "0 @I3@ INDI\n1 NAME Ann \"><img src=x onerror=alert(5)> /Smith/\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n";

struct Result {
    // No test expects this value, so a run that never set it is noticed.
    int code = -1;
    QString out;
    QString err;
};

// The family and the date are fixed, so runs in different formats describe the same report and can
// be compared.
Result report(const QString &format, const QString &input, const QString &output)
{
    Result run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = cli::runCommandLine({s("report"), s("--format"), format, s("--families"), s("1@I1@"), s("--today"),
                                    s("5 MAR 2024"), s("-o"), output, input},
                                   out, err);
    out.flush();
    err.flush();
    return run;
}

// The lines with text, blanks simplified: LibreOffice's text shows a run of blanks with six-per-em
// spaces among them.
QStringList nonEmptyLines(const QString &text)
{
    QStringList lines;
    // Takes each line by value because it is edited below.
    for (QString line : text.split(u'\n')) {
        // Has to come before simplified(), which counts U+2006 as whitespace and would leave a
        // blank in its place.
        line.remove(QChar(0x2006));
        line = line.simplified();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// Gives each test its own folder holding the input. written() saves the report there under the
// format's name as extension, so report.html and report.outline can lie side by side in one test.
class ExportCommand : public testing::Test {
protected:
    void SetUp() override { m_input = m_dir.write(s("hostile.ged"), HostileFamily); }

    // The report in a format; fails the test when it is not written.
    QString written(const QString &format)
    {
        const QString path = m_dir.path() + s("/report.") + format;
        const Result run = report(format, m_input, path);
        // Does not end the test: the path is returned even after a failure, and the caller goes on
        // with it.
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        return path;
    }

    test::ScratchDir m_dir;
    QString m_input;
};

TEST_F(ExportCommand, HtmlIsValidHasAnAnchorPerSectionAndShowsInputTextsAsText)
{
    TELVOR_REQUIRE_PROGRAM("tidy");
    const QString path = written(s("html"));
    EXPECT_EQ(test::HtmlParseErrors(path), QStringList());
    const QString html = QString::fromUtf8(test::readAll(path));
    // The outline has one line for each section, which gives the number of anchors to expect
    // without counting them in the HTML itself.
    const int sections = int(nonEmptyLines(QString::fromUtf8(test::readAll(written(s("outline"))))).size());
    ASSERT_GT(sections, 3);

    // With n sections, a set of size n that holds A0 to A(n-1) has no room for any other id.
    QSet<QString> anchors;
    for (QRegularExpressionMatchIterator it = QRegularExpression(s("<a id=\"(A\\d+)\"></a>")).globalMatch(html); it.hasNext();)
        anchors.insert(it.next().captured(1));
    EXPECT_EQ(anchors.size(), sections);
    for (int i = 0; i < sections; ++i)
        EXPECT_TRUE(anchors.contains(u'A' + QString::number(i))) << i;
    // Counts the links as it checks them; without the count, a page with no links at all would
    // pass.
    int links = 0;
    for (QRegularExpressionMatchIterator it = QRegularExpression(s("href=\"#(A\\d+)\"")).globalMatch(html); it.hasNext(); ++links)
        EXPECT_TRUE(anchors.contains(it.next().captured(1)));
    EXPECT_GT(links, 0);

    EXPECT_EQ(html.count(s("<script")), 0);
    EXPECT_EQ(html.count(s("<img")), 0);
    EXPECT_EQ(html.count(s("<w:p")), 0);
    // Looks for an event attribute inside a real tag. The escaped input does not match, because
    // its opening bracket is written as &lt;.
    EXPECT_FALSE(QRegularExpression(s("<[^>]*\\son[a-z]+=")).match(html).hasMatch());
    EXPECT_FALSE(QRegularExpression(s("href=\"\\s*javascript"), QRegularExpression::CaseInsensitiveOption).match(html).hasMatch());
    // The absence checks above would also pass if the texts had been dropped, so these require
    // them in escaped form. The input's &amp; has to appear as &amp;amp;, escaped once more and
    // not taken as already escaped.
    EXPECT_TRUE(html.contains(s("&lt;b onmouseover=alert(&#39;x&#39;)&gt;Bold Smith")));
    EXPECT_TRUE(html.contains(s("<title>The Family of &lt;b onmouseover=alert(&#39;x&#39;)&gt;Bold Smith")));
    EXPECT_TRUE(html.contains(s("Tom &amp; &quot;Jerry&quot; &lt;w:p&gt;]]&gt; &amp;amp; {\\rtf1\\par}")));
}

class ExportCommandInLibreOffice : public ExportCommand, public testing::WithParamInterface<const char *> {};

// The text LibreOffice reads from the saved file holds the report's paragraphs (the text format's
// lines) in order, the input's texts among them as they were written.
TEST_P(ExportCommandInLibreOffice, HoldsTheReportsParagraphsInOrder)
{
    TELVOR_REQUIRE_PROGRAM("soffice");
    // The text format is the reference: its lines are looked for in what LibreOffice reads.
    QStringList paragraphs = nonEmptyLines(QString::fromUtf8(test::readAll(written(s("txt")))));
    // The trailer's time and memory differ from run to run.
    paragraphs.removeIf([](const QString &line) {
        return line.startsWith(s("Processing time:")) || line.startsWith(s("Memory use:"));
    });
    // Makes sure the awkward names are in the reference; otherwise the comparison below would say
    // nothing about them.
    ASSERT_FALSE(paragraphs.filter(s("<b onmouseover=alert('x')>Bold Smith")).isEmpty());
    ASSERT_FALSE(paragraphs.filter(s("Tom & \"Jerry\" <w:p>]]> &amp; {\\rtf1\\par}")).isEmpty());
    const QString text = test::LibreOfficeText(written(s(GetParam())), m_dir.path());
    ASSERT_FALSE(text.isNull()) << "LibreOffice could not convert the file";
    const QStringList lines = nonEmptyLines(text);
    qsizetype at = 0;
    for (const QString &paragraph : paragraphs) {
        const qsizetype found = lines.indexOf(paragraph, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << paragraph.toStdString() << "\nin:\n" << text.toStdString();
        at = found + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportCommandInLibreOffice, testing::Values("rtf", "docx"));

class ExportCommandFailure : public ExportCommand, public testing::WithParamInterface<const char *> {};

TEST_P(ExportCommandFailure, AnOutputThatCannotBeWrittenExitsOneWithTheErrorText)
{
    const QString format = s(GetParam());
    // The text names the format, and "html" takes the last branch.
    const QString errorText = format == u"rtf"    ? s("Unable to export to the RTF file. Maybe another program has the file open.")
                              : format == u"docx" ? s("Unable to export to the DocX file. Maybe another program has the file open.")
                                                  : s("Unable to export to the HTML file. Maybe another program has the file open.");
    // A folder at the output path is the second way to fail; the first is a parent folder that
    // does not exist.
    QDir(m_dir.path()).mkdir(s("folder"));
    for (const QString &output : {m_dir.path() + s("/missing/report.out"), m_dir.path() + s("/folder")}) {
        const Result run = report(format, m_input, output);
        EXPECT_EQ(run.code, 1);
        // The message must fill the first line; further details may follow it.
        EXPECT_TRUE(run.err.startsWith(errorText + u'\n')) << run.err.toStdString();
    }
    // Hidden entries are listed too, so a temporary file left behind would show, as would a newly
    // created "missing" folder. The log belongs to the input.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{s("folder"), s("hostile.ged"), s("hostile.ged.log")}));
    EXPECT_TRUE(QDir(m_dir.path() + s("/folder")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportCommandFailure, testing::Values("html", "rtf", "docx"));

} // namespace
