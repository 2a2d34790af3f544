/*
 * Builds small families whose parent links close on themselves, then checks how the loops are
 * found, counted, listed and summarised. Each test links its people first, runs FindAncestralLoops
 * on the model and only then reads the result, which the listing and the summary draw on. Most
 * tests also build report sections from the same people, to show that walking a closed line ends.
 */
#include "SectionFixture.h"

#include "model/DateValidation.h"
#include "report/AncestralLoops.h"

using namespace telvor;
using namespace telvor::test;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

class LoopFixture : public SectionFixture {
protected:
    void born(Indi *someone, const char *date)
    {
        someone->Birthdate = model().StoreText(validateDate(s(date)).value);
    }

    // Loop n's listing as text: number, person id, note and connector of each line.
    QStringList listing(int n) const
    {
        QStringList out;
        const LoopListingText text = LoopListing(loops, n, table);
        out << text.heading;
        for (const LoopListingLine &line : text.lines)
            out << line.number + idOf(line.person) + line.note + line.connector;
        return out;
    }

    AncestralLoops loops;
};

// Three generations that close on themselves: Ann is Ben's parent, Ben Cal's and Cal Ann's.
class ThreeGenerationLoop : public LoopFixture {
protected:
    ThreeGenerationLoop()
    {
        a = person("A", "Ann /Ring/");
        b = person("B", "Ben /Ring/");
        c = person("C", "Cal /Ring/");
        couple("FA", a, nullptr, {b});
        couple("FB", b, nullptr, {c});
        couple("FC", c, nullptr, {a});
    }
    Indi *a, *b, *c;
};

TEST_F(ThreeGenerationLoop, IsFoundOnceAndListedFromParentToChild)
{
    // Ben's 1880 precedes his parent Ann's 1900, and Ann's 1900 precedes her parent Cal's 1950, so
    // two lines of the listing carry the birth note. Cal, born after Ben, has none.
    born(a, "1900");
    born(b, "1880");
    born(c, "1950");
    EXPECT_TRUE(loops.FindAncestralLoops(model()));
    EXPECT_EQ(loops.loopCount(), 1);
    EXPECT_EQ(loops.peopleInLoops(), 3);
    EXPECT_EQ(loops.differentPeople(), 3);
    // Entries climb from child to parent and repeat the starting person at the end, which is why
    // three people take four entries. The listing below runs the other way, from parent to child.
    EXPECT_EQ(loops.entries(), (std::vector<Indi *>{a, c, b, a}));
    for (Indi *someone : {a, b, c})
        EXPECT_EQ(someone->FirstAncestralLoop, LoopState::InLoop);
    EXPECT_EQ(listing(1), (QStringList{s("Loop 1:"), s("1. A is a parent of"),
                                       s("2. B  ***Born before parent***  who is a parent of"),
                                       s("3. C who is a parent of"), s("1. A  ***Born before parent*** ")}));
    EXPECT_TRUE(listing(2).mid(1).isEmpty());

    const LoopSummaryText summary = LoopSummary(loops, table);
    EXPECT_EQ(summary.lines, (QStringList{s("Number of ancestral loops: 1"), s("Number of people in these loops: 3"),
                                          s("Number of different people in these loops: 3")}));
    EXPECT_EQ(summary.problemRemark, s(" **Ancestral loops need to be fixed."));
    // The wording is put back unchanged, so it is the false flag alone that empties the remark.
    table.SetCustomText(s("~PANCLOOP"), table.customText(s("~PANCLOOP")), false);
    EXPECT_TRUE(LoopSummary(loops, table).problemRemark.isEmpty());
}

// Every ordering and the fixed rows come to an end on the loop and place each person once.
TEST_F(ThreeGenerationLoop, EveryWalkOfTheSelectionEnds)
{
    for (FamilyOrdering ordering : {FamilyOrdering::DownFromAncestors, FamilyOrdering::SurnameOrder,
                                    FamilyOrdering::UpToAncestors, FamilyOrdering::DescendantsOnly}) {
        // The same model is built again for each ordering, so a build must also cope with what the
        // previous one left.
        build({row("1@B@", 1, "RIN"), row("RM", 2, "RM"), row("EE", 3, "EE")}, ordering);
        expectEveryoneOnce();
    }
}

TEST_F(LoopFixture, APersonWhoIsHisOwnParent)
{
    Indi *p = person("P", "Pat /Self/");
    Fam *family = couple("FP", p, nullptr);
    // Pat is now both spouse and child of FP, the shortest loop possible: two entries for one
    // person.
    built.link(TIndiFamLink::FAMC_CHIL, p, family);
    loops.FindAncestralLoops(model());
    EXPECT_EQ(loops.entries(), (std::vector<Indi *>{p, p}));
    EXPECT_EQ(loops.peopleInLoops(), 1);
    EXPECT_EQ(loops.differentPeople(), 1);
    EXPECT_EQ(listing(1), (QStringList{s("Loop 1:"), s("1. P is a parent of"), s("1. P  ***Same person*** ")}));

    build({row("1@P@", 1, "SEL"), row("EE", 2, "EE")}, FamilyOrdering::UpToAncestors);
    expectEveryoneOnce();
}

// Ann is her son Ben's child and her son Cal's child: two loops through her. Loop 1 is the one
// found last.
TEST_F(LoopFixture, TwoLoopsSharingAPerson)
{
    Indi *a = person("A", "Ann /Twin/"), *b = person("B", "Ben /Twin/"), *c = person("C", "Cal /Twin/");
    couple("FA1", a, nullptr, {b});
    couple("FB", b, nullptr, {a});
    couple("FA2", a, nullptr, {c});
    couple("FC", c, nullptr, {a});
    loops.FindAncestralLoops(model());
    EXPECT_EQ(loops.loopCount(), 2);
    // Ann counts once in each loop, giving 2 + 2 = 4, but only once among the different people.
    EXPECT_EQ(loops.peopleInLoops(), 4);
    EXPECT_EQ(loops.differentPeople(), 3);
    // Each loop takes three entries with its closing person, so the second starts at index 3.
    EXPECT_EQ(loops.starts(), (std::vector<qsizetype>{0, 3}));
    EXPECT_EQ(loops.LoopPeople(1), (std::vector<Indi *>{a, c, a}));
    EXPECT_EQ(loops.LoopPeople(2), (std::vector<Indi *>{a, b, a}));

    for (FamilyOrdering ordering : {FamilyOrdering::DownFromAncestors, FamilyOrdering::UpToAncestors}) {
        build({row("1@C@", 1, "TWI"), row("RM", 2, "RM"), row("EE", 3, "EE")}, ordering);
        expectEveryoneOnce();
    }
}

// A loop closed through an adoption: the adoptive parents' family counts like any other.
TEST_F(LoopFixture, ALoopThroughAnAdoption)
{
    Indi *g = person("G", "Gus /Ado/"), *f = person("F", "Fay /Ado/"), *k = person("K", "Kit /Ado/");
    couple("FG", g, nullptr, {f});
    couple("FF", f, nullptr, {k});
    Fam *adoptive = couple("FK", k, nullptr);
    // Closes the loop Gus, Fay, Kit, Gus. It is a FAMC link whose detail is tagged ADOP, not the
    // FAMC_CHIL link used for Pat.
    TIndiFam *adoption = built.link(TIndiFamLink::FAMC, g, adoptive);
    model().DetailOf(adoption)->IndiEventTag = s("ADOP");
    loops.FindAncestralLoops(model());
    EXPECT_EQ(loops.loopCount(), 1);
    EXPECT_EQ(loops.differentPeople(), 3);

    for (FamilyOrdering ordering : {FamilyOrdering::DownFromAncestors, FamilyOrdering::SurnameOrder,
                                    FamilyOrdering::UpToAncestors}) {
        build({row("1@K@", 1, "ADO"), row("RM", 2, "RM"), row("EE", 3, "EE")}, ordering);
        expectEveryoneOnce();
    }
}

TEST_F(LoopFixture, NoLoops)
{
    Indi *h = person("H", "Hal /Smith/"), *w = person("W", "Wyn /Jones/"), *c = person("C", "Cy /Smith/");
    couple("F1", h, w, {c});
    // The search returns true here as well as when loops exist, so whether there are any must be
    // read from isEmpty or loopCount, not from the return value.
    EXPECT_TRUE(loops.FindAncestralLoops(model()));
    EXPECT_TRUE(loops.isEmpty());
    EXPECT_EQ(loops.differentPeople(), 0);
    EXPECT_EQ(h->FirstAncestralLoop, LoopState::Finished);
    // Loops are numbered from 1, and asking for one that does not exist gives an empty list.
    EXPECT_TRUE(loops.LoopPeople(1).empty());
}

} // namespace
