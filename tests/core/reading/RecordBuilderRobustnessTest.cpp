/*
 * Feeds random but repeatable GEDCOM texts to the builder and checks that the links between
 * persons and families still agree afterwards. lineSoup makes a text, the test reads three of them
 * into one model, and expectConsistent walks the finished lists from both sides. The content of
 * the records is not checked, just the link structure.
 */
#include "BuildFixtures.h"

#include <gtest/gtest.h>

#include <random>

using namespace telvor;
using namespace telvor::test;

namespace {

// Lines put together from the tags, levels and pointers that steer the builder, in any order: levels
// jump up and down, links and citations nest in each other, ids repeat, legacy modes switch on. Every
// text must build without harm and leave the links of the model consistent.
QString lineSoup(std::mt19937 &rng, int lines)
{
    static const char *const tags[] = {"INDI", "FAM", "NOTE", "SOUR", "_PLAC", "_PLAC_DEFN", "_LOC", "HEAD", "TRLR",
                                       "FAMS", "FAMC", "CHIL", "HUSB", "WIFE", "BIRT", "DEAT", "MARR", "DIV",
                                       "DATE", "PLAC", "PAGE", "QUAY", "NAME", "SEX", "CHAN", "TYPE", "ROLE",
                                       "RELA", "EVEN", "ADDR", "OBJE", "_MILT", "CONT", "RFN", "OLD", "YOUN",
                                       "OTHE", "FAMI", "PARE", "SIBL", "NM", "FA", "MO", "OC", "FY", "MY", "OF",
                                       "HU", "WF", "HO", "WO", "BD", "BP", "MD", "DE", "SX", "_TMPLT", "ABBR"};
    static const char *const values[] = {"", "1900", "ABT 1890", "M", "F", "X", "Paris", "NOT MARRIED", "Y",
                                         "SMITH, JOHN", "John /Smith/", "19000101", "text"};
    QString text = QStringLiteral("0 HEAD\n");
    if (rng() % 3 == 0)
        text += QStringLiteral("1 SYST X\n");
    int level = 0;
    for (int i = 0; i < lines; ++i) {
        // A quarter of the lines start a new record outright. The others take a random level from
        // 0 to 4, capped at one deeper than the line before: after level 1 a drawn 4 becomes 2.
        // Levels can fall by several steps but do not skip one going down.
        level = (rng() % 4 == 0) ? 0 : std::min<int>(level + 1, int(rng() % 5));
        text += QString::number(level);
        const char *tag = tags[rng() % (sizeof(tags) / sizeof(tags[0]))];
        // The letter is drawn apart from the tag, so a FAM may be called @I3@. With twelve
        // possible ids, repeats are common.
        if (level == 0 && rng() % 2)
            text += QStringLiteral(" @%1%2@").arg(rng() % 2 ? u'I' : u'F').arg(rng() % 6);
        text += u' ' + QString::fromLatin1(tag);
        switch (rng() % 3) {
        case 0:
            text += QStringLiteral(" @%1%2@").arg(QChar(u"IFSN"[rng() % 4])).arg(rng() % 6);
            break;
        case 1:
            text += u' ' + QString::fromUtf8(values[rng() % (sizeof(values) / sizeof(values[0]))]);
            break;
        default:
            break;
        }
        text += u'\n';
    }
    return text;
}

// A link sits in two lists at once, the family's through NextIndiLink and the person's through
// NextFamLink, and its type must suit the list it is in.
void expectConsistent(Model &model)
{
    model.FamilyTree.ForEach([](const QString &, Fam *family) {
        for (const TIndiFam *link = family->Chil; link; link = link->NextIndiLink)
            ASSERT_TRUE(link->LinkToFam == family && IsChildLink(link->LinkType));
        for (const TIndiFam *link = family->Spou; link; link = link->NextIndiLink)
            ASSERT_TRUE(link->LinkToFam == family && !IsChildLink(link->LinkType));
    });
    // Counted on the persons' side alone, as counting both sides would double the number. A link
    // lost from a person's list makes the sum too small, one found in two lists makes it too
    // large.
    qsizetype links = 0;
    model.PersonTree.ForEach([&](const QString &, Indi *person) {
        for (const TIndiFam *link = person->FamC; link; link = link->NextFamLink, ++links)
            ASSERT_TRUE(link->LinkToIndi == person && IsChildLink(link->LinkType));
        for (const TIndiFam *link = person->FamS; link; link = link->NextFamLink, ++links)
            ASSERT_TRUE(link->LinkToIndi == person && !IsChildLink(link->LinkType));
    });
    EXPECT_EQ(links, model.LinkCount());
}

// The fixed seed gives the same texts on every run, so a failing round can be repeated. The three
// inputs of a round share one model, which also tests that a later input leaves earlier links
// whole.
TEST(RecordBuilderRobustness, AnyLineSoupBuildsAConsistentModel)
{
    std::mt19937 rng(20261214);
    for (int round = 0; round < 300; ++round) {
        ModelLoad load;
        load.builder.setNamelessNamer([](const Indi &) { return QStringLiteral("A /B/"); });
        for (int input = 0; input < 3; ++input) {
            QString text = lineSoup(rng, 40 + int(rng() % 80));
            if (round % 5 == 0)
                text.prepend(QStringLiteral("0HH\n")); // GEDCOM 1
            load.read(text);
        }
        expectConsistent(load.model);
        // An ASSERT inside the ForEach callbacks leaves just that callback, so the failure is
        // picked up here to stop the test and name the round.
        if (HasFatalFailure())
            FAIL() << "round " << round;
    }
}

} // namespace
