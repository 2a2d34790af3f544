/*
 * Puts families of extreme size through section building: a line of descent of 100001 people, the
 * same line closed into a loop, and one couple with 100000 children. The two deep cases also go
 * through the loop search. One nested call per generation could exhaust the stack at this depth,
 * so the tests check both that the walks finish and that their counts are exact.
 */
#include "SectionFixture.h"

#include "report/AncestralLoops.h"

#include <vector>

using namespace telvor;
using namespace telvor::test;

namespace {

constexpr int Generations = 100000;
constexpr int Children = 100000;

QByteArray numbered(const char *prefix, int n) { return QByteArray(prefix) + QByteArray::number(n); }

// One line of descent a hundred thousand generations long: P0 is the child of P1, P1 of P2, …
class DeepLine : public SectionFixture {
protected:
    DeepLine()
    {
        // The bound is inclusive: 100000 parent links need 100001 people, and P100000 ends up as
        // the oldest ancestor.
        for (int i = 0; i <= Generations; ++i)
            line.push_back(person(numbered("P", i).constData(), "Pat /Deep/"));
        for (int i = 0; i < Generations; ++i)
            couple(numbered("F", i).constData(), line[i + 1], nullptr, {line[i]});
    }
    std::vector<Indi *> line;
};

TEST_F(DeepLine, IsWalkedUpAndWrittenDownWithoutExhaustingTheStack)
{
    const SectionBuildResult result = build({row("1@P0@", 1, "DEE"), row("RM", 2, "RM"), row("EE", 3, "EE")});
    EXPECT_EQ(result.maxDepth, Generations);
    EXPECT_EQ(result.lineCount, Generations + 1);
    // The four are the first section, one family section that starts from the oldest ancestor, and
    // the two closing ones, so the whole line stays in a single family section.
    EXPECT_EQ(model().ReportSectionCount, 4);
    const ReportSectionRec *family = model().FirstReportSection->NextReportSection;
    EXPECT_EQ(family->IndiLoc, line.back());
    EXPECT_EQ(family->NextReportSection->SectionType, SectionType::NoOthersRelated.toString());
    EXPECT_EQ(model().LastReportSection->SectionType, SectionType::NoOneElse.toString());
    expectEveryoneOnce();

    AncestralLoops loops;
    EXPECT_TRUE(loops.FindAncestralLoops(model()));
    EXPECT_TRUE(loops.isEmpty());
}

// The top of the line made the parent of its bottom: one loop of every person, climbed and
// expanded to its full depth.
TEST_F(DeepLine, ClosedIntoOneLoop)
{
    // P0, the youngest, becomes a parent of P100000, the oldest, so the climb from P0 leads back
    // to P0.
    couple("FTOP", line.front(), nullptr, {line.back()});
    for (FamilyOrdering ordering : {FamilyOrdering::DownFromAncestors, FamilyOrdering::UpToAncestors}) {
        const SectionBuildResult result = build({row("1@P0@", 1, "DEE"), row("RM", 2, "RM"), row("EE", 3, "EE")}, ordering);
        expectEveryoneOnce();
        if (ordering == FamilyOrdering::UpToAncestors) {
            // It takes 100000 steps to reach P100000 and one more to come back to P0.
            EXPECT_EQ(result.maxDepth, Generations + 1);
        }
    }

    AncestralLoops loops;
    loops.FindAncestralLoops(model());
    EXPECT_EQ(loops.loopCount(), 1);
    EXPECT_EQ(loops.differentPeople(), Generations + 1);
    EXPECT_EQ(loops.peopleInLoops(), Generations + 1);
}

TEST_F(SectionFixture, AFamilyOfAHundredThousandChildren)
{
    Indi *h = person("H", "Hal /Wide/"), *w = person("W", "Wyn /Wide/");
    Fam *family = couple("F", h, w);
    for (int i = 0; i < Children; ++i)
        built.link(TIndiFamLink::FAMC_CHIL, person(numbered("C", i).constData(), "Cy /Wide/"), family);

    const SectionBuildResult result = build({row("1@C5@", 1, "WID"), row("EE", 2, "EE")}, FamilyOrdering::UpToAncestors);
    EXPECT_EQ(result.lineCount, 1 + 2 + Children);
    const ReportSectionRec *parents = model().FirstReportSection->NextReportSection->NextReportSection;
    ASSERT_EQ(parents->FamLoc, family);
    const ReportIndiRec *last = parents->FirstReportLineLoc;
    while (last->NextLineLoc)
        last = last->NextLineLoc;
    // ChildNum counts the children alone and ends at 100000, while DesNum includes the two parents
    // and ends at 100002.
    EXPECT_EQ(last->ChildNum, Children);
    EXPECT_EQ(last->DesNum, 2 + Children);
    expectEveryoneOnce();
}

} // namespace
