/*
 * Runs identification, decoding and value conversion over real GEDCOM files. Two tests hold
 * hand-picked files with their expected header fields and converted lines; the third reads a
 * tab-separated list and checks each file it names against the encoding, mark and CHAR value
 * recorded there. Files are identified and decoded by separate calls on the same path, and the
 * third test also requires both to agree. Each test asks for the corpus first, before it builds or
 * opens a path.
 */
#include "reading/CharacterCheck.h"
#include "reading/FileIdentification.h"
#include "reading/InputDecoding.h"

#include "MessageRecorder.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using namespace telvor;

// Real files from the shared corpus, read where they lie; skipped when the corpus is not beside the checkout.

#define REQUIRE_CORPUS() TELVOR_REQUIRE_CORPUS()

namespace {

QString corpusFile(const char *name) { return telvor::test::corpusDir() + u'/' + QString::fromUtf8(name); }

// Joins the five header fields into one string, so a single comparison covers them and a failure
// shows them side by side. An absent field appears as "---".
QString fieldsOf(const FileIdentification &id)
{
    return id.fileType + u'|' + id.source + u'|' + id.destination + u'|' + id.characterSet + u'|' + id.byteOrderMark;
}

// Every line of a file, converted the way its header's CHAR line asks.
QStringList convertedLines(const QString &path)
{
    const DecodedInput input = decodeInputFile(path);
    const FileIdentification id = identifyFile(path);
    CharacterCheck check;
    telvor::test::MessageRecorder sink;
    // "---" means that the header names no character set. The check then keeps its initial mode,
    // as there is no declaration to act on.
    if (id.characterSet != u"---")
        check.setCharacterCheckMode(id.characterSet, input.mark, sink);
    QString text = input.text;
    // The pair \r\n must be replaced before the single \r. In the reverse order each \r\n would
    // become two line feeds and add an empty line after every real one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // Conversion runs line by line, so a problem in one line leaves the others unaffected. The
    // reference is needed because convertValue works in place.
    for (QString &line : lines)
        check.convertValue(line);
    return lines;
}

// Compares only the start of a line, so an expectation may leave out the rest of a long line.
bool hasLineStarting(const QStringList &lines, const QString &start)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(start); });
}

} // namespace

TEST(CorpusEncoding, RepresentativeFilesIdentify)
{
    REQUIRE_CORPUS();
    const struct {
        const char *file;
        const char *fields; // type|source|destination|character set|byte order mark
    } cases[] = {
        {"gedcom4j/ANSEL.GED", "GEDCOM 5.5|REGISTERED_SOURCE_NAME|---|ANSEL|---"},
        {"read-gedcom/TGC55CLF.ged", "GEDCOM 5.5|GEDitCOM 2.9.4|ANSTFILE|ANSEL|---"},
        {"gedcom7code/5__char_utf16le-2.ged", "GEDCOM 5.5.1|conversion test|---|UNICODE|FF FE (UTF-16, little-endian)"},
        {"gedcom7code/5__char_utf16be-2.ged", "GEDCOM 5.5.1|conversion test|---|UNICODE|FE FF (UTF-16, big-endian)"},
        {"gedcom7code/5__char_utf16le-1.ged",
         "GEDCOM 5.5.1|conversion test|---|UNICODE|No BOM (file is UTF-16, little-endian)"},
        {"gedcom4j/willis-unicode-bigendian.ged",
         "GEDCOM 5.5.1|FTM Family Tree Maker (22.2.5)|GED55|UNICODE|No BOM (file is UTF-16, big-endian)"},
        {"gedcom4j/utf8_crlf_bom.ged", "GEDCOM 5.5.1|gedcom4j 1.0.0|---|UTF-8|EF BB BF (UTF-8)"},
        {"gedcom4j/utf8_lf_nobom.ged", "GEDCOM 5.5.1|gedcom4j 1.0.0|---|UTF-8|---"},
        {"gedcom4j/a31486.ged", "GEDCOM 5.5|FTW 6.00|FTM|ANSI|---"},
        {"ligneous/royal92.ged", "GEDCOM 2.1|PAF 2.2|PAF|ANSEL|---"},
        {"djeffrey/famous family trees__US presidents__Kennedy+Family.ged",
         "GEDCOMsp 5.1 (Not 5.01)|EasyTree V1.0|EasyTree|IBM WINDOWS|---"},
        // Its first line is empty, so "0 HEAD" comes later than the start.
        {"gedcom4j/Issue 64.ged", "Embedded GEDCOM 5.5|0|---|ANSEL|---"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fieldsOf(identifyFile(corpusFile(c.file))), QString::fromUtf8(c.fields)) << c.file;
}

TEST(CorpusEncoding, RepresentativeFilesDecode)
{
    REQUIRE_CORPUS();
    const struct {
        const char *file;
        const char *line;
    } cases[] = {
        {"gedcom4j/ANSEL.GED", "2 PLAC slash l - uppercase (Ł), slash o - uppercase (Ø), slash d - uppercase (Đ)"},
        {"gedcom4j/ANSEL.GED", "2 PLAC a\u0301b\u0301c\u0301d\u0301"},
        {"gedcom4j/willis-ansel.ged", "3 _FOOT Brøderbund Family Archive #110"},
        {"gedcom7code/5__char_utf16le-2.ged", "1 NOTE UTF-16LE with BOM: ¶ ☺ 𒍅"},
        {"gedcom7code/5__char_utf16be-2.ged", "1 NOTE UTF-16BE with BOM: ¶ ☺ 𒍅"},
        {"gedcom7code/5__char_utf16le-1.ged", "1 NOTE UTF-16LE without BOM: ¶ ☺ 𒍅"},
        {"gedcom7code/5__char_utf16be-1.ged", "1 NOTE UTF-16BE without BOM: ¶ ☺ 𒍅"},
        {"gedcom4j/willis-unicode-littleendian.ged", "3 _FOOT Brøderbund Family Archive #110"},
        {"gedcom4j/utf8_crlf_bom.ged", "1 NAME Mary /Hægermann/"},
        {"gedcom4j/utf8_lf_nobom.ged", "1 NAME Betsy /Großmann/"},
        {"gedcom7code/5__char_utf8-1.ged", "1 NOTE UTF-8 without BOM: ¶ ☺ 𒍅"},
        {"gedcom4j/a31486.ged", "3 NOTE Brøderbund WFT Vol. 3"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(hasLineStarting(convertedLines(corpusFile(c.file)), QString::fromUtf8(c.line))) << c.file << ": " << c.line;
}

// SOURCES.tsv says how each file was observed: its encoding, its mark and its CHAR value.
TEST(CorpusEncoding, EveryFileIdentifiesAndDecodesAsListed)
{
    REQUIRE_CORPUS();
    QFile sources(corpusFile("SOURCES.tsv"));
    // Text mode turns \r\n into \n, so the last column of a row, and the last heading, carry no
    // stray \r that would spoil the comparisons.
    ASSERT_TRUE(sources.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList rows = QString::fromUtf8(sources.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // A list with only its heading would make the loop run zero times and the test pass without
    // checking a file.
    ASSERT_GT(rows.size(), 1);
    const QStringList heading = rows.first().split(u'\t');
    // Columns are found by heading, so their order in the list may change. indexOf gives -1 for a
    // missing heading, which the assertion below stops before it is used as an index.
    const qsizetype fileColumn = heading.indexOf(QStringLiteral("file"));
    const qsizetype encodingColumn = heading.indexOf(QStringLiteral("encoding_observed"));
    const qsizetype charColumn = heading.indexOf(QStringLiteral("CHAR_declared"));
    const qsizetype odditiesColumn = heading.indexOf(QStringLiteral("oddities"));
    ASSERT_TRUE(fileColumn >= 0 && encodingColumn >= 0 && charColumn >= 0 && odditiesColumn >= 0);

    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList row = rows[i].split(u'\t');
        ASSERT_GT(row.size(), odditiesColumn) << rows[i].toStdString();
        const QString path = telvor::test::corpusDir() + u'/' + row[fileColumn];
        const QString observed = row[encodingColumn];
        // Names the file and its listed encoding in each failure, since one loop covers the whole
        // list.
        SCOPED_TRACE(row[fileColumn].toStdString() + " (" + observed.toStdString() + ")");

        const DecodedInput input = decodeInputFile(path);
        EXPECT_TRUE(input.error.isEmpty()) << input.error.toStdString();
        EXPECT_FALSE(input.text.isEmpty());
        EXPECT_FALSE(input.replacementMode);
        EXPECT_EQ(input.hasMark(), observed.contains(QStringLiteral("+BOM")));
        // The prefix test matches UTF-16 with and without a mark. UTF-8 is expected only with its
        // mark; "UTF-8" alone falls through to Ansi, like the 8-bit sets, because such files are
        // read as ANSI and repaired value by value later.
        const TextEncoding expected = observed.startsWith(QStringLiteral("UTF-16LE")) ? TextEncoding::Utf16LE
            : observed.startsWith(QStringLiteral("UTF-16BE"))                        ? TextEncoding::Utf16BE
            : observed == u"UTF-8+BOM"                                                ? TextEncoding::Utf8
                                                                                      : TextEncoding::Ansi;
        EXPECT_EQ(input.encoding, expected);

        const FileIdentification id = identifyFile(path);
        EXPECT_EQ(id.encoding.encoding, input.encoding);
        EXPECT_EQ(id.encoding.mark, input.mark);
        // A file may go unrecognized only if the list itself notes that it does not begin with
        // HEAD.
        EXPECT_TRUE(id.recognized || row[odditiesColumn].contains(QStringLiteral("no-HEAD-first")));
        // The list writes "(none)" where identification reports "---", so the two notations are
        // aligned before comparing. The comparison applies to recognized files only.
        const QString declared = row[charColumn] == u"(none)" ? QStringLiteral("---") : row[charColumn];
        if (id.recognized) {
            EXPECT_EQ(id.characterSet, declared);
        }
    }
}
