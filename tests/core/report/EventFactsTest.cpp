#include "report/EventFacts.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {

QString u8(const char *text) { return QString::fromUtf8(text); }

void expectSameLine(const EventLine &a, const EventLine &b)
{
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.tag, b.tag);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.link, b.link);
    // Whether a value is there at all, not only its text, stays what a fresh parse gives.
    EXPECT_EQ(a.value.isNull(), b.value.isNull());
    EXPECT_EQ(a.link.isNull(), b.link.isNull());
}

} // namespace

TEST(EventFacts, ParsesLevelTagValueAndLink)
{
    const QString lines = u8("1 BIRT\r2 DATE 1 JAN 1900\r2 PLAC \r2 SOUR ") + QChar(0x1E) + u8("17\r12 _CUSTOM x y\r"
                                                                                                  "+3 NOTE z\rbad");
    const std::vector<EventLine> parsed = ParseEventLines(lines);
    ASSERT_EQ(parsed.size(), 7u);
    EXPECT_EQ(parsed[0].level, 1);
    EXPECT_EQ(parsed[0].tag, u8("BIRT"));
    EXPECT_TRUE(parsed[0].value.isNull());
    EXPECT_EQ(parsed[1].value, u8("1 JAN 1900"));
    // A blank after the tag gives an empty value, which is a value all the same.
    EXPECT_TRUE(parsed[2].value.isEmpty());
    EXPECT_FALSE(parsed[2].value.isNull());
    EXPECT_EQ(parsed[3].link, u8("17"));
    EXPECT_TRUE(parsed[3].value.isNull());
    EXPECT_EQ(parsed[4].level, 12);
    EXPECT_EQ(parsed[4].tag, u8("_CUSTOM"));
    EXPECT_EQ(parsed[4].value, u8("x y"));
    // Levels that are not plain digits are read as numbers are read elsewhere.
    EXPECT_EQ(parsed[5].level, u8("+3").toInt());
    EXPECT_EQ(parsed[6].level, 0);
    EXPECT_TRUE(parsed[6].tag.isNull());
}

TEST(EventFacts, AKeptListParsesAsAFreshOne)
{
    // Longer and shorter events in turn, and lines that swap a value for a link, through one list.
    const QString link = QString(QChar(0x1E)) + u8("5");
    const QStringList events = {
        u8("1 BIRT\r2 DATE 1900\r2 PLAC Rome\r3 MAP\r4 LATI N1\r2 SOUR ") + link,
        u8("1 DEAT Y"),
        u8("1 RESI\r2 SOUR ") + link + u8("\r2 DATE \r2 PLAC Paris"),
        u8("\r\r"),
        u8("1 NAME John /Smith/\r2 GIVN John\r2 SURN Smith\r2 NOTE ") + link + u8("\r3 CONT more"),
    };
    std::vector<EventLine> kept;
    for (const QString &event : events) {
        SCOPED_TRACE(event.toStdString());
        ParseEventLines(event, kept);
        const std::vector<EventLine> fresh = ParseEventLines(event);
        ASSERT_EQ(kept.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i)
            expectSameLine(kept[i], fresh[i]);
    }
}

TEST(EventFacts, FirstEventTagIsReadFromTheFirstLineOnly)
{
    struct Case {
        const char *lines;
        const char *tag; // nullptr: no tag
    };
    const Case cases[] = {
        {"1 BIRT", "BIRT"},
        {"1 BIRT\r2 DATE 1900", "BIRT"},
        {"1 NOTE a b c", "NOTE"},
        {"12 _MILT Army\r2 PLAC x", "_MILT"},
        {"1 \r2 DATE 1900", ""},
        // A first line without a blank has no tag, whatever the next lines hold.
        {"1\r2 DATE 1900", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        const QString lines = u8(c.lines);
        const QStringView tag = FirstEventTag(lines);
        if (!c.tag) {
            EXPECT_TRUE(tag.isNull());
            continue;
        }
        EXPECT_FALSE(tag.isNull());
        EXPECT_EQ(tag.toString(), u8(c.tag));
    }
}

TEST(EventFacts, CommonTagsAreSharedAndEveryOtherTagIsCopied)
{
    // Every common tag comes back as the one shared text; any other tag, also one that shares a common
    // tag's first letter or length, as a text of its own with the same characters.
    for (const char *tag : {"DATE", "PLAC", "NAME", "SEX", "BIRT", "SOUR", "PAGE", "MARR", "DEAT", "OCCU", "CONC",
                            "CONT", "QUAY", "CHR", "NOTE", "BURI", "RESI", "OBJE", "EVEN", "TYPE", "CHAN"}) {
        const QString written = u8(tag);
        const QString shared = SharedTagText(written);
        EXPECT_EQ(shared, written);
        EXPECT_EQ(shared.constData(), SharedTagText(u8(tag)).constData()) << tag;
    }
    for (const char *tag : {"DAT", "DATA", "SEXX", "BAPM", "MARB", "CHRA", "_MILT", "X", "TYPES"}) {
        const QString written = u8(tag);
        const QString copied = SharedTagText(written);
        EXPECT_EQ(copied, written);
        EXPECT_NE(copied.constData(), SharedTagText(u8(tag)).constData()) << tag;
    }
}
