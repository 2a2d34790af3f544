#include "report/ExportLinks.h"
#include "report/ExportVariants.h"
#include "report/HtmlWriter.h"
#include "report/RtfWriter.h"

#include "MapTextSource.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

struct AddressCase {
    const char *name;
    const char *text;
    const char *address; // "" for a link written as plain text
};

class FileLinkAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(FileLinkAddress, IsSafeAndWorking)
{
    EXPECT_EQ(ExportFileLinkAddress(s(GetParam().text)), s(GetParam().address));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FileLinkAddress, testing::Values(
    AddressCase{"WebAddress",        "https://example.org/a?b=1&c=2#top", "https://example.org/a?b=1&c=2#top"},
    AddressCase{"WwwGetsHttp",       "www.example.org/tree",              "http://www.example.org/tree"},
    AddressCase{"UpperWwwGetsHttp",  "WWW.EXAMPLE.ORG",                   "http://WWW.EXAMPLE.ORG"},
    AddressCase{"FtpAndMailto",      "FTP://files.example.org/x",         "ftp://files.example.org/x"},
    AddressCase{"Mailto",            "mailto:ann@example.org",            "mailto:ann@example.org"},
    AddressCase{"BlanksAndQuotes",   "http://e.org/a b\"c'<d>{e}\\f",     "http://e.org/a%20b%22c%27%3Cd%3E%7Be%7D%5Cf"},
    AddressCase{"NonAscii",          "http://e.org/Ærø",                  "http://e.org/%C3%86r%C3%B8"},
    AddressCase{"WindowsPath",       "C:\\Photos\\Ann #1.jpg",            "file:///C:/Photos/Ann%20%231.jpg"},
    AddressCase{"NetworkShare",      "\\\\server\\share\\a.jpg",          "file://server/share/a.jpg"},
    AddressCase{"UnixPath",          "/home/ann/a%b.jpg",                 "file:///home/ann/a%25b.jpg"},
    AddressCase{"RelativePath",      "photos/ann.jpg",                    "photos/ann.jpg"},
    AddressCase{"FileAddress",       "file:///C:/a.jpg",                  "file:///C:/a.jpg"},
    AddressCase{"Script",            "javascript:alert(1)",               ""},
    AddressCase{"ScriptUpper",       "JaVaScRiPt:alert(1)",               ""},
    AddressCase{"ScriptWithTab",     "java\tscript:alert(1)",             ""},
    AddressCase{"ScriptLeadingBlank"," \x01javascript:alert(1)",          ""},
    AddressCase{"DataAddress",       "data:text/html,<script>x</script>", ""},
    AddressCase{"VbScript",          "vbscript:msgbox",                   ""},
    AddressCase{"Empty",             "  ",                                ""}),
    [](const testing::TestParamInfo<AddressCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(EMailLinks, MaskedAsShownAndLinkedWithoutAPlainAddress)
{
    EXPECT_EQ(MaskedEMailAddress(s("ann.lee@mail.example.org")), s("ann.lee/@/mail/./example.org"));
    EXPECT_EQ(MaskedEMailAddress(s("ann/@/mail/./example.org")), s("ann/@/mail/./example.org"));
    EXPECT_EQ(MaskedEMailAddress(s("ann@localhost")), s("ann/@/localhost"));
    EXPECT_EQ(MaskedEMailAddress(s("no address")), s("no address"));

    EXPECT_EQ(HtmlWriter::EMailLinkAddress(s("ann.lee/@/mail/./example.org")),
              s("&#109;&#97;&#105;&#108;&#116;&#111;&#58;ann.lee%40mail&#x2E;example.org"));
    // An address that was not masked is masked all the same; one that tries to leave the attribute
    // stays inside it.
    EXPECT_EQ(HtmlWriter::EMailLinkAddress(s("ann@example.org")),
              s("&#109;&#97;&#105;&#108;&#116;&#111;&#58;ann%40example&#x2E;org"));
    EXPECT_EQ(HtmlWriter::EMailLinkAddress(s("x\"><b>@e.org")),
              s("&#109;&#97;&#105;&#108;&#116;&#111;&#58;x%22%3E%3Cb%3E%40e&#x2E;org"));

    EXPECT_EQ(ExportEMailLinkAddress(s("ann/@/mail/./example.org")), s("mailto:ann@mail.example.org"));
    EXPECT_EQ(ExportEMailLinkAddress(s("a\"b@e.org")), s("mailto:a%22b@e.org"));
}

TEST(ExportText, DropsWhatReadersRefuse)
{
    const QString clean = s("a\tb\nc");
    EXPECT_EQ(ExportableText(clean), clean);
    QString raw = s("a\x01\x1f" "b\r");
    raw += QChar(0xD800); // an unpaired surrogate
    raw += QChar(0xFFFF);
    raw += s("😀");
    EXPECT_EQ(ExportableText(raw), s("ab\n\uFFFD\uFFFD😀"));
}

TEST(ExportText, EscapedForEachFormat)
{
    QString html;
    HtmlWriter::appendEscaped(html, s("<a href='x'>&\"\t\n"));
    EXPECT_EQ(html, s("&lt;a href=&#39;x&#39;&gt;&amp;&quot;<span class=\"tab\">\t</span><br>"));

    QString rtf;
    RtfWriter::appendEscaped(rtf, s("{\\field} Æ€😀\t\n"));
    EXPECT_EQ(rtf, s("\\{\\\\field\\} \\u198?\\u8364?\\u-10179?\\u-8704?\\tab \\line "));
}

TEST(ExportVariants, NamesAndTitles)
{
    EXPECT_EQ(ProposedExportFileName(s("Smith family.tlv"), ExportVariant::Html), s("Smith family.htm"));
    EXPECT_EQ(ProposedExportFileName(s("tree.ged"), ExportVariant::Docx), s("tree.docx"));
    EXPECT_EQ(ProposedExportFileName(s("tree"), ExportVariant::Rtf), s("tree.rtf"));
    EXPECT_EQ(ProposedExportFileName(s("Telvor"), ExportVariant::Rtf), QString());
    EXPECT_EQ(ProposedExportFileName(QString(), ExportVariant::Rtf), QString());
    EXPECT_EQ(s(exportVariantInfo(ExportVariant::Docx).errorText),
              s("Unable to export to the DocX file. Maybe another program has the file open."));
    EXPECT_EQ(exportVariantInfo(ExportVariant::Html).target, OutputTarget::HtmlExport);

    test::MapTextSource texts{{"~XHTMLT1", "The Family of"}};
    const QString people = s("Ann Smith and John Lee") + QChar(0x1D) + s("Mary Brown");
    EXPECT_EQ(HtmlPageTitle(texts, people), s("The Family of Ann Smith and John Lee, Mary Brown"));
    texts.setPrinted(s("~XHTMLT2"), false);
    EXPECT_EQ(HtmlPageTitle(texts, people), s("The Family of"));
}

} // namespace
