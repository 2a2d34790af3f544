/*
 * Reads GEDCOM texts line by line into a model and checks the records, events, citations and links
 * that come out. Records are found by keys made of the input number and the id, such as "1@I1@",
 * and events are compared as joined lines. Where a line points to a source, note or place, the
 * builder makes or reuses a citation and adds an EventRef saying where it was cited. Persons and
 * families share link objects that either side can create and the other confirms. Most tests use
 * load.read; the one about stopping drives the reader itself.
 */
#include "BuildFixtures.h"

#include "model/DateValidation.h"

#include <gtest/gtest.h>

using namespace telvor;
using namespace telvor::test;

namespace {

// Stands in front of a citation's handle where the text had a pointer. The same character
// separates several names in GedcomNames.
const QChar HandleMark(0x1E);
// Separates the handle of a citation from the detail lines that belong to this one use of it, such
// as QUAY.
const QChar DetailBreak(0x1F);

QString s(const char *text) { return QString::fromUtf8(text); }

// The number in the new ids runs on across record types: the second I1 gets 1, the second N1 gets
// 2 and the second X1 gets 3, with "cust" in place of "dup" for the user-defined tag. The CHIL
// pointer still leads to the first I1.
TEST(RecordBuilder, DuplicateIdsGetKeysOfTheirOwnAndPointersReachTheFirst)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 NAME Ann /First/\n"
                                    "0 @I1@ INDI\n1 NAME Bob /Second/\n"
                                    "0 @F1@ FAM\n1 CHIL @I1@\n"
                                    "0 @N1@ NOTE first\n0 @N1@ NOTE second\n"
                                    "0 @X1@ _TODO\n0 @X1@ _TODO\n")));
    ASSERT_NE(load.person("1@I1@"), nullptr);
    ASSERT_NE(load.person("1@I1_dup1@"), nullptr);
    EXPECT_EQ(load.person("1@I1@")->GedcomNames, u"Ann /First/");
    EXPECT_EQ(load.person("1@I1_dup1@")->GedcomNames, u"Bob /Second/");
    EXPECT_EQ(childKeys(load.family("1@F1@")), QStringList{s("1@I1@")});
    // Other records with a repeated id are kept apart too, not mixed into the first.
    ASSERT_NE(load.structure("NOTE!1@N1_dup2@"), nullptr);
    EXPECT_EQ(load.structure("NOTE!1@N1@")->SText, u"first");
    EXPECT_EQ(load.structure("NOTE!1@N1_dup2@")->SText, u"second");
    EXPECT_NE(load.structure("_TODO!1@X1_cust3@"), nullptr);
    EXPECT_EQ(load.log.count(s("~MDUPID")), 3);
}

// A record without an id is keyed by its text between "#" signs, or by a running "_noID" number if
// it has no text either. The same id in two inputs gives two persons.
TEST(RecordBuilder, KeysCarryTheInputNumber)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 NAME A /B/\n0 NOTE loose text\n0 _NOTHING\n")),
              QStringLiteral("first.ged"));
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 NAME C /D/\n")), QStringLiteral("second.ged"));
    EXPECT_EQ(load.person("1@I1@")->GedcomNames, u"A /B/");
    EXPECT_EQ(load.person("2@I1@")->GedcomNames, u"C /D/");
    EXPECT_NE(load.structure("NOTE!1#loose text#"), nullptr);
    EXPECT_NE(load.structure("_NOTHING!1#_noID1#"), nullptr);
    // Each input's header is a record titled with its file name.
    ASSERT_NE(load.structure("HEAD!2"), nullptr);
    EXPECT_EQ(load.structure("HEAD!1")->SText, u"First.ged");
    // Lines of the header are stored with "HEAD." before their tags, and a level 1 line forms one
    // entry with the lines below it.
    EXPECT_EQ(eventTexts(load.structure("HEAD!2")->EventLines),
              (QStringList{s("1 HEAD.GEDC | 2 HEAD.VERS 5.5.1"), s("1 HEAD.CHAR ASCII")}));
    // The first person is that of the input read last, not the first one in the model.
    EXPECT_EQ(load.builder.firstPersonKey(), u"2@I1@");
}

// Lines at level 1 start an event and deeper lines join it. If an event has two dates, the first
// becomes its SDate and the second stays among its lines, as for the first BIRT with 1900 and
// 1901.
TEST(RecordBuilder, EventsAreKeptAsLinesWithTheirFirstDate)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 NAME John /Smith/\n1 NAME Jack /Smith/\n1 SEX M\n"
                                    "1 BIRT\n2 DATE 5 MAY 1900\n2 PLAC Leeds\n2 DATE 1901\n"
                                    "1 BIRT\n2 DATE 1899\n"
                                    "1 OCCU Farmer\n1 DEAT Y\n2 DATE 1950\n"
                                    "1 CHAN\n2 DATE 1 JAN 2000\n")));
    // The expected dates go through validateDate too, because the builder stores the validated
    // form and not the text of the file.
    const QString may1900 = validateDate(QStringLiteral("5 MAY 1900")).value;
    const QString y1901 = validateDate(QStringLiteral("1901")).value;
    const QString y1899 = validateDate(QStringLiteral("1899")).value;
    const QString y1950 = validateDate(QStringLiteral("1950")).value;
    const Indi *john = load.person("1@I1@");
    ASSERT_NE(john, nullptr);
    EXPECT_EQ(john->GedcomNames, QStringLiteral("John /Smith/") + QChar(0x1E) + QStringLiteral("Jack /Smith/"));
    EXPECT_EQ(john->Sex, QChar(u'M'));
    EXPECT_TRUE(john->Died);
    // Only the first BIRT gives the birth; a later one keeps its lines under a tag of its own.
    EXPECT_EQ(john->Birthdate, may1900);
    EXPECT_EQ(john->Birthplace, u"Leeds");
    EXPECT_EQ(john->Deathdate, y1950);
    EXPECT_EQ(john->Changed, validateDate(QStringLiteral("1 JAN 2000")).value);
    EXPECT_EQ(eventTexts(john->EventLines),
              (QStringList{s("1 NAME John /Smith/"), s("1 NAME Jack /Smith/"), s("1 SEX M"),
                           QStringLiteral("1 BIRT | 2 DATE ") + may1900 + QStringLiteral(" | 2 PLAC Leeds | 2 DATE ") + y1901,
                           QStringLiteral("1 ALT-BIRT-1 | 2 DATE ") + y1899, s("1 OCCU Farmer"),
                           QStringLiteral("1 DEAT Y | 2 DATE ") + y1950})); // CHAN is no event
    EXPECT_EQ(john->EventLines[3].SDate, may1900);
    EXPECT_EQ(john->EventLines[4].SDate, y1899);
    // Index 5 is OCCU, which has no DATE line. It must not take over a date from the birth before
    // it.
    EXPECT_TRUE(john->EventLines[5].SDate.isEmpty());
}

// F1 keeps its first marriage date, 1920, although 1910 is earlier. In F2 the note "Not Married"
// under MARR takes back both flags. F3 counts as married through a MARR line nested in an EVEN.
TEST(RecordBuilder, FamilySummaryFields)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @F1@ FAM\n1 MARR\n2 DATE 1920\n1 MARR\n2 DATE 1910\n1 DIV\n2 DATE 1930\n"
                                    "0 @F2@ FAM\n1 MARR\n2 NOTE Not Married\n"
                                    "0 @F3@ FAM\n1 EVEN\n2 MARR\n")));
    const Fam *f1 = load.family("1@F1@");
    EXPECT_TRUE(f1->Married);
    EXPECT_TRUE(f1->UseMarriedName);
    EXPECT_EQ(f1->MarriageDate, f1->EventLines[0].SDate); // the first MARR's date, not the earlier second one
    // Lines in an event are separated by a carriage return. The renamed MARR has no value, so the
    // separator follows its tag directly.
    EXPECT_TRUE(f1->EventLines[1].Lines.view().startsWith(u"1 ALT-MARR-1\r"));
    EXPECT_EQ(f1->DivorceDate, f1->EventLines[2].SDate);
    EXPECT_FALSE(load.family("1@F2@")->Married);
    EXPECT_FALSE(load.family("1@F2@")->UseMarriedName);
    EXPECT_TRUE(load.family("1@F3@")->Married); // a MARR line at any level
}

// The first valid SEX line sets the person's sex and a second one is logged. "Male" is not
// accepted as a code: the person gets U, and the stored event reads U as well. An ADDR with its
// text on the same line is logged but kept unchanged.
TEST(RecordBuilder, SexLines)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 SEX F\n1 SEX M\n"
                                    "0 @I2@ INDI\n1 SEX Male\n"
                                    "0 @I3@ INDI\n1 ADDR 1 Main Street\n")));
    EXPECT_EQ(load.person("1@I1@")->Sex, QChar(u'F'));
    EXPECT_EQ(load.log.count(s("~MSEXD")), 1);
    // The second value stays visible among the events; the first one is the person's.
    EXPECT_EQ(eventTexts(load.person("1@I1@")->EventLines), (QStringList{s("1 SEX F"), s("1 SEX M")}));
    EXPECT_EQ(load.person("1@I2@")->Sex, QChar(u'U'));
    EXPECT_EQ(eventTexts(load.person("1@I2@")->EventLines), QStringList{s("1 SEX U")});
    EXPECT_EQ(load.log.count(s("~MSEX")), 1);
    EXPECT_EQ(load.log.count(s("~MADDR")), 1);
    EXPECT_EQ(eventTexts(load.person("1@I3@")->EventLines), QStringList{s("1 ADDR 1 Main Street")});
}

// The title of a source depends on the tag, not on the order of lines: ABBR wins over the earlier
// TITL in S1, and NAME over the earlier AUTH in S2. N1 has no text on its NOTE line, so it is
// logged and its CONT lines are kept as events. The value on the SOUR line of S3 is logged but
// still kept in OptValue.
TEST(RecordBuilder, RecordValuesTitlesAndNotes)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @N1@ NOTE\n1 CONT first line\n1 CONT second line\n"
                                    "0 @N2@ NOTE Text of the note\n1 CONT more\n"
                                    "0 @S1@ SOUR\n1 AUTH Someone\n1 TITL The title\n1 ABBR Short\n"
                                    "0 @S2@ SOUR\n1 DATA\n2 TEXT deep\n1 AUTH Author\n1 NAME Named\n"
                                    "0 @S3@ SOUR value\n")));
    EXPECT_EQ(load.log.count(s("~MNOTEVALUE")), 1);
    EXPECT_EQ(eventTexts(load.structure("NOTE!1@N1@")->EventLines),
              (QStringList{s("1 CONT first line"), s("1 CONT second line")}));
    EXPECT_EQ(load.structure("NOTE!1@N2@")->SText, u"Text of the note");
    EXPECT_EQ(load.structure("SOUR!1@S1@")->SText, u"Short");
    EXPECT_EQ(load.structure("SOUR!1@S2@")->SText, u"Named");
    EXPECT_EQ(load.structure("SOUR!1@S3@")->OptValue, u"value");
    EXPECT_EQ(load.log.count(s("~MRECVALUE")), 1);
}

// PAGE is part of a citation's key and QUAY is not. The birth, BURI and CHR therefore share the
// citation for p. 5 despite their different QUAY lines, while p. 6 and the SOUR line without a
// page have citations of their own.
TEST(RecordBuilder, CitationsWithPageAndQuality)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n"
                                    "1 BIRT\n2 DATE 1900\n2 PLAC York\n2 SOUR @S1@\n3 PAGE p. 5\n"
                                    "1 DEAT\n2 SOUR @S1@\n3 PAGE p. 6\n"
                                    "1 BURI\n2 SOUR @S1@\n3 PAGE p. 5\n3 QUAY 2\n"
                                    "1 CHR\n2 SOUR @S1@\n3 PAGE p. 5\n3 QUAY 3\n"
                                    "1 SOUR @S1@\n"
                                    "0 @S1@ SOUR\n1 TITL T\n")));
    Citation *page5 = load.citation(QStringLiteral("1@S1@SOUR\r3 PAGE p. 5"));
    Citation *page6 = load.citation(QStringLiteral("1@S1@SOUR\r3 PAGE p. 6"));
    Citation *whole = load.citation(QStringLiteral("1@S1@"));
    ASSERT_NE(page5, nullptr);
    ASSERT_NE(page6, nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(page5->CText, u"p. 5");

    const Indi *person = load.person("1@I1@");
    const QStringList events = eventTexts(person->EventLines);
    ASSERT_EQ(events.size(), 5);
    // The PAGE line is gone from the event because the handle already stands for it. For BURI and
    // CHR below, the QUAY line follows the handle, so the difference between them is not lost when
    // they share a citation.
    EXPECT_TRUE(events[0].endsWith(QStringLiteral("2 SOUR ") + HandleMark + handleOf(page5)));
    EXPECT_TRUE(events[2].endsWith(QStringLiteral("2 SOUR ") + HandleMark + handleOf(page5) + DetailBreak +
                                   QStringLiteral("3 QUAY 2")));
    EXPECT_TRUE(events[3].endsWith(QStringLiteral("2 SOUR ") + HandleMark + handleOf(page5) + DetailBreak +
                                   QStringLiteral("3 QUAY 3")));
    EXPECT_EQ(events[4], QStringLiteral("1 SOUR ") + HandleMark + handleOf(whole));

    // References newest first: BURI and CHR carry their QUAY line; the birth its date and place.
    QList<const EventRef *> refs;
    // New references are put at the head of the list, so CHR comes first and BIRT last.
    for (const EventRef *ref = page5->EventRefs; ref; ref = ref->NextEventRef)
        refs << ref;
    ASSERT_EQ(refs.size(), 3);
    EXPECT_EQ(refs[0]->EventTag, u"CHR");
    EXPECT_EQ(refs[0]->CAnalysis, u"3 QUAY 3");
    EXPECT_EQ(refs[1]->CAnalysis, u"3 QUAY 2");
    EXPECT_EQ(refs[2]->EventTag, u"BIRT");
    EXPECT_EQ(refs[2]->EventText, u"Birth");
    EXPECT_EQ(refs[2]->FirstPlace, u"York");
    EXPECT_EQ(refs[2]->FirstDate, person->Birthdate);
    EXPECT_EQ(refs[2]->SourceIndi(), person);
    // A citation directly under the record names the record type.
    ASSERT_NE(whole->EventRefs, nullptr);
    EXPECT_EQ(whole->EventRefs->EventTag, u"INDI");
    EXPECT_EQ(whole->EventRefs->EventText, u"Person");
    EXPECT_EQ(load.model.CitationByHandle(page6->Handle), page6);
}

// A SOUR line with text instead of a pointer gets a record and a citation keyed by that text. An
// empty SOUR line uses the text "--unspecified--" and is logged. Because the text is the key, the
// two lines naming the parish book meet in one citation with two references.
TEST(RecordBuilder, InlineAndUnspecifiedSources)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 BIRT\n2 SOUR\n1 DEAT\n2 SOUR Parish book\n1 BURI\n2 SOUR Parish book\n")));
    EXPECT_EQ(load.log.count(s("~MNOSOUR")), 1);
    const Structure0 *unspecified = load.structure("SOUR!1@Inline:--unspecified--@");
    ASSERT_NE(unspecified, nullptr);
    EXPECT_EQ(unspecified->SText, u"--unspecified--");
    ASSERT_NE(load.citation(QStringLiteral("1@Inline:--unspecified--@")), nullptr);
    // Equal texts share one record and one citation.
    const Citation *book = load.citation(QStringLiteral("1@Inline:Parish book@"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(load.structure("SOUR!1@Inline:Parish book@")->SText, u"Parish book");
    int refs = 0;
    for (const EventRef *ref = book->EventRefs; ref; ref = ref->NextEventRef)
        ++refs;
    EXPECT_EQ(refs, 2);
}

// The note and the object are cited inside the citation of S1, so their references lead to that
// citation and not to the person.
TEST(RecordBuilder, NestedCitationsAreReferredToFromTheirCitation)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 BIRT\n2 SOUR @S1@\n3 PAGE 12\n3 NOTE @N1@\n3 OBJE @O1@\n"
                                    "0 @S1@ SOUR\n1 REPO @R1@\n2 CALN 55\n")));
    const Citation *note = load.citation(QStringLiteral("1@N1@"));
    const Citation *object = load.citation(QStringLiteral("1@O1@"));
    ASSERT_NE(note, nullptr);
    ASSERT_NE(object, nullptr);
    const Citation *source = load.citation(QStringLiteral("1@S1@SOUR\r3 PAGE 12"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->CText, u"12");
    ASSERT_NE(note->EventRefs, nullptr);
    EXPECT_EQ(note->EventRefs->SourceCitation(), source);
    EXPECT_EQ(note->EventRefs->EventTag, u"SOUR");
    EXPECT_EQ(note->EventRefs->EventText, u"Source");
    // The extra lines after the PAGE line hold the nested citations' handles.
    EXPECT_EQ(source->EventRefs->CAnalysis, QStringLiteral("3 NOTE ") + HandleMark + handleOf(note) +
                                                QStringLiteral("\r3 OBJE ") + HandleMark + handleOf(object));
    // A citation made inside another record is owned by that record's citation.
    const Citation *repository = load.citation(QStringLiteral("1@R1@REPO\r3 CALN 55"));
    ASSERT_NE(repository, nullptr);
    // The text cites S1 with a page alone, so the citation for the whole of S1 has to be made here
    // to own the reference. In the repository's key the CALN line has level 3 although it stands
    // at level 2 in the file, which matches the form of the PAGE keys.
    EXPECT_EQ(repository->EventRefs->SourceCitation(), load.citation(QStringLiteral("1@S1@")));
    EXPECT_EQ(repository->EventRefs->EventTag, u"SOUR");
    EXPECT_EQ(repository->CText, u"55");
}

// The TYPE text is capitalised and put before the value of the EVEN line: "graduation" and "Got
// degree" give "Graduation: Got degree". OptValue is then empty so that the value does not appear
// twice. With RELA the final full stop gives way to the colon.
TEST(RecordBuilder, TypedTextsOfJoinedValues)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 EVEN Got degree\n2 TYPE graduation\n2 SOUR @S1@\n"
                                    "1 ASSO @I2@\n2 RELA godfather.\n2 SOUR @S2@\n")));
    const Citation *s1 = load.citation(QStringLiteral("1@S1@"));
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->EventRefs->EventTag, u"EVEN");
    EXPECT_EQ(s1->EventRefs->EventText, u"Graduation: Got degree");
    EXPECT_TRUE(s1->EventRefs->OptValue.isEmpty());
    // A citation under a pointer line with a joined RELA is referred to from the pointer's citation
    // with the typed text.
    const Citation *s2 = load.citation(QStringLiteral("1@S2@"));
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->EventRefs->EventTag, u"ASSO");
    EXPECT_EQ(s2->EventRefs->EventText, u"Godfather:");
    EXPECT_EQ(s2->EventRefs->SourceType, QChar(u'C'));
}

// Place keys start with 0 in place of an input number, so both inputs reach the same citation and
// the same definition.
TEST(RecordBuilder, PlacesAreCitedAndDefined)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 BIRT\n2 DATE 1900\n2 PLAC Paris, France\n3 MAP\n4 LATI N48\n2 NOTE n\n"
                                    "1 RESI\n2 PLAC\n"
                                    "0 _PLAC Paris, France\n1 MAP\n2 LATI N48\n"
                                    "0 _PLAC_DEFN\n1 PLAC Lyon\n2 ABBR Ly\n1 PLAC Nice\n")));
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 DEAT\n2 PLAC Paris, France\n")));
    const Citation *paris = load.citation(QStringLiteral("0Paris, France"));
    ASSERT_NE(paris, nullptr);
    QList<const EventRef *> refs;
    for (const EventRef *ref = paris->EventRefs; ref; ref = ref->NextEventRef)
        refs << ref;
    ASSERT_EQ(refs.size(), 2); // one place across both inputs
    // Newest first again: index 1 is the birth from input 1 and index 0 the death from input 2.
    // The MAP lines belong to the place and go into CAnalysis; the NOTE beside it at level 2 does
    // not.
    EXPECT_EQ(refs[1]->EventTag, u"BIRT");
    EXPECT_EQ(refs[1]->CAnalysis, u"3 MAP\r4 LATI N48");
    EXPECT_EQ(refs[1]->FirstDate, load.person("1@I1@")->Birthdate);
    // FirstPlace stays empty, as the place is already what the citation itself stands for.
    EXPECT_TRUE(refs[1]->FirstPlace.isEmpty());
    EXPECT_EQ(refs[0]->SourceIndi(), load.person("2@I1@"));
    // An empty place is the unspecified one.
    EXPECT_EQ(load.log.count(s("~MNOPLAC")), 1);
    EXPECT_NE(load.citation(QStringLiteral("0???")), nullptr);
    // Place definitions are records of their own, across inputs.
    ASSERT_NE(load.structure("PLAC!0Paris, France"), nullptr);
    // The two kinds of definition keep different lines. A _PLAC record has its name in the key and
    // stores what lies below it, while each PLAC under _PLAC_DEFN starts a record and is stored as
    // its first line.
    EXPECT_EQ(eventTexts(load.structure("PLAC!0Paris, France")->EventLines),
              QStringList{s("1 _PLAC.MAP | 2 _PLAC.LATI N48")});
    ASSERT_NE(load.structure("PLAC!0Lyon"), nullptr);
    EXPECT_EQ(eventTexts(load.structure("PLAC!0Lyon")->EventLines),
              QStringList{s("1 _PLAC_DEFN.PLAC Lyon | 2 _PLAC_DEFN.ABBR Ly")});
    EXPECT_NE(load.structure("PLAC!0Nice"), nullptr);
}

// The link type tells who made the link: I1 is named by both sides, I3 by the family alone, I4 by
// itself alone. F2 names I4 as child and as wife, which gives two separate links.
TEST(RecordBuilder, LinksFromEitherSideMeet)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n1 CHIL @I3@\n"
                                    "0 @I1@ INDI\n1 FAMS @F1@\n2 NOTE as husband\n"
                                    "0 @I2@ INDI\n1 FAMC @F1@\n2 PEDI birth\n3 NOTE deeper\n"
                                    "0 @I3@ INDI\n"
                                    "0 @I4@ INDI\n1 FAMC @F1@\n1 FAMC @F1@\n"
                                    "0 @F2@ FAM\n1 CHIL @I4@\n1 WIFE @I4@\n")));
    const Fam *f1 = load.family("1@F1@");
    ASSERT_NE(f1->Spou, nullptr);
    EXPECT_EQ(f1->Spou->LinkType, TIndiFamLink::FAMS_HUSB);
    // Detail lines are stored one level deeper than in the file, so the level 2 NOTE becomes level
    // 3. The PEDI line and the NOTE below it shift together.
    EXPECT_EQ(f1->Spou->IndiDetail(), u"3 NOTE as husband");
    EXPECT_EQ(childKeys(f1), (QStringList{s("1@I2@"), s("1@I3@"), s("1@I4@")}));
    EXPECT_EQ(f1->Chil->LinkType, TIndiFamLink::FAMC_CHIL);
    EXPECT_EQ(f1->Chil->IndiDetail(), u"3 PEDI birth\r4 NOTE deeper");
    EXPECT_EQ(f1->Chil->NextIndiLink->LinkType, TIndiFamLink::CHIL);
    EXPECT_EQ(f1->Chil->NextIndiLink->NextIndiLink->LinkType, TIndiFamLink::FAMC);
    EXPECT_EQ(load.log.count(s("~MDUPLINK")), 1); // the second FAMC of I4
    // The other side is the same link.
    EXPECT_EQ(load.person("1@I2@")->FamC, f1->Chil);
    const Fam *f2 = load.family("1@F2@");
    EXPECT_EQ(parentFamilyKeys(load.person("1@I4@")), (QStringList{s("1@F1@"), s("1@F2@")}));
    EXPECT_EQ(ownFamilyKeys(load.person("1@I4@")), QStringList{s("1@F2@")});
    EXPECT_EQ(f2->Spou->LinkType, TIndiFamLink::WIFE);
}

// The family comes first here and creates both links; the FAMS and FAMC lines later must find them
// and change their type instead of adding new ones. That leaves two links, one for the husband and
// one for the child, and no message at all.
TEST(RecordBuilder, AChildNamedFirstByItsFamilyIsOneConfirmedLink)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 @I1@ INDI\n1 FAMS @F1@\n0 @I2@ INDI\n1 FAMC @F1@\n")));
    const Fam *family = load.family("1@F1@");
    ASSERT_NE(family->Chil, nullptr);
    EXPECT_EQ(family->Chil->NextIndiLink, nullptr);
    EXPECT_EQ(family->Chil->LinkType, TIndiFamLink::FAMC_CHIL);
    EXPECT_EQ(load.model.LinkCount(), 2);
    EXPECT_TRUE(load.log.entries.isEmpty()) << load.log.keys().join(u' ').toStdString();
}

// The FAMC lines first give I1, I2, I3. CHIL @I3@ then moves I3 to the end, where it already is,
// and CHIL @I1@ moves I1 behind it, which gives I2, I3, I1. For I9 the FAMS lines do the same to
// the list made by the families: F2, F3 becomes F3, F2.
TEST(RecordBuilder, ConfirmedLinksMoveToTheEndOfTheConfirmingList)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 FAMC @F1@\n0 @I2@ INDI\n1 FAMC @F1@\n0 @I3@ INDI\n1 FAMC @F1@\n"
                                    "0 @F1@ FAM\n1 CHIL @I3@\n1 CHIL @I1@\n"
                                    "0 @F2@ FAM\n1 HUSB @I9@\n0 @F3@ FAM\n1 HUSB @I9@\n"
                                    "0 @I9@ INDI\n1 FAMS @F3@\n1 FAMS @F2@\n")));
    // The children the family named come after the one only the child named, in the family's order.
    EXPECT_EQ(childKeys(load.family("1@F1@")), (QStringList{s("1@I2@"), s("1@I3@"), s("1@I1@")}));
    EXPECT_EQ(ownFamilyKeys(load.person("1@I9@")), (QStringList{s("1@F3@"), s("1@F2@")}));
}

// A link keeps the lines of its two sides apart, in IndiDetail and FamDetail. A citation there
// appears as its handle, and its PAGE line is not repeated because it is part of the citation's
// key.
TEST(RecordBuilder, CitationsUnderLinksAreKept)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 FAMC @F1@\n2 SOUR @S1@\n3 PAGE 4\n2 PEDI adopted\n2 SOUR @S2@\n"
                                    "0 @F1@ FAM\n1 CHIL @I1@\n2 SOUR @S3@\n")));
    const Citation *s1 = load.citation(QStringLiteral("1@S1@SOUR\r3 PAGE 4"));
    const Citation *s2 = load.citation(QStringLiteral("1@S2@"));
    const Citation *s3 = load.citation(QStringLiteral("1@S3@"));
    ASSERT_NE(s1, nullptr);
    // No line follows S2 inside the link, so its citation is completed by the next record
    // starting. Without that step the handle would be missing from the detail checked below.
    ASSERT_NE(s2, nullptr); // still open when the link ended
    ASSERT_NE(s3, nullptr);
    const TIndiFam *link = load.person("1@I1@")->FamC;
    EXPECT_EQ(link->IndiDetail(), QStringLiteral("3 SOUR ") + HandleMark + handleOf(s1) + QStringLiteral("\r3 PEDI adopted\r3 SOUR ") +
                                    HandleMark + handleOf(s2));
    EXPECT_EQ(link->FamDetail(), QStringLiteral("3 SOUR ") + HandleMark + handleOf(s3));
    // Each is referred to from the record that made the link.
    const auto personRefs = refsOf(load.person("1@I1@")->LinkInfo);
    // The references hang on the person's LinkInfo, newest first, so S2 comes before S1 although
    // the file has them the other way round.
    ASSERT_EQ(personRefs.size(), 2);
    EXPECT_EQ(personRefs[0]->CitationLoc, s2);
    EXPECT_EQ(personRefs[1]->CitationLoc, s1);
    EXPECT_EQ(personRefs[1]->EventTag, u"FAMC");
    EXPECT_EQ(personRefs[1]->EventText, u"Parents");
    ASSERT_EQ(refsOf(load.family("1@F1@")->LinkInfo).size(), 1);
    EXPECT_EQ(refsOf(load.family("1@F1@")->LinkInfo)[0]->CitationLoc, s3);
}

// A FAMC line inside an event does not describe the family but says which parent link the event
// belongs to. BIRT marks the link to F1 and ADOP the link to F2, and the order of the person's
// parent families stays as listed.
TEST(RecordBuilder, EventsNamingAParentFamilyMarkTheLink)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 FAMC @F1@\n1 FAMC @F2@\n"
                                    "1 BIRT\n2 FAMC @F1@\n1 ADOP\n2 FAMC @F2@\n3 ADOP BOTH\n1 OCCU Smith\n"
                                    "0 @F1@ FAM\n1 CHIL @I1@\n0 @F2@ FAM\n")));
    const Indi *person = load.person("1@I1@");
    ASSERT_NE(person->FamC, nullptr);
    EXPECT_EQ(person->FamC->LinkToFam->FamKey, u"1@F1@");
    EXPECT_EQ(person->FamC->IndiEventTag(), u"BIRT");
    EXPECT_EQ(person->FamC->NextFamLink->IndiEventTag(), u"ADOP");
}

// Lines below the user tag are stored with its path in front, as in "_MILT.DATE", but the SOUR
// line keeps its plain tag. The _LOC line at level 3 leaves neither a citation nor a line in the
// event.
TEST(RecordBuilder, UserTagPathsAndLocations)
{
    ModelLoad load;
    load.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 _MILT\n2 DATE 1916\n2 PLAC Somme\n3 _LOC @L1@\n2 SOUR @S1@\n3 PAGE 7\n")));
    const Indi *person = load.person("1@I1@");
    ASSERT_EQ(person->EventLines.size(), 1);
    // A citation under a user tag is keyed like any other; extended locations deep down only count.
    const Citation *page = load.citation(QStringLiteral("1@S1@SOUR\r3 PAGE 7"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(eventTexts(person->EventLines)[0], QStringLiteral("1 _MILT | 2 _MILT.DATE 1916 | 2 _MILT.PLAC Somme | 2 SOUR ") +
                                                    HandleMark + handleOf(page));
    EXPECT_EQ(load.citation(QStringLiteral("1@L1@")), nullptr);
}

TEST(RecordBuilder, AStoppedInputKeepsWhatWasReadWithoutChecks)
{
    ModelLoad load;
    // The lines go through a sink of the test's own and not through load.read, so the input has to
    // be opened on the builder before the first line arrives.
    load.builder.beginInput(&load.log, 1, QStringLiteral("stopped.ged"));
    // A stop requested as the PLAC line is handed on ends reading right after it.
    StopRequest stop;
    struct StopAfterLineEight : RecordSink {
        RecordSink *builder;
        StopRequest *stop;
        // The wrapper hands on all four calls, the finishing and stopping ones included. Without
        // inputStopped the builder could not tell that the input was cut short.
        void headerStarted() override { builder->headerStarted(); }
        void line(const ParsedLine &l) override
        {
            builder->line(l);
            if (l.number == 8)
                stop->request();
        }
        void inputFinished() override { builder->inputFinished(); }
        void inputStopped() override { builder->inputStopped(); }
    } sink;
    sink.builder = &load.builder;
    sink.stop = &stop;
    LineReader reader(load.log, &sink, &load.tags.reader);
    reader.setStopRequest(&stop);
    const LineReaderResult result =
        reader.read(gedcom(QStringLiteral("0 @I1@ INDI\n1 FAMC @F7@\n1 BIRT\n2 PLAC Hull\n0 @I2@ INDI\n1 NAME Late /One/\n")),
                    LineReaderSettings());
    EXPECT_TRUE(result.stopped);
    const Indi *person = load.person("1@I1@");
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(eventTexts(person->EventLines), QStringList{s("1 BIRT | 2 PLAC Hull")});
    EXPECT_EQ(load.person("1@I2@"), nullptr);
    EXPECT_EQ(load.log.count(s("~MMISSID")), 0); // the missing family is not reported after a stop
}

// The PAGE line is the last text, without even a line break. The end of the input must close the
// citation first, since its key depends on the PAGE line, and the birth that holds its handle must
// be stored too.
TEST(RecordBuilder, TheLastEventAndOpenPointersCloseAtTheEnd)
{
    ModelLoad load;
    // No trailer: the text ends inside a citation.
    load.read(QStringLiteral("0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 SOUR @S1@\n3 PAGE 1"));
    const Indi *person = load.person("1@I1@");
    ASSERT_EQ(person->EventLines.size(), 1);
    EXPECT_NE(load.citation(QStringLiteral("1@S1@SOUR\r3 PAGE 1")), nullptr);
}

} // namespace
