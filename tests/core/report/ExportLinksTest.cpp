/*
 * Pins down how exports turn report text into link addresses, escaped text, file names and a page
 * title. Link addresses run through a table of named cases, each an input with the exact address
 * expected. Masked e-mail addresses are followed from masking to the two forms a link can take.
 * The escaping tests write into a fresh buffer through two small helpers and compare the result
 * with literals, and also with escaping done after a separate cleaning pass.
 */
#include "report/ExportBuffer.h"
#include "report/ExportLinks.h"
#include "report/ExportVariants.h"
#include "report/HtmlWriter.h"
#include "report/RtfWriter.h"

#include "MapTextSource.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {

// Reads only up to the first zero byte and expects valid UTF-8, so a text with U+0000 or an
// unpaired surrogate has to be built from code units instead.
QString s(const char *text) { return QString::fromUtf8(text); }

struct AddressCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest accepts in names.
    const char *name;
    const char *text;
    const char *address; // "" for a link written as plain text
};

class FileLinkAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(FileLinkAddress, IsSafeAndWorking)
{
    // A null and an empty QString compare equal, so either one passes for a refused address.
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
    // Only the at sign and the first dot after it are wrapped in slashes: the dots in "ann.lee"
    // and "example.org" stay bare.
    EXPECT_EQ(MaskedEMailAddress(s("ann.lee@mail.example.org")), s("ann.lee/@/mail/./example.org"));
    // Masking a masked address changes nothing, so it may be applied twice.
    EXPECT_EQ(MaskedEMailAddress(s("ann/@/mail/./example.org")), s("ann/@/mail/./example.org"));
    // A host without a dot gets only its at sign masked, and a text without an at sign comes back
    // as it was.
    EXPECT_EQ(MaskedEMailAddress(s("ann@localhost")), s("ann/@/localhost"));
    EXPECT_EQ(MaskedEMailAddress(s("no address")), s("no address"));

    // The mask's slashes are taken out again. The decimal references spell "mailto:" (109 is m, 58
    // the colon), the at sign becomes %40 and the masked dot a hexadecimal reference, so a browser
    // still resolves the link.
    EXPECT_EQ(HtmlWriter::EMailLinkAddress(s("ann.lee/@/mail/./example.org")),
              s("&#109;&#97;&#105;&#108;&#116;&#111;&#58;ann.lee%40mail&#x2E;example.org"));
    // An address that was not masked is masked all the same; one that tries to leave the attribute
    // stays inside it.
    EXPECT_EQ(HtmlWriter::EMailLinkAddress(s("ann@example.org")),
              s("&#109;&#97;&#105;&#108;&#116;&#111;&#58;ann%40example&#x2E;org"));
    EXPECT_EQ(HtmlWriter::EMailLinkAddress(s("x\"><b>@e.org")),
              s("&#109;&#97;&#105;&#108;&#116;&#111;&#58;x%22%3E%3Cb%3E%40e&#x2E;org"));

    // This form undoes the masking and keeps the at sign readable, but still percent-encodes a
    // quote.
    EXPECT_EQ(ExportEMailLinkAddress(s("ann/@/mail/./example.org")), s("mailto:ann@mail.example.org"));
    EXPECT_EQ(ExportEMailLinkAddress(s("a\"b@e.org")), s("mailto:a%22b@e.org"));
}

TEST(ExportText, DropsWhatReadersRefuse)
{
    const QString clean = s("a\tb\nc");
    EXPECT_EQ(ExportableText(clean), clean);
    // The literal is split because a hexadecimal escape takes every hex digit that follows:
    // unsplit, the b would become part of \x1f.
    QString raw = s("a\x01\x1f" "b\r");
    raw += QChar(0xD800); // an unpaired surrogate
    raw += QChar(0xFFFF);
    raw += s("😀");
    // The two control characters vanish, the carriage return becomes a line feed, and the lone
    // surrogate and U+FFFF each become U+FFFD. The emoji's valid surrogate pair stays whole.
    EXPECT_EQ(ExportableText(raw), s("ab\n\uFFFD\uFFFD😀"));
}

QString htmlEscaped(const QString &text)
{
    ExportBuffer out;
    HtmlWriter::appendEscaped(out, text);
    return QString::fromUtf8(out.bytes());
}

QString rtfEscaped(const QString &text)
{
    ExportBuffer out;
    RtfWriter::appendEscaped(out, text);
    return QString::fromUtf8(out.bytes());
}

TEST(ExportText, EscapedForEachFormat)
{
    EXPECT_EQ(htmlEscaped(s("<a href='x'>&\"\t\n Æ€😀")),
              s("&lt;a href=&#39;x&#39;&gt;&amp;&quot;<span class=\"tab\">\t</span><br> Æ€😀"));
    // RTF writes each UTF-16 unit as a signed 16-bit number, so units from 0x8000 up turn
    // negative: the emoji is 0xD83D 0xDE00, and 55357 - 65536 = -10179. The question mark is the
    // fallback for readers without Unicode.
    EXPECT_EQ(rtfEscaped(s("{\\field} Æ€😀\t\n")),
              s("\\{\\\\field\\} \\u198?\\u8364?\\u-10179?\\u-8704?\\tab \\line "));
}

// Escaping cleans the text as it goes: what it writes is the escaped cleaned text, wherever in the text
// (first, last, between escapes) the characters readers refuse stand.
TEST(ExportText, EscapingCleansAsItGoes)
{
    // Builds a text from raw UTF-16 units, zero and unpaired surrogates included. QString copies
    // the units, so the list need not outlive the call.
    const auto text = [](std::initializer_list<char16_t> units) {
        return QString(reinterpret_cast<const QChar *>(units.begin()), qsizetype(units.size()));
    };
    struct Case {
        QString raw;
        const char *html;
        const char *rtf;
    };
    // U+FFFD appears in RTF as 65533 - 65536 = -3. The rows put surrogates without a partner at
    // the start, in the middle and at the end, and show that each carriage return gives its own
    // break, while 0x7F is kept and zero dropped.
    const Case cases[] = {
        {text({u'a', 0x01, 0x1F, u'b', u'\r', u'<'}), "ab<br>&lt;", "ab\\line <"},
        {text({0xD800, u'x', 0xDC00, 0xFFFE, 0xFFFF}), "\uFFFDx\uFFFD\uFFFD\uFFFD",
         "\\u-3?x\\u-3?\\u-3?\\u-3?"},
        {text({0xD83D, 0xDE00, u'&', 0xD83D}), "😀&amp;\uFFFD", "\\u-10179?\\u-8704?&\\u-3?"},
        {text({u'\r', u'\r', 0x7F, 0x00}), "<br><br>\x7F", "\\line \\line \x7F"},
        {text({0x00E9, 0x0800, 0xFFFD}), "é\u0800\uFFFD", "\\u233?\\u2048?\\u-3?"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(htmlEscaped(c.raw), s(c.html)) << c.html;
        EXPECT_EQ(rtfEscaped(c.raw), s(c.rtf)) << c.rtf;
        // Ties the one-pass escaping to ExportableText: a change to the cleaning rules in one
        // place but not the other fails here.
        EXPECT_EQ(htmlEscaped(c.raw), htmlEscaped(ExportableText(c.raw)));
        EXPECT_EQ(rtfEscaped(c.raw), rtfEscaped(ExportableText(c.raw)));
    }
}

// Long texts and long escapes grow the buffer in the middle of a text.
TEST(ExportText, EscapedTextOfAnyLength)
{
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += s("\t€😀");
    const QString html = htmlEscaped(text);
    EXPECT_EQ(html.count(s("<span class=\"tab\">\t</span>€😀")), 5000);
    // The count alone would miss stray output between the pieces. With 29 UTF-16 units a piece,
    // the size must be exactly 145000.
    EXPECT_EQ(html.size(), 5000 * (QString(s("<span class=\"tab\">\t</span>€😀")).size()));
    EXPECT_EQ(rtfEscaped(text).count(s("\\tab \\u8364?\\u-10179?\\u-8704?")), 5000);
}

TEST(ExportVariants, NamesAndTitles)
{
    // Only the extension is replaced, so the blank in the name survives. A name without an
    // extension gets one added.
    EXPECT_EQ(ProposedExportFileName(s("Smith family.tlv"), ExportVariant::Html), s("Smith family.htm"));
    EXPECT_EQ(ProposedExportFileName(s("tree.ged"), ExportVariant::Docx), s("tree.docx"));
    EXPECT_EQ(ProposedExportFileName(s("tree"), ExportVariant::Rtf), s("tree.rtf"));
    // This name gives no proposal, just as an empty one does.
    EXPECT_EQ(ProposedExportFileName(s("Telvor"), ExportVariant::Rtf), QString());
    EXPECT_EQ(ProposedExportFileName(QString(), ExportVariant::Rtf), QString());
    EXPECT_EQ(s(exportVariantInfo(ExportVariant::Docx).errorText),
              s("Unable to export to the DocX file. Maybe another program has the file open."));
    EXPECT_EQ(exportVariantInfo(ExportVariant::Html).target, OutputTarget::HtmlExport);

    test::MapTextSource texts{{"~XHTMLT1", "The Family of"}};
    // U+001D separates groups of people in the list and comes out as a comma and a blank in the
    // title.
    const QString people = s("Ann Smith and John Lee") + QChar(0x1D) + s("Mary Brown");
    EXPECT_EQ(HtmlPageTitle(texts, people), s("The Family of Ann Smith and John Lee, Mary Brown"));
    // Switching this tag off drops the people but keeps the leading text, with no blank left at
    // its end.
    texts.setPrinted(s("~XHTMLT2"), false);
    EXPECT_EQ(HtmlPageTitle(texts, people), s("The Family of"));
}

} // namespace
