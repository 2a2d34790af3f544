/*
 * Checks what is learned about a file from its first bytes and its name: type and version, source,
 * destination, character set and byte order mark. Most cases call identifyFileStart on bytes in
 * memory and compare the result as one joined string. Further tests look at the flags that steer
 * the reader, and at identifyFile, which takes a path and looks only at the beginning of the file.
 */
#include "reading/FileIdentification.h"

#include "TestSupport.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace telvor;

namespace {

// Writes two bytes for each Latin-1 character and adds no byte order mark; a case that needs one
// puts it in front.
QByteArray utf16(const char *text, bool littleEndian)
{
    const QString s = QString::fromLatin1(text);
    QByteArray bytes(s.size() * 2, Qt::Uninitialized);
    if (littleEndian)
        qToLittleEndian<char16_t>(s.utf16(), s.size(), bytes.data());
    else
        qToBigEndian<char16_t>(s.utf16(), s.size(), bytes.data());
    return bytes;
}

// Joining the five fields lets one comparison cover them all and shows the whole result on
// failure. A field that was not found reads as three hyphens.
QString fieldsOf(const FileIdentification &id)
{
    return id.fileType + u'|' + id.source + u'|' + id.destination + u'|' + id.characterSet + u'|' + id.byteOrderMark;
}

} // namespace

TEST(FileIdentification, TypesVersionsAndFields)
{
    struct Case {
        const char *fileName;
        // A QByteArray and not a plain pointer, because the UTF-16 inputs contain zero bytes.
        QByteArray start;
        const char *fields; // type|source|destination|character set|byte order mark
    };
    // A VERS line counts for the line above it in the hierarchy: below SOUR it joins the source,
    // below GEDC it gives the type. The first case also has a CHAR line after the header has ended
    // at INDI, and ANSEL from the header must win. Text in parentheses after Not is the stated
    // version that was overruled, for example 5.5 combined with UTF-8 or an EMAIL line. The UTF-8
    // mark is a literal of its own because the 0 of the header would otherwise be read as part of
    // the hex escape.
    const Case cases[] = {
        {"a.ged", "0 HEAD\r\n1 SOUR PAF\r\n2 NAME Personal Ancestral File\r\n2 VERS 2.31\r\n1 DEST ANSTFILE\r\n"
                  "1 GEDC\r\n2 VERS 5.5\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR ANSEL\r\n0 @I1@ INDI\r\n1 CHAR UTF-8\r\n",
         "GEDCOM 5.5|PAF 2.31|ANSTFILE|ANSEL|---"},
        // A PAF 5 source writes 5.5.1 whatever it says.
        {"a.ged", "0 HEAD\n1 SOUR PAF\n2 VERS 5.2.18.0\n1 GEDC\n2 VERS 5.5\n1 CHAR ANSEL\n",
         "GEDCOM 5.5.1 (Not 5.5)|PAF 5.2.18.0|---|ANSEL|---"},
        {"a.ged", "0 HEAD\n1 SOUR X\n1 GEDC\n2 VERS 5.5\n1 CHAR UTF-8\n", "GEDCOM 5.5.1 (Not 5.5)|X|---|UTF-8|---"},
        {"a.ged", "0 HEAD\n1 SOUR X\n2 CORP Y\n3 EMAIL y@x\n1 GEDC\n2 VERS 5.5\n", "GEDCOM 5.5.1 (Not 5.5)|X|---|---|---"},
        {"a.ged", "0 HEAD\n1 GEDC\n2 VERS 5.01\n", "GEDCOM 5.1 (Not 5.01)|---|---|---|---"},
        {"a.ged", "0 HEAD\n1 GEDC\n2 VERS 4+\n", "GEDCOM 4.0 (Not 4+)|---|---|---|---"},
        {"a.ged", "0 HEAD\n1 GEDC\n2 VERS 3.0\n", "GEDCOM 4.0 (Not 3.0)|---|---|---|---"},
        {"a.ged", "0 HEAD\n1 GEDC\n2 VERS\n", "GEDCOM 4.0 (Not provided)|---|---|---|---"},
        {"a.ged", "0 HEAD\n1 SOUR Legacy\n1 GEDC\n2 VERS\n", "GEDCOM 5.5 (Not provided)|Legacy|---|---|---"},
        {"a.ged", "0 HEAD\n1 GEDC\n2 VERS GEDCOM 5.5\n", "GEDCOM 5.5|---|---|---|---"},
        {"a.ged", "0 HEAD\n1 GEDC\n2 VERS 7.0\n", "GEDCOM 7.0|---|---|---|---"},
        {"a.ged", "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM Event-Oriented\n3 FORM EVENT\n",
         "Event GEDCOM 5.5.1 Event-Oriented|---|---|---|---"},
        {"a.ged", "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 _EXTENDED_LOCATIONS\n", "GEDCOM EL 5.5.1|---|---|---|---"},
        // Without a stated version the header's other lines suggest one.
        {"a.ged", "0 HEAD\n1 SOUR X\n2 VERS 1\n", "GEDCOM 3.0|X 1|---|---|---"},
        {"a.ged", "0 HEAD\n1 SOUR X\n", "GEDCOM 2.1|X|---|---|---"},
        {"a.ged", "0 HEAD\n1 CHAR ANSI\n", "GEDCOM ??? (Not provided)|---|---|ANSI|---"},
        {"a.ged", "0 HEAD\n1 SYST FamilyGen\n1 CHARACTER IBMPC\n", "GEDCOM 2.0|FamilyGen|---|IBMPC|---"},
        {"a.ged", "0HH\n1HS OldSoft\n1HD Other\n", "GEDCOM 1.0|OldSoft|Other|---|---"},
        {"a.ged", "0 HEAD \n1 GEDC\n2 VERS 5.5.1\n", "GEDCOMsp 5.5.1|---|---|---|---"},
        {"a.txt", "0 HEADER\n1 SOURCE FTW\n2 VERSION 4.0\n1 DESTINATION FTW\n1 CHARACTER ANSEL\n",
         "FTW TEXT 3.0|FTW 4.0|FTW|ANSEL|---"},
        // Only a .ged file may have text before its header.
        {"family.GED", "From: someone\r\nSubject: tree\r\n\r\n0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n",
         "Embedded GEDCOM 5.5.1|---|---|---|---"},
        {"family.txt", "From: someone\r\n0 HEAD\r\n", "Nothing found|---|---|---|---"},
        {"family.ged", "no header at all", "Nothing found|---|---|---|---"},
        {"family.ged", "0 HEAD", "Nothing found|---|---|---|---"},
        {"family.ged", "", "Nothing found|---|---|---|---"},
        // Byte order marks.
        {"a.ged", "\xEF\xBB\xBF" "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n",
         "GEDCOM 5.5.1|---|---|UTF-8|EF BB BF (UTF-8)"},
        {"a.ged", "\xFF\xFE" + utf16("0 HEAD\n1 CHAR UNICODE\n", true), "GEDCOM ??? (Not provided)|---|---|UNICODE|FF FE (UTF-16, little-endian)"},
        {"a.ged", "\xFE\xFF" + utf16("0 HEAD\n1 CHAR UNICODE\n", false), "GEDCOM ??? (Not provided)|---|---|UNICODE|FE FF (UTF-16, big-endian)"},
        {"a.ged", utf16("0 HEAD\n1 CHAR UNICODE\n", true),
         "GEDCOM ??? (Not provided)|---|---|UNICODE|No BOM (file is UTF-16, little-endian)"},
        {"a.ged", utf16("0 HEAD \n1 CHAR UNICODE\n", false),
         "GEDCOMsp ??? (Not provided)|---|---|UNICODE|No BOM (file is UTF-16, big-endian)"},
    };
    for (const Case &c : cases) {
        const FileIdentification id = identifyFileStart(c.start, QString::fromLatin1(c.fileName));
        // The input is printed up to its first zero byte, so a failing UTF-16 case shows little of
        // it; the expected fields identify it better.
        EXPECT_EQ(fieldsOf(id), QString::fromUtf8(c.fields)) << c.start.constData();
    }
}

TEST(FileIdentification, FlagsForTheReader)
{
    // The two flags for old formats exclude each other here: 0HH sets gedcom1, while a SYST line
    // directly after the header sets gedcom20 only.
    const FileIdentification gedcom1 = identifyFileStart("0HH\n", QStringLiteral("a.ged"));
    EXPECT_TRUE(gedcom1.recognized);
    EXPECT_TRUE(gedcom1.gedcom1);
    const FileIdentification gedcom20 = identifyFileStart("0 HEAD\n1 SYST X\n", QStringLiteral("a.ged"));
    EXPECT_TRUE(gedcom20.gedcom20);
    EXPECT_FALSE(gedcom20.gedcom1);
    // SYST counts only as the second line.
    EXPECT_FALSE(identifyFileStart("0 HEAD\n1 SOUR X\n1 SYST Y\n", QStringLiteral("a.ged")).gedcom20);
    // Text before the header is accepted in a .ged file and flagged as embedded. The same text
    // with no header after it leaves the file unrecognized.
    const FileIdentification embedded = identifyFileStart("junk\n0 HEAD\n", QStringLiteral("a.ged"));
    EXPECT_TRUE(embedded.embedded);
    EXPECT_FALSE(identifyFileStart("junk", QStringLiteral("a.ged")).recognized);
    // The byte order is found from the zero bytes around the header characters. The mark stays
    // None, so encoding and mark have to be looked at separately.
    const FileIdentification noMark = identifyFileStart(utf16("0 HEAD\n", false), QStringLiteral("a.ged"));
    EXPECT_EQ(noMark.encoding.encoding, TextEncoding::Utf16BE);
    EXPECT_EQ(noMark.encoding.mark, ByteOrderMark::None);
}

TEST(FileIdentification, ReadsOnlyTheStartOfAFile)
{
    const telvor::test::ScratchDir dir;
    // The CHAR line lies beyond the first 4096 bytes: it is not seen.
    QByteArray bytes = "0 HEAD\n1 SOUR X\n";
    // Starts at 16 bytes and adds 31 with each line, so it stops after 132 lines at 4108 bytes.
    // The CHAR line therefore begins behind the 4096 bytes that are looked at.
    while (bytes.size() < 4096)
        bytes += "2 NOTE padding padding padding\n";
    bytes += "1 CHAR ANSEL\n";
    const FileIdentification id = identifyFile(dir.write(QStringLiteral("big.ged"), bytes));
    // The same type as for a header with nothing but a SOUR line, so the padding has no influence
    // on it.
    EXPECT_EQ(id.fileType, QStringLiteral("GEDCOM 2.1"));
    EXPECT_EQ(id.characterSet, QStringLiteral("---"));

    // A file that cannot be opened is reported through the file type, and the remaining fields
    // keep their placeholder.
    const FileIdentification missing = identifyFile(dir.path() + QStringLiteral("/missing.ged"));
    EXPECT_EQ(missing.fileType, QStringLiteral("Cannot open"));
    EXPECT_EQ(missing.source, QStringLiteral("---"));
    EXPECT_FALSE(missing.recognized);
}
