/*
 * Checks TElIniFile, a store of named values in sections that works on a text file or on a
 * QSettings group. For text, bytes are decoded and parsed by loadBytes() or load(), then written
 * back by toBytes() or save(). The tests fix the exact format, the conversions made while reading
 * and the encodings understood. They also hold the store to one rule for failures: a failed load
 * leaves the values in memory alone, a failed save leaves the old file alone, and the error names
 * the path.
 */
#include "organize/SettingsStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace telvor;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

// Lets expected files be written with plain "\n". The text must not contain "\r\n" already, or the
// "\r" would be doubled.
QByteArray crlf(const char *text)
{
    QByteArray bytes(text);
    bytes.replace("\n", "\r\n");
    return bytes;
}

TEST(SettingsStore, WritesHeaderSectionsAndValuesWithCrLfBehindAUtf8Mark)
{
    TElIniFile store;
    store.setHeader(OrganizeFileHeader());
    store.WriteString(s("GEDCOM Files"), s("File1"), s("smith.ged"));
    store.WriteBool(s("GEDCOM Files"), s("Checked1"), false);
    store.WriteInteger(s("Numbering"), s("FamilyIDLength"), 4);
    // A name of "#" and a number stands for a line without "=", so just the text is written.
    store.WriteString(s("Odd"), s("#7"), s("a line of its own"));
    store.WriteString(s("GEDCOM Files"), s("File1"), s("jones.ged")); // replaces in place
    // The mark comes first, then the header, and each section is preceded by one empty line.
    EXPECT_EQ(store.toBytes(), "\xEF\xBB\xBF" + crlf("; This is a Telvor Organize file (.tlv), for saving Telvor Organize information.\n"
                                                     "; Thanks for using Telvor.\n"
                                                     ";\n"
                                                     "; Telvor does not do extensive checks on the format of this file.\n"
                                                     "; If you make any manual changes, please be careful, or you may introduce errors.\n"
                                                     "\n[GEDCOM Files]\nFile1=jones.ged\nChecked1=false\n"
                                                     "\n[Numbering]\nFamilyIDLength=4\n"
                                                     "\n[Odd]\na line of its own\n"));
    EXPECT_EQ(store.sectionNames(), QStringList({s("GEDCOM Files"), s("Numbering"), s("Odd")}));
    store.EraseSection(s("GEDCOM Files"));
    // Erasing also gives up the section's place, so writing to it again puts it last.
    store.WriteString(s("GEDCOM Files"), s("File1"), s("x"));
    EXPECT_EQ(store.sectionNames(), QStringList({s("Numbering"), s("Odd"), s("GEDCOM Files")}));
}

TEST(SettingsStore, ReadingRules)
{
    TElIniFile store;
    // The line ends are mixed on purpose: "\r\n", "\n" and a lone "\r" after Text3 each end one
    // line. Line numbers depend on this, as the line without "=" is the eleventh only if all three
    // count.
    const QByteArray file = "; comment\r\n"
                            "loose=before any section\r\n"
                            "[Tag] ; the tags  \r\n"
                            "Text1=a;b\r\n"
                            "Text2=\"a;b\" ;c\n"
                            "Text3=TRUE\r"
                            "Text4=$1F\n"
                            "Text5=0x1F\n"
                            "Text6=007\n"
                            "Text7= padded = kept \n"
                            "no equals sign here\n"
                            "Text1=replaced\n"
                            "Text8=$c2\n"
                            "[ReportOptions]\n"
                            "Name1=$C2\n"
                            "Name2=0x1F\n"
                            "Name3=200\n"
                            "Print1=false\n"
                            "[Unclosed\n"
                            "v=1\n"
                            "[Tag]\n"
                            "Text9=merged\n";
    ASSERT_TRUE(store.loadBytes(file, s("rules.tlv")).ok());
    struct Case {
        const char *section;
        const char *name;
        const char *text;
    };
    // A value is converted only if the number prints back as the same text. "$1F" is 31 and prints
    // as "$1F", so it is converted; "007" would print as 7 and "$c2" as "$C2", so both stay text.
    // An unquoted ";" starts a comment, and the blank in front of it stays, as Text2 shows.
    const Case cases[] = {
        {"", "loose", "before any section"},
        {"Tag", "Text1", "replaced"},          // a later value replaces an earlier one
        {"Tag", "Text2", "\"a;b\" "},          // quotes keep ";" and stay part of the text
        {"Tag", "Text3", "true"},              // booleans come back in lower case
        {"Tag", "Text4", "31"},                // hexadecimal integers come back in decimal…
        {"Tag", "Text5", "31"},
        {"Tag", "Text6", "007"},               // …but not what does not print back identically
        {"Tag", "Text7", " padded = kept "},   // no blanks trimmed; the first "=" divides
        {"Tag", "#11", "no equals sign here"}, // named by its line number
        {"Tag", "Text8", "$c2"},
        {"Tag", "Text9", "merged"},            // a repeated section continues the first
        {"ReportOptions", "Name1", "$C2"},     // …and in "ReportOptions" as "$" and hexadecimal
        {"ReportOptions", "Name2", "$1F"},
        {"ReportOptions", "Name3", "200"},
        {"Unclosed", "v", "1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(store.ReadString(s(c.section), s(c.name), s("<missing>")), s(c.text)) << c.section << " " << c.name;
    EXPECT_EQ(store.ReadString(s("Tag"), s("Text1x"), s("<missing>")), s("<missing>"));
    // The value before any section can be read under an empty section name, but adds no name here.
    // The second [Tag] is not listed again.
    EXPECT_EQ(store.sectionNames(), QStringList({s("Tag"), s("ReportOptions"), s("Unclosed")}));
    EXPECT_FALSE(store.ReadBool(s("ReportOptions"), s("Print1"), true));
    EXPECT_EQ(store.ReadInteger(s("Tag"), s("Text4"), 0), 31);
    // "007" was kept as text, so reading it as an integer gives the default.
    EXPECT_EQ(store.ReadInteger(s("Tag"), s("Text6"), -1), -1);
    EXPECT_TRUE(store.ReadBool(s("Tag"), s("Text3"), false));

    // Saved and read again: the same values, and lines without "=" written back as they were.
    const QByteArray saved = store.toBytes();
    TElIniFile again;
    ASSERT_TRUE(again.loadBytes(saved, s("again.tlv")).ok());
    EXPECT_EQ(again.toBytes(), saved);
    // The name "#11" exists in memory alone and is not written into the line.
    EXPECT_TRUE(saved.contains("\r\nno equals sign here\r\n"));
}

TEST(SettingsStore, ReadsEveryEncodingItMeets)
{
    // Several scripts in one text, so no single-byte code page could return it intact.
    const QString greek = s("Οικογένεια 王 Größe €");
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // The size counts 16-bit units, hence the factor 2. The bytes are taken in the machine's own
    // order, which fits the FF FE mark below on a little-endian machine.
    const QByteArray utf16 = QByteArray(reinterpret_cast<const char *>((s("[S]\r\nv=") + greek + s("\r\n")).utf16()),
                                        (s("[S]\r\nv=") + greek + s("\r\n")).size() * 2);
    const Case cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF[S]\r\nv=" + greek.toUtf8() + "\r\n"},
        {"UTF-16 with its mark", "\xFF\xFE" + utf16},
        {"UTF-16 without a mark", utf16},
    };
    for (const Case &c : cases) {
        TElIniFile store;
        ASSERT_TRUE(store.loadBytes(c.bytes, s("f.tlv")).ok()) << c.what;
        EXPECT_EQ(store.ReadString(s("S"), s("v")), greek) << c.what;
    }
    // Earlier versions wrote the ANSI code page without a mark.
    TElIniFile ansi;
    // In Windows-1252, F6, DF and 80 are "ö", "ß" and "€". The literal is split after DF because
    // the following "e" would otherwise be read as another hexadecimal digit.
    ASSERT_TRUE(ansi.loadBytes("[S]\r\nv=Gr\xF6\xDF" "e \x80\r\n", s("old.tlv")).ok());
    EXPECT_EQ(ansi.ReadString(s("S"), s("v")), s("Größe €"));
}

TEST(SettingsStore, UnreadableFilesAreRefusedAndLeaveTheStoreAsItWas)
{
    test::ScratchDir dir;
    QByteArray junk;
    // 37 is odd, so the sequence 11, 48, 85 and so on passes through all 256 byte values before
    // repeating, and the junk is the same in every run.
    for (int i = 0; i < 512; ++i)
        junk.append(char((i * 37 + 11) % 256));
    struct Case {
        const char *what;
        const char *name;
        QByteArray bytes; // not written for the missing file
    };
    // What marks a cut is the missing line end: "[Unclosed" and a line without "=" are accepted
    // elsewhere when a line break follows. CE is the first half of a two-byte character. The
    // UTF-16 case needs its length of 7 spelled out because of the zero bytes, and it stops after
    // the first byte of "]".
    const Case cases[] = {
        {"missing", "missing.tlv", {}},
        {"empty", "empty.tlv", ""},
        {"a mark and blank lines only", "blank.tlv", "\xEF\xBB\xBF\r\n\r\n"},
        {"binary junk", "junk.tlv", junk},
        {"cut in a section line", "cut1.tlv", "[GEDCOM Files]\r\nFile1=a.ged\r\n[Famil"},
        {"cut in a value name", "cut2.tlv", "[GEDCOM Files]\r\nFile1=a.ged\r\nPat"},
        {"cut in a UTF-8 character", "cut3.tlv", "\xEF\xBB\xBF[S]\r\nv=\xCE"},
        {"cut in a UTF-16 unit", "cut4.tlv", QByteArray("\xFF\xFE[\0S\0]", 7)},
        {"not UTF-8 behind a UTF-8 mark", "bad8.tlv", "\xEF\xBB\xBF[S]\r\nv=\xFF\xFE\r\n"},
    };
    for (const Case &c : cases) {
        // The missing file gets a path in the same folder, but nothing is written there.
        const QString path = QString::fromUtf8(c.what) == s("missing") ? dir.path() + u'/' + s(c.name)
                                                                        : dir.write(s(c.name), c.bytes);
        TElIniFile store;
        // Gives the store known contents first, so that a load which clears before it fails would
        // be noticed.
        ASSERT_TRUE(store.loadBytes("[Kept]\r\nv=1\r\n", s("good")).ok());
        store.setTextFile(path);
        const StoreResult result = store.load();
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_TRUE(result.error.contains(path)) << c.what << ": " << result.error.toStdString();
        EXPECT_EQ(store.sectionNames(), QStringList{s("Kept")}) << c.what;
        EXPECT_EQ(store.ReadString(s("Kept"), s("v")), s("1")) << c.what;
    }
}

TEST(SettingsStore, TextsThatWouldBreakTheLineAreWrittenOnOneLine)
{
    TElIniFile store;
    // "\r\n" counts as one break and becomes a single space; a lone "\n" and the 01 character
    // become a space each, while 1F is kept.
    store.WriteString(s("S"), s("v"), s("one\r\ntwo\nthree\x01") + u'\x1F');
    TElIniFile again;
    ASSERT_TRUE(again.loadBytes(store.toBytes(), s("f")).ok());
    // An unreplaced break would have started a new line and shown up as a second value.
    EXPECT_EQ(again.valueNames(s("S")), QStringList{s("v")});
    EXPECT_EQ(again.ReadString(s("S"), s("v")), s("one two three ") + u'\x1F');
}

TEST(SettingsStore, SavesThroughATemporaryFileAndAFailedSaveKeepsTheOldFile)
{
    test::ScratchDir dir;
    const QString path = dir.write(s("old.tlv"), "[Old]\r\nv=1\r\n");
    TElIniFile store;
    store.setTextFile(path);
    store.WriteString(s("New"), s("v"), s("2"));
    ASSERT_TRUE(store.save().ok());
    // The old file was never loaded, so its [Old] section is gone: saving replaces the whole file
    // and does not merge.
    EXPECT_EQ(test::readAll(path), store.toBytes());

    // A disk that fills up while writing: the limit on file size stands in for it.
    const QByteArray before = test::readAll(path);
    // 64 KiB in one value is far above the limit of 4096 bytes set below.
    store.WriteString(s("New"), s("big"), QString(64 * 1024, u'x'));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that save() can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Lowers the soft limit alone; the hard limit stays, so the old value can be set again without
    // privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const StoreResult failed = store.save();
    // The limit holds for the whole process, so it is lifted before any expectation can write
    // output.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error.contains(path)) << failed.error.toStdString();
    EXPECT_EQ(test::readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{s("old.tlv")}); // no temporary file left

    TElIniFile nowhere;
    // save() does not create missing folders.
    nowhere.setTextFile(dir.path() + s("/no/such/folder/x.tlv"));
    EXPECT_FALSE(nowhere.save().ok());
}

TEST(SettingsStore, RegistryModeKeepsTypedValuesInOneGroupPerKeyPath)
{
    test::ScratchDir dir;
    const QString file = dir.path() + s("/registry.ini");
    {
        // The inner block ends the life of this store and its QSettings, whose destructor writes
        // outstanding changes to the file before it is opened again below.
        TElIniFile store;
        // The key path uses backslashes and a leading one; in QSettings it becomes the group
        // Software/Telvor/Test.
        store.setRegistry(std::make_shared<QSettings>(file, QSettings::IniFormat), s("\\Software\\Telvor\\Test"));
        store.WriteString(s("GEDCOM Files"), s("File1"), s("Οικογένεια.ged"));
        store.WriteBool(s("GEDCOM Files"), s("Checked1"), false);
        store.WriteInteger(s("Numbering"), s("FamilyIDLength"), 4);
        store.WriteString(s("ReportOptions"), s("Name1"), s("$C2"));
        store.WriteString(s("Gone"), s("v"), s("x"));
        store.EraseSection(s("Gone"));
    }
    QSettings raw(file, QSettings::IniFormat);
    EXPECT_EQ(raw.value(s("Software/Telvor/Test/Numbering/FamilyIDLength")).toInt(), 4);
    // Booleans are kept as the integers 0 and 1 here, not as the words used in text files.
    EXPECT_EQ(raw.value(s("Software/Telvor/Test/GEDCOM Files/Checked1")).toInt(), 0);

    // A second store on the same file, so the values below come from what was saved and not from
    // memory.
    TElIniFile store;
    store.setRegistry(std::make_shared<QSettings>(file, QSettings::IniFormat), s("\\Software\\Telvor\\Test"));
    EXPECT_TRUE(store.isRegistryMode());
    // GEDCOM Files, Numbering and ReportOptions; the erased section leaves no empty group behind.
    EXPECT_EQ(store.sectionNames().size(), 3);
    EXPECT_FALSE(store.SectionExists(s("Gone")));
    EXPECT_EQ(store.ReadString(s("GEDCOM Files"), s("File1")), s("Οικογένεια.ged"));
    EXPECT_FALSE(store.ReadBool(s("GEDCOM Files"), s("Checked1"), true));
    EXPECT_EQ(store.ReadInteger(s("Numbering"), s("FamilyIDLength"), 3), 4);
    EXPECT_EQ(store.ReadString(s("ReportOptions"), s("Name1")), s("$C2"));
    EXPECT_EQ(store.ReadInteger(s("Numbering"), s("Missing"), 3), 3);
}

} // namespace
