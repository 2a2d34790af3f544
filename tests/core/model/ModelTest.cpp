/*
 * Exercises the model that a load fills and a report then writes on. The tests create records by
 * key, join persons and families through link lists, attach events and citation references, and
 * check what the lookups, walks and handles give back. Two lifetimes run through them: what the
 * load read stays until the model is freed, while numbering, sections, lines and the name index go
 * when the report state is cleared. Record pointers are kept across later additions and compared
 * by address, so records must stay where they were created. The last tests cover the text storage
 * and the event lists underneath.
 */
#include "HandBuiltModel.h"
#include "model/Model.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace telvor;

namespace {

// Keys here are plain ASCII, so Latin-1 decoding loses nothing. A key is the input's number
// followed by the record id, as in 1@I1@.
QString key(const char *text)
{
    return QString::fromLatin1(text);
}

// Call order is list order: the link goes to the end of both the person's and the family's list,
// and the spouse queries depend on what comes first there.
TIndiFam *link(Model &model, TIndiFamLink kind, Indi *person, Fam *family)
{
    return test::linkAtEnd(model, kind, person, family);
}

// The walk position belongs to PersonTree itself, so calling this in the middle of another walk of
// the same tree would lose that walk's place.
QStringList personKeys(Model &model)
{
    QStringList keys;
    for (model.PersonTree.First(); !model.PersonTree.AtEnd(); model.PersonTree.Next())
        keys << model.PersonTree.CurDataLoc()->IndiKey;
    return keys;
}

} // namespace

TEST(Model, CreatedPersonsAndFamiliesStartEmpty)
{
    Model model;
    model.InitModel();
    // A plain lookup must not insert: it reports null until the key has been created.
    EXPECT_EQ(model.FindPerson(key("1@I1@")), nullptr);

    Indi *person = model.FindOrCreatePerson(key("1@I1@"));
    // Stops the test here on null, since the checks below dereference the pointer.
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->IndiKey, key("1@I1@"));
    EXPECT_FALSE(person->HasData);
    EXPECT_EQ(person->Sex, QChar(u' '));
    EXPECT_TRUE(person->ToDo);
    // -1 stands for no loop; ClearReportState must bring back this same value.
    EXPECT_EQ(person->FirstAncestralLoop, -1);
    EXPECT_TRUE(person->EventLines.isEmpty());
    EXPECT_TRUE(person->GedcomNames.isEmpty());
    EXPECT_EQ(person->FamC, nullptr);
    EXPECT_EQ(person->FamS, nullptr);
    EXPECT_TRUE(person->LinkInfo.IsEmpty());
    EXPECT_TRUE(person->NextReportIndi.IsEmpty());
    // Compared by address: asking again for a known key must hand out the existing record, not a
    // second one.
    EXPECT_EQ(model.FindOrCreatePerson(key("1@I1@")), person);
    EXPECT_EQ(model.FindPerson(key("1@I1@")), person);

    Fam *family = model.FindOrCreateFamily(key("1@F1@"));
    EXPECT_EQ(family->FamKey, key("1@F1@"));
    EXPECT_FALSE(family->HasData);
    EXPECT_TRUE(family->ToDo);
    EXPECT_TRUE(family->AncToDo);
    EXPECT_EQ(family->Chil, nullptr);
    EXPECT_EQ(family->Spou, nullptr);
    EXPECT_EQ(model.FindOrCreateFamily(key("1@F1@")), family);
    EXPECT_EQ(model.FindFamily(key("1@F1@")), family);
    // Persons and families are kept apart even under one key.
    EXPECT_EQ(model.FindPerson(key("1@F1@")), nullptr);
}

TEST(Model, SameIdInTwoInputsGivesTwoPersonsWalkedInKeyOrder)
{
    Model model;
    for (const char *k : {"1@I2@", "2@I1@", "1@I1@", "10@I1@", "1@I10@"})
        model.FindOrCreatePerson(key(k));
    EXPECT_NE(model.FindPerson(key("1@I1@")), model.FindPerson(key("2@I1@")));
    EXPECT_EQ(model.PersonTree.Count(), 5);
    // Keys sort as text, not by number. "10@I1@" comes before "1@I10@" because '0' sorts before
    // '@' at the second character, and "1@I10@" comes before "1@I1@" for the same reason at the
    // fifth.
    EXPECT_EQ(personKeys(model),
              QStringList({key("10@I1@"), key("1@I10@"), key("1@I1@"), key("1@I2@"), key("2@I1@")}));
}

TEST(Model, FindingDoesNotDisturbAWalk)
{
    Model model;
    for (int i = 0; i < 200; ++i)
        model.FindOrCreatePerson(QStringLiteral("1@I%1@").arg(i));
    int visited = 0;
    for (model.PersonTree.First(); !model.PersonTree.AtEnd(); model.PersonTree.Next()) {
        ++visited;
        // A generated person added during a walk, as the checks after reading do.
        model.FindPerson(key("1@I7@"));
        // The new keys begin with 0 and so sort before all the 1@ keys, behind the walk. That is
        // why exactly 200 persons are visited although the tree ends with 400; keys sorting ahead
        // of the current one would be met later in the walk.
        model.FindOrCreatePerson(QStringLiteral("0@G%1@").arg(visited));
    }
    EXPECT_EQ(visited, 200);
    EXPECT_EQ(model.PersonTree.Count(), 400);
}

TEST(Model, SpouseQueries)
{
    Model model;
    Fam *family = model.FindOrCreateFamily(key("1@F1@"));
    Indi *husband = model.FindOrCreatePerson(key("1@I1@"));
    Indi *wife = model.FindOrCreatePerson(key("1@I2@"));
    Indi *child = model.FindOrCreatePerson(key("1@I3@"));
    Indi *loner = model.FindOrCreatePerson(key("1@I4@"));
    TIndiFam *husbandLink = link(model, TIndiFamLink::FAMS_HUSB, husband, family);
    // WIFE is used here and FAMS_HUSB for the husband, so the role letter is checked for both
    // styles of link kind.
    TIndiFam *wifeLink = link(model, TIndiFamLink::WIFE, wife, family);
    // A child link goes into FamC and Chil, not into FamS and Spou. The child therefore has no own
    // family to take a role from, which gives the '?' below.
    TIndiFam *childLink = link(model, TIndiFamLink::FAMC_CHIL, child, family);

    EXPECT_EQ(OtherSpouse(husbandLink), wife);
    EXPECT_EQ(OtherSpouse(wifeLink), husband);
    EXPECT_EQ(OtherSpouse(childLink), husband); // not a spouse itself: the first spouse
    EXPECT_EQ(OtherSpouse(nullptr), nullptr);

    EXPECT_EQ(SpouseRole(husband), QChar(u'H'));
    EXPECT_EQ(SpouseRole(wife), QChar(u'W'));
    EXPECT_EQ(SpouseRole(child), QChar(u'?'));
    EXPECT_EQ(SpouseRole(loner), QChar(u'?'));
    EXPECT_EQ(SpouseRole(nullptr), QChar(u'?'));

    // A family named only by one spouse's FAMS: no other spouse, and no role.
    Fam *single = model.FindOrCreateFamily(key("1@F2@"));
    TIndiFam *alone = link(model, TIndiFamLink::FAMS, loner, single);
    EXPECT_EQ(OtherSpouse(alone), nullptr);
    EXPECT_EQ(SpouseRole(loner), QChar(u'?'));
    // The role comes from the first own family only.
    link(model, TIndiFamLink::FAMS_WIFE, wife, single);
    EXPECT_EQ(SpouseRole(wife), QChar(u'W'));
    Indi *second = model.FindOrCreatePerson(key("1@I5@"));
    // The order of these two links is the point: the roleless FAMS comes first in the person's
    // list and HUSB second. A search that went on past the first family would answer 'H'.
    link(model, TIndiFamLink::FAMS, second, single);
    link(model, TIndiFamLink::HUSB, second, family);
    EXPECT_EQ(SpouseRole(second), QChar(u'?'));
}

TEST(Model, FamilyDatesKeepTheEarliestUsableOne)
{
    struct Case {
        const char16_t *kept, *value, *result;
    };
    // The second and third rows offer the same two dates in both orders, and the 21890 text wins
    // either way, so the order of reading does not matter. An empty value changes nothing, and a
    // date replaces a phrase already kept.
    const Case cases[] = {
        {u"", u"/21900/01/3//", u"/21900/01/3//"},
        {u"/21900/01/3//", u"/21890/01/3//", u"/21890/01/3//"},
        {u"/21890/01/3//", u"/21900/01/3//", u"/21890/01/3//"},
        {u"(sometime)", u"/21900/01/3//", u"/21900/01/3//"},
        {u"/21900/01/3//", u"(sometime)", u"/21900/01/3//"}, // a phrase must not push out a date
        {u"(b)", u"(a)", u"(a)"},
        {u"/21900/01/3//", u"", u"/21900/01/3//"},
        {u"", u"", u""},
    };
    TextStore store;
    for (const Case &c : cases) {
        // KeepFamilyDate reports its result by changing this variable in place, so each case
        // starts from a newly stored one.
        StoredText kept = store.store(QStringView(c.kept));
        KeepFamilyDate(kept, store.store(QStringView(c.value)));
        // Both inputs are added to the failure text, because the loop would otherwise not show
        // which row failed.
        EXPECT_EQ(kept, QString::fromUtf16(c.result)) << QString::fromUtf16(c.kept).toStdString() << " + "
                                                      << QString::fromUtf16(c.value).toStdString();
    }
}

TEST(Model, CitationHandlesMapBackForTheModelsLifetime)
{
    Model model;
    Citation *source = model.FindOrCreateCitationRecord(key("1@S1@"));
    // A citation record can also be keyed by free text instead of a record id; it gets a handle
    // from the same series.
    Citation *place = model.FindOrCreateCitationRecord(key("0Paris, France"));
    EXPECT_EQ(model.FindOrCreateCitationRecord(key("0Paris, France")), place);
    EXPECT_GT(source->Handle, 0);
    EXPECT_NE(source->Handle, place->Handle);
    // Adds S2 to S20001, enough growth to show that handles given out earlier still lead to the
    // same records.
    for (int i = 0; i < 20000; ++i)
        model.FindOrCreateCitationRecord(QStringLiteral("1@S%1@").arg(i + 2));
    EXPECT_EQ(model.CitationByHandle(source->Handle), source);
    EXPECT_EQ(model.CitationByHandle(place->Handle), place);
    // Finds the record made last in the loop. Handles are given out in rising order, so the one
    // after it has not been issued and must map to null.
    Citation *last = model.FindOrCreateCitationRecord(key("1@S20001@"));
    // The handle goes through decimal text and back, so it must survive being written out and read
    // in as a number.
    EXPECT_EQ(model.CitationByHandle(QString::number(last->Handle).toLongLong()), last);
    EXPECT_EQ(model.CitationByHandle(0), nullptr);
    EXPECT_EQ(model.CitationByHandle(-1), nullptr);
    EXPECT_EQ(model.CitationByHandle(last->Handle + 1), nullptr);
}

TEST(Model, ReferencesChainNewestFirst)
{
    Model model;
    Indi *person = model.FindOrCreatePerson(key("1@I1@"));
    Citation *source = model.FindOrCreateCitationRecord(key("1@S1@"));
    EventRef *birth = model.CreateEventRef(source);
    // The source is set before the reference joins the person's list. CreateEventRef has by then
    // already put it on the citation's chain; the person's LinkInfo is a separate list that needs
    // its own call.
    birth->SetSource(person);
    model.PrependLinkInfo(person->LinkInfo, birth);
    EventRef *death = model.CreateEventRef(source);
    death->SetSource(person);
    model.PrependLinkInfo(person->LinkInfo, death);

    // -1 means that no report has given the reference a place yet.
    EXPECT_EQ(birth->RefOrder, -1);
    EXPECT_EQ(birth->CitationLoc, source);
    // Each new reference becomes the head of the citation's chain, so it reads death, birth, null.
    EXPECT_EQ(source->EventRefs, death);
    EXPECT_EQ(death->NextEventRef, birth);
    EXPECT_EQ(birth->NextEventRef, nullptr);
    QList<EventRef *> made;
    for (EventRef *ref : person->LinkInfo)
        made << ref;
    EXPECT_EQ(made, QList<EventRef *>({death, birth}));
    // SourceType tells which kind of record the reference belongs to: with 'I' only SourceIndi
    // answers, and SourceFam gives null.
    EXPECT_EQ(birth->SourceIndi(), person);
    EXPECT_EQ(birth->SourceFam(), nullptr);
    EXPECT_EQ(birth->SourceType, QChar(u'I'));
}

TEST(Model, ClearReportStateResetsEveryPerReportField)
{
    Model model;
    model.InitModel();
    model.InitReportState();
    int cleared = 0;
    // Counts its own runs, so that a hook called twice or not at all for one clearing shows up.
    model.AddReportClearHook([&] { ++cleared; });

    Indi *person = model.FindOrCreatePerson(key("1@I1@"));
    Fam *family = model.FindOrCreateFamily(key("1@F1@"));
    Structure0 *source = model.FindOrCreateStructure(key("SOUR!1@S1@"));
    Citation *citation = model.FindOrCreateCitationRecord(key("1@S1@"));
    EventRef *ref = model.CreateEventRef(citation);

    ReportSectionRec *heading = model.AppendReportSection();
    ReportSectionRec *section = model.AppendReportSection();
    EXPECT_EQ(model.FirstReportSection, heading);
    EXPECT_EQ(heading->NextReportSection, section);
    EXPECT_EQ(model.LastReportSection, section);
    EXPECT_EQ(model.ReportSectionCount, 2);
    ReportIndiRec *first = model.CreateReportLine();
    ReportIndiRec *again = model.CreateReportLine();
    // Report lines are appended, unlike references, which are prepended. The order matters because
    // a person's printed reference is taken from the first line.
    model.AppendReportLineOf(person, first);
    model.AppendReportLineOf(person, again);
    QList<ReportIndiRec *> lines;
    for (ReportIndiRec *line : person->NextReportIndi)
        lines << line;
    EXPECT_EQ(lines, QList<ReportIndiRec *>({first, again}));
    NameIndexDataRec *entry = model.FindOrCreateNameIndexEntry(QString::fromUtf16(u"SMITH\u001ESmith"));
    // The index entry refers to a report line, so the index has to be emptied together with the
    // lines.
    entry->XRefList.append({person, 1, -1, first});
    EXPECT_EQ(model.FindOrCreateNameIndexEntry(QString::fromUtf16(u"SMITH\u001ESmith")), entry);

    // The per-report fields below get values that differ from their starting ones, since a reset
    // could not be seen otherwise. GedcomNames and Married are set as well, as load data that must
    // survive.
    person->ToDo = false;
    person->FirstAncestralLoop = 3;
    person->Relationship = key("uncle");
    person->RelativeTo = person;
    person->GedcomNames = model.StoreText(key("John /Smith/"));
    family->ToDo = false;
    family->AncToDo = false;
    // Points at a report line that the clearing discards; left in place it would dangle.
    family->ReportIndiLoc = first;
    family->Married = true;
    source->NumRefs = 2;
    source->NumHiddenRefs = 1;
    source->SNum = key("S1");
    citation->NumRefs = 2;
    citation->NumHiddenRefs = 1;
    citation->CNum = key("S1-1");
    citation->ERSorted = true;
    ref->RefOrder = 5;

    model.ClearReportState();

    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(model.FirstReportSection, nullptr);
    EXPECT_EQ(model.LastReportSection, nullptr);
    EXPECT_EQ(model.ReportSectionCount, 0);
    EXPECT_EQ(model.ReportLineCount(), 0);
    EXPECT_EQ(model.NameIndexTree.Count(), 0);
    EXPECT_TRUE(person->NextReportIndi.IsEmpty());
    EXPECT_TRUE(person->ToDo);
    EXPECT_EQ(person->FirstAncestralLoop, -1);
    EXPECT_TRUE(person->Relationship.isEmpty());
    EXPECT_EQ(person->RelativeTo, nullptr);
    EXPECT_TRUE(family->ToDo);
    EXPECT_TRUE(family->AncToDo);
    EXPECT_EQ(family->ReportIndiLoc, nullptr);
    EXPECT_EQ(source->NumRefs, 0);
    EXPECT_EQ(source->NumHiddenRefs, 0);
    EXPECT_TRUE(source->SNum.isEmpty());
    EXPECT_EQ(citation->NumRefs, 0);
    EXPECT_EQ(citation->NumHiddenRefs, 0);
    EXPECT_TRUE(citation->CNum.isEmpty());
    EXPECT_FALSE(citation->ERSorted);
    EXPECT_EQ(ref->RefOrder, -1);
    // What the load read stays.
    EXPECT_EQ(person->GedcomNames, key("John /Smith/"));
    EXPECT_TRUE(family->Married);
    EXPECT_EQ(model.FindPerson(key("1@I1@")), person);
    // The reference itself belongs to the load and stays on the citation's chain; only its
    // RefOrder is reset.
    EXPECT_EQ(citation->EventRefs, ref);

    // The next report builds on a clean slate.
    model.InitReportState();
    // The comparison takes FirstReportSection by reference, so it is read after the append,
    // whichever argument is evaluated first.
    EXPECT_EQ(model.AppendReportSection(), model.FirstReportSection);
    EXPECT_EQ(model.ReportSectionCount, 1);
}

// Everything a load builds, freed and built again; the sanitizer build checks that nothing leaks
// or is touched after being freed.
TEST(Model, FreeModelFreesEverything)
{
    Model model;
    // Set before the first InitModel and checked at the end of both rounds: neither initializing
    // nor freeing may reset this counter.
    model.DuplicateCounter = 4;
    // The second round reuses the same model, and the same counts must come out as in the first.
    for (int round = 0; round < 2; ++round) {
        model.InitModel();
        model.InitReportState();
        for (int i = 0; i < 3000; ++i) {
            Indi *person = model.FindOrCreatePerson(QStringLiteral("1@I%1@").arg(i));
            person->HasData = true;
            person->GedcomNames = model.StoreText(QStringLiteral("Person %1 /Smith/").arg(i));
            model.AppendEvent(person->EventLines, {model.StoreText(u"/21900/01/3//"), model.StoreText(u"1 BIRT\r2 DATE 1900")});
            // Halving the number puts two persons in each family: persons 0 and 1 share F0, 2 and
            // 3 share F1, giving 1500 families. The even one is the husband, the odd one the wife.
            Fam *family = model.FindOrCreateFamily(QStringLiteral("1@F%1@").arg(i / 2));
            link(model, i % 2 ? TIndiFamLink::FAMS_WIFE : TIndiFamLink::FAMS_HUSB, person, family);
            model.AppendEvent(family->EventLines, {StoredText(), model.StoreText(u"1 MARR")});
            // Only 50 different citations arise, so each collects a chain of 60 references to be
            // freed.
            Citation *citation = model.FindOrCreateCitationRecord(QStringLiteral("1@S%1@").arg(i % 50));
            EventRef *ref = model.CreateEventRef(citation);
            ref->SetSource(person);
            ref->CAnalysis = model.StoreText(u"3 QUAY 2");
            model.PrependLinkInfo(person->LinkInfo, ref);
            Structure0 *structure = model.FindOrCreateStructure(QStringLiteral("NOTE!1@N%1@").arg(i));
            model.AppendEvent(structure->EventLines, {StoredText(), model.StoreText(u"1 CONT text")});
            model.FindOrCreateStructureType(QStringLiteral("NOTE"))->StructOrder << structure->SKey;
            ReportIndiRec *line = model.CreateReportLine();
            line->Loc = person;
            line->JumpID = QStringLiteral("I%1").arg(i);
            model.AppendReportLineOf(person, line);
            model.AppendReportSection()->Title = QStringLiteral("Section %1").arg(i);
            // All persons share one index entry, whose list grows to 3000 references.
            model.FindOrCreateNameIndexEntry(QStringLiteral("SMITH"))->XRefList.append({person, 1, -1, line});
        }
        EXPECT_EQ(model.PersonTree.Count(), 3000);
        EXPECT_EQ(model.FamilyTree.Count(), 1500);
        EXPECT_EQ(model.CitationTree.Count(), 50);
        EXPECT_EQ(model.LinkCount(), 3000);
        // S0 was the first citation created in this round, so it must have handle 1 again: freeing
        // restarts the series.
        EXPECT_EQ(model.FindOrCreateCitationRecord(key("1@S0@"))->Handle, 1);

        // The report state goes first because it points into the loaded records. The part after
        // the loop covers freeing without this step.
        model.ClearReportState();
        model.FreeModel();
        EXPECT_EQ(model.PersonTree.Count(), 0);
        EXPECT_EQ(model.FamilyTree.Count(), 0);
        EXPECT_EQ(model.StructureTree.Count(), 0);
        EXPECT_EQ(model.StructureTypeTree.Count(), 0);
        EXPECT_EQ(model.CitationTree.Count(), 0);
        EXPECT_EQ(model.NameIndexTree.Count(), 0);
        EXPECT_EQ(model.PersonCount(), 0);
        EXPECT_EQ(model.FamilyCount(), 0);
        EXPECT_EQ(model.LinkCount(), 0);
        EXPECT_EQ(model.CitationCount(), 0);
        EXPECT_EQ(model.EventRefCount(), 0);
        EXPECT_EQ(model.ReportLineCount(), 0);
        EXPECT_EQ(model.FindPerson(key("1@I1@")), nullptr);
        EXPECT_EQ(model.CitationByHandle(1), nullptr);
        EXPECT_EQ(model.DuplicateCounter, 4);
    }

    // Freeing with the report still standing leaves nothing behind either.
    ReportIndiRec *line = model.CreateReportLine();
    model.AppendReportLineOf(model.FindOrCreatePerson(key("1@I1@")), line);
    model.AppendReportSection();
    model.FreeModel();
    EXPECT_EQ(model.FirstReportSection, nullptr);
    EXPECT_EQ(model.ReportSectionCount, 0);
    // Leaves a person behind on purpose, so the model is also destroyed while it holds data.
    model.FindOrCreatePerson(key("1@I1@"));
}

// Stored texts of every length read back whole, parts of them too, and a part too long to be a part
// is refused rather than cut.
TEST(TextStore, StoredTextsAndPartsReadBack)
{
    TextStore store;
    const QString shortText = QStringLiteral("2 DATE 12 MAR 1850");
    const QString longText(70000, u'x'); // longer than a part can be, and than a small block
    QList<StoredText> kept;
    for (int i = 0; i < 5000; ++i) // enough to fill several blocks
        kept << store.store(shortText + QString::number(i));
    const StoredText big = store.store(longText);
    // Read back only after the long text has been stored, so new blocks must not have moved or
    // overwritten earlier texts.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(kept[i].toString(), shortText + QString::number(i));
    EXPECT_EQ(big.size(), 70000);
    EXPECT_EQ(big.toString(), longText);
    // "2 DATE " is 7 characters long and the date 11, so the part stops before the 7 that the loop
    // appended.
    EXPECT_EQ(kept[7].part(7, 11), u"12 MAR 1850");
    // 65534 is the longest part allowed. One more gives an empty text, although the stored text is
    // long enough for it.
    EXPECT_TRUE(big.part(0, 65535).isEmpty());
    EXPECT_EQ(big.part(1, 65534).size(), 65534);
    // The text has 19 characters and the part would end at 60; it comes back empty, not shortened
    // to the 9 that remain.
    EXPECT_TRUE(kept[7].part(10, 50).isEmpty()); // past the end
    EXPECT_TRUE(store.store(QStringView()).isEmpty());
}

// Events appended one by one move to larger runs as the list grows and keep their order; a run
// appended at once follows them.
TEST(Model, EventListsGrowInOrder)
{
    Model model;
    Indi *person = model.FindOrCreatePerson(key("1@I1@"));
    for (int i = 0; i < 100; ++i)
        model.AppendEvent(person->EventLines, {StoredText(), model.StoreText(QString::number(i))});
    // The length is passed separately below and must match the number of elements here.
    const TEventLines batch[] = {{StoredText(), model.StoreText(u"a")}, {StoredText(), model.StoreText(u"b")}};
    model.AppendEvents(person->EventLines, batch, 2);
    // Stops on a wrong size, because the checks after it index up to 99 and read the last element.
    ASSERT_EQ(person->EventLines.size(), 102);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(person->EventLines[i].Lines, QString::number(i));
    EXPECT_EQ(person->EventLines.back().Lines, u"b");
}
