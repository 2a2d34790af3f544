/*
 * Builds small families in a model, turns chosen rows into report sections and compares the
 * resulting section list as text. The fixture supplies people, couples, rows and the dump. A row
 * gives a level 1 heading, followed by level 2 sections with numbered lines for families that no
 * earlier row has covered. Some rows name no person but collect everyone, or those whom the rows
 * before them did not reach, so the order of rows matters. Further tests cover helpers that read
 * keys, names and locations, and a build that is stopped halfway.
 */
#include "SectionFixture.h"

#include "report/MainPeople.h"

using namespace telvor;
using namespace telvor::test;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts)
        out << QString::fromUtf8(text);
    return out;
}

// Four generations: Pat's father's line goes up three generations, his mother's one.
class FourGenerations : public SectionFixture {
protected:
    // The short keys used here belong to input 1 in the model: P is chosen as 1@P@, and the family
    // FG has the key 1@FG@. The people are made first because each couple takes pointers to them.
    FourGenerations()
    {
        Indi *gg = person("GG", "Gus /Top/"), *ggw = person("GGW", "Gina /Wife/");
        Indi *g = person("G", "Gil /Top/"), *gw = person("GW", "Greta /Wed/");
        Indi *f = person("F", "Fred /Top/"), *m = person("M", "Mia /Low/");
        Indi *mf = person("MF", "Max /Low/"), *mm = person("MM", "Meg /Mum/");
        Indi *p = person("P", "Pat /Top/");
        couple("FGG", gg, ggw, {g});
        couple("FG", g, gw, {f});
        couple("FM", mf, mm, {m});
        couple("FP", f, m, {p});
    }
};

TEST_F(SectionFixture, ACoupleChosenInTwoRowsGetsOneFamilySection)
{
    Indi *h = person("H", "Hal /Smith/"), *w = person("W", "Wyn /Jones/"), *c = person("C", "Cy /Smith/");
    couple("F1", h, w, {c});
    // Both spouses are chosen. The first row takes the family, so the second row still gets its
    // heading but no descendants section below it.
    build({row("1@H@", 1, "SMI"), row("1@W@", 2, "JON")});
    // In a dumped line d is the depth, r the role number, c the child number and # the descendant
    // number, which the two spouses of a couple share. The person's key follows, with the spouse's
    // after the slash. The star stands on one line for each person, and repeated lines go without
    // it.
    EXPECT_EQ(dump(), lines({
                          "RelativesOf L1 Family of Hal Smith",
                          "DescendantsOf L2 [SMI-] Descendants of Hal Smith and Wyn Jones",
                          "  d0 r0 c0 #1 H*/W",
                          "  d0 r1 c0 #1 W*/H",
                          "  d1 r0 c1 #2 C*",
                          "RelativesOf L1 Family of Wyn Jones",
                      }));
    // Headings and descendants sections hang in one chain, so the section after the first heading
    // is the one that holds the family's lines.
    EXPECT_EQ(model().FirstReportSection->NextReportSection->FirstDesNum, 1);
    EXPECT_EQ(MainPeopleText(model(), table), s("Hal Smith and Wyn Jones"));
}

// Down from ancestors: the paternal top ancestor's family comes first and holds the chosen person;
// the mother's parents follow, and their lines number on from the row's first section.
TEST_F(FourGenerations, DownFromAncestorsStartsAtTheTopAncestors)
{
    const SectionBuildResult result = build({row("1@P@", 1, "TOP")});
    EXPECT_EQ(dump(), lines({
                          "RelativesOf L1 Family of Pat Top",
                          "DescendantsOf L2 [TOP-] Descendants of Gus Top and Gina Wife",
                          "  d0 r0 c0 #1 GG*/GGW",
                          "  d0 r1 c0 #1 GGW*/GG",
                          "  d1 r0 c1 #2 G*/GW",
                          "  d1 r-1 c0 #2 GW*/G",
                          "  d2 r0 c1 #3 F*/M",
                          "  d2 r-1 c0 #3 M*/F",
                          "  d3 r0 c1 #4 P*",
                          "DescendantsOf L2 [TOP-] Descendants of Max Low and Meg Mum",
                          "  d0 r0 c0 #5 MF*/MM",
                          "  d0 r1 c0 #5 MM*/MF",
                          "  d1 r0 c1 #6 M",
                      }));
    // The first family used the numbers 1 to 4, so the second one in the same row starts at 5.
    EXPECT_EQ(model().LastReportSection->FirstDesNum, 5);
    EXPECT_EQ(result.maxDepth, 3);
    // Repeated lines count too: seven lines in the first section and three in the second, where
    // Mia appears again as a child. The greatest depth, 3, is Pat's line.
    EXPECT_EQ(result.lineCount, 10);
    EXPECT_FALSE(result.stopped);
    // A line's family: the spouse lines show the family they belong to, which points back at them.
    const ReportIndiRec *gilLine = model().FirstReportSection->NextReportSection->FirstReportLineLoc->NextLineLoc->NextLineLoc;
    ASSERT_NE(gilLine->FamInfoLoc, nullptr);
    EXPECT_EQ(gilLine->FamInfoLoc->FamKey, s("1@FG@"));
    // The family's pointer leads to the line after Gil's, which is Greta's. It refers to the
    // spouse's line and not to the descendant's.
    EXPECT_EQ(gilLine->FamInfoLoc->ReportIndiLoc, gilLine->NextLineLoc);
    // Mia has two lines, number 3 as Fred's wife and number 6 as her parents' child. The reference
    // is made from the row's id and the number of her starred line.
    EXPECT_EQ(PersonReference(*model().FindPerson(s("1@M@"))), s("TOP-3"));
}

// Up to ancestors: own families first, then the parents, then each generation further up.
TEST_F(FourGenerations, UpToAncestorsClimbsGenerationByGeneration)
{
    // Each couple gets a section of its own here. The child who led up to it is repeated without a
    // star and is not expanded again: Pat is number 1 alone and number 3 under the parents. On
    // each level the father's side comes before the mother's, so Gil and Greta precede Max and
    // Meg.
    build({row("1@P@", 1, "TOP")}, FamilyOrdering::UpToAncestors);
    EXPECT_EQ(dump(), lines({
                          "RelativesOf L1 Family of Pat Top",
                          "DescendantsOf L2 [TOP-] Descendants of Pat Top",
                          "  d0 r0 c0 #1 P*",
                          "DescendantsOf L2 [TOP-] Descendants of Fred Top and Mia Low",
                          "  d0 r0 c0 #2 F*/M",
                          "  d0 r1 c0 #2 M*/F",
                          "  d1 r0 c1 #3 P",
                          "DescendantsOf L2 [TOP-] Descendants of Gil Top and Greta Wed",
                          "  d0 r0 c0 #4 G*/GW",
                          "  d0 r1 c0 #4 GW*/G",
                          "  d1 r0 c1 #5 F",
                          "DescendantsOf L2 [TOP-] Descendants of Max Low and Meg Mum",
                          "  d0 r0 c0 #6 MF*/MM",
                          "  d0 r1 c0 #6 MM*/MF",
                          "  d1 r0 c1 #7 M",
                          "DescendantsOf L2 [TOP-] Descendants of Gus Top and Gina Wife",
                          "  d0 r0 c0 #8 GG*/GGW",
                          "  d0 r1 c0 #8 GGW*/GG",
                          "  d1 r0 c1 #9 G",
                      }));
}

TEST_F(FourGenerations, DescendantsOnlyOfAPersonWithoutFamiliesIsThePersonAlone)
{
    // The parents are not looked at in this ordering, although Pat has ancestors in the model. The
    // single line therefore has no spouse and no children under it.
    build({row("1@P@", 1, "TOP")}, FamilyOrdering::DescendantsOnly);
    EXPECT_EQ(dump(), lines({
                          "DescendantsOnly L1 Descendants of Pat Top",
                          "DescendantsOf L2 [TOP-] Descendants of Pat Top",
                          "  d0 r0 c0 #1 P*",
                      }));
}

// The top families in the order the walk reaches them, or by the surname of their first spouse.
TEST_F(SectionFixture, SurnameOrderSortsTheTopFamilies)
{
    Indi *zf = person("ZF", "Zak /Zed/"), *zm = person("ZM", "Zoe /Zed/");
    // The small letter is deliberate test data. By character code "able" would come after "Zed",
    // since capitals precede small letters, so the expected order shows that the sorting ignores
    // case. The title keeps the spelling of the name.
    Indi *af = person("AF", "Abe /able/"), *am = person("AM", "Ada /Able/");
    Indi *f = person("F", "Finn /Zed/"), *m = person("M", "Mae /Able/"), *p = person("P", "Pia /Zed/");
    couple("FZ", zf, zm, {f});
    couple("FA", af, am, {m});
    couple("FP", f, m, {p});
    const struct {
        FamilyOrdering ordering;
        QStringList titles;
    } cases[] = {
        {FamilyOrdering::DownFromAncestors, {s("Family of Pia Zed"), s("Descendants of Zak Zed and Zoe Zed"), s("Descendants of Abe able and Ada Able")}},
        {FamilyOrdering::SurnameOrder, {s("Family of Pia Zed"), s("Descendants of Abe able and Ada Able"), s("Descendants of Zak Zed and Zoe Zed")}},
    };
    for (const auto &c : cases) {
        // The same model is built twice. The titles expected from the second pass contain nothing
        // from the first, so a build has to replace the earlier sections and not add to them.
        build({row("1@P@", 1, "ZED")}, c.ordering);
        QStringList titles;
        for (const ReportSectionRec *section = model().FirstReportSection; section; section = section->NextReportSection)
            titles << section->Title;
        EXPECT_EQ(titles, c.titles) << int(c.ordering);
        expectEveryoneOnce();
    }
}

// A descendant married twice, whose first spouse married again: the repeated lines and the
// numbers of the spouses' roles, and child numbers that run on across one person's families.
TEST_F(SectionFixture, FurtherMarriagesRepeatTheirLines)
{
    Indi *h = person("H", "Hal /Smith/"), *w = person("W", "Wyn /Jones/"), *c = person("C", "Cy /Smith/");
    Indi *s1 = person("S1", "Sue /One/"), *s2 = person("S2", "Sal /Two/"), *t = person("T", "Tom /Else/");
    Indi *k1 = person("K1", "Kim /Smith/"), *k2 = person("K2", "Kit /Smith/"), *k3 = person("K3", "Kai /Else/");
    couple("F1", h, w, {c});
    couple("FC1", c, s1, {k1});
    // Sue's other marriage does not involve Cy, yet it is followed: her line is repeated with Tom
    // as number 4, and their child Kai is number 5. All this comes before Cy's own second
    // marriage, number 6.
    couple("FS1X", t, s1, {k3});
    // Kit is the first child of this couple but gets c2, because Kim was already Cy's first child
    // in the earlier marriage. Kai, who is not Cy's, has c1 in his own family.
    couple("FC2", c, s2, {k2});
    build({row("1@H@", 1, "SMI")});
    // The level 1 heading is dropped from the comparison, which is about the lines of the family
    // only.
    EXPECT_EQ(dump().mid(1), lines({
                                 "DescendantsOf L2 [SMI-] Descendants of Hal Smith and Wyn Jones",
                                 "  d0 r0 c0 #1 H*/W",
                                 "  d0 r1 c0 #1 W*/H",
                                 "  d1 r0 c1 #2 C*/S1",
                                 "  d1 r-1 c0 #2 S1*/C",
                                 "  d2 r0 c1 #3 K1*",
                                 "  d1 r-3 c1 #4 S1/T",
                                 "  d1 r-4 c0 #4 T*/S1",
                                 "  d2 r0 c1 #5 K3*",
                                 "  d1 r-2 c1 #6 C/S2",
                                 "  d1 r2 c0 #6 S2*/C",
                                 "  d2 r0 c2 #7 K2*",
                             }));
    expectEveryoneOnce();
}

// Related through marriage finds the parents of those who married in; everyone else then finds
// nobody, and the report says so.
TEST_F(SectionFixture, RelatedThroughMarriageAndNoOneElse)
{
    Indi *h = person("H", "Hal /Smith/"), *w = person("W", "Wyn /Jones/"), *c = person("C", "Cy /Smith/");
    Indi *sp = person("SP", "Sid /Pike/"), *sm = person("SM", "Sal /Pike/");
    Indi *sw = person("S", "Sky /Pike/"), *ss = person("SS", "Sam /Pike/");
    couple("F1", h, w, {c});
    couple("FCS", c, sw);
    // Sky married into the chosen family, and this couple gives her parents and a brother. The
    // first row does not reach them because it does not climb from a spouse who married in.
    couple("FS", sp, sm, {sw, ss});
    // The second and third rows have no person's key. Their order counts: RM takes the Pikes
    // first, so nobody is left for EE and its heading changes. Numbers start again at 1 in the RM
    // row, where Sky is repeated without a star.
    build({row("1@H@", 1, "SMI"), row("RM", 2, "RM"), row("EE", 3, "EE")});
    EXPECT_EQ(dump(), lines({
                          "RelativesOf L1 Family of Hal Smith",
                          "DescendantsOf L2 [SMI-] Descendants of Hal Smith and Wyn Jones",
                          "  d0 r0 c0 #1 H*/W",
                          "  d0 r1 c0 #1 W*/H",
                          "  d1 r0 c1 #2 C*/S",
                          "  d1 r-1 c0 #2 S*/C",
                          "Others Related Through Marriage L1 Others Related Through Marriage",
                          "DescendantsOf L2 [RM-] Descendants of Sid Pike and Sal Pike",
                          "  d0 r0 c0 #1 SP*/SM",
                          "  d0 r1 c0 #1 SM*/SP",
                          "  d1 r0 c1 #2 S",
                          "  d1 r0 c2 #3 SS*",
                          "There is No One Else L1 There is No One Else",
                      }));
    expectEveryoneOnce();
}

TEST_F(SectionFixture, RelatedThroughMarriageFindingNobody)
{
    Indi *h = person("H", "Hal /Smith/"), *w = person("W", "Wyn /Jones/"), *c = person("C", "Cy /Smith/");
    couple("F1", h, w, {c});
    build({row("1@H@", 1, "SMI"), row("RM", 2, "RM")});
    // The row still leaves a section, with a title saying that nobody was found, so the reader
    // sees that the row was not skipped.
    EXPECT_EQ(dump().last(), s("There are No Others Related Through Marriage L1 There are No Others Related Through Marriage"));
}

// Everyone with a family goes into the families found by walking up from them; the rest are listed
// by surname and name under a section id of their own, numbered from 1. Struck-out and unchecked
// rows add nothing.
TEST_F(SectionFixture, EveryoneAndTheUnconnected)
{
    // Bob is created before Al but must be listed after him. Both are called Young, so the given
    // name decides between them.
    person("B", "Bob /Young/");
    person("A", "Al /Young/");
    person("Z", "Zed /Adams/");
    Indi *lee = person("L", "Lee /Lone/");
    // This family has one spouse and no children. It is not enough to make a section, so Lee ends
    // up among the unconnected, between Adams and Young.
    Fam *single = couple("FL", lee, nullptr);
    Indi *k1 = person("K1", "Kip /Kay/"), *k2 = person("K2", "Kay /Kay/"), *k3 = person("K3", "Kit /Kay/");
    couple("FK", k1, k2, {k3});

    FamiliesRow unchecked = row("1@K1@", 1, "KAY");
    // The two ways of leaving a row out are tried separately: this one is unchecked, and the next
    // is struck out. Neither leaves even a heading in the expected list.
    unchecked.Checked = false;
    FamiliesRow related = row("RM", 0, "RM");
    related.StruckOut = true;
    build({unchecked, related, row("E", 1, "E")});
    EXPECT_EQ(dump(), lines({
                          "Everyone L1 Everyone",
                          "DescendantsOf L2 [E-] Descendants of Kip Kay and Kay Kay",
                          "  d0 r0 c0 #1 K1*/K2",
                          "  d0 r1 c0 #1 K2*/K1",
                          "  d1 r0 c1 #2 K3*",
                          "Unconnected Individuals L2 [XXX-] Unconnected Individuals",
                          "  d1 r0 c0 #1 Z*",
                          "  d1 r0 c0 #2 L*",
                          "  d1 r0 c0 #3 A*",
                          "  d1 r0 c0 #4 B*",
                      }));
    const ReportSectionRec *unconnected = model().LastReportSection;
    EXPECT_EQ(unconnected->FamNum, 0);
    EXPECT_EQ(unconnected->FamID, s("XXX"));
    // The second unconnected line is Lee's. It still points to the family with the missing spouse,
    // so that family's details can be reached from the line.
    EXPECT_EQ(unconnected->FirstReportLineLoc->NextLineLoc->FamInfoLoc, single);
    // A family that got no section of its own must still be marked as dealt with once its person
    // has been listed.
    EXPECT_FALSE(single->ToDo);
    expectEveryoneOnce();
}

// People of an input that is not checked are neither found by everyone else nor listed as unconnected.
TEST_F(SectionFixture, AnUncheckedInputContributesNobody)
{
    Indi *h = person("H", "Hal /Smith/"), *w = person("W", "Wyn /Jones/"), *c = person("C", "Cy /Smith/");
    couple("F1", h, w, {c});
    person("X", "Xan /Other/");
    Indi *y = person("Y", "Yul /Other/", 2), *z = person("Z", "Zia /Other/", 2);
    // The full key is passed here because the short form used elsewhere gives keys of input 1.
    built.couple("2@FY@", y, z);
    // Qin has no family, while Yul and Zia form a couple. Input 2 is thus tested on both paths,
    // the search for families and the list of the unconnected.
    person("Q", "Qin /Other/", 2);

    // The last argument tells the build which inputs are checked. Xan, alone like Qin but in input
    // 1, shows that the list of unconnected people is still made.
    build({row("EE", 1, "EE")}, FamilyOrdering::DownFromAncestors, [](int input) { return input == 1; });
    EXPECT_EQ(dump(), lines({
                          "EveryoneElse L1 Everyone Else",
                          "DescendantsOf L2 [EE-] Descendants of Hal Smith and Wyn Jones",
                          "  d0 r0 c0 #1 H*/W",
                          "  d0 r1 c0 #1 W*/H",
                          "  d1 r0 c1 #2 C*",
                          "Unconnected Individuals L2 [XXX-] Unconnected Individuals",
                          "  d1 r0 c0 #1 X*",
                      }));
    // Only people of input 1 are expected to have their one line; without this filter the check
    // would also ask for those of input 2.
    expectEveryoneOnce([](const Indi &someone) { return InputNumberOfKey(someone.IndiKey) == 1; });
}

TEST(InputNumberOfKey, IsTheNumberBeforeTheFirstAt)
{
    EXPECT_EQ(InputNumberOfKey(u"12@I5@"), 12);
    EXPECT_EQ(InputNumberOfKey(u"1@F7-3@"), 1);
    // Nothing stands before the first "@" here, and the next key has no "@" at all. Both give -1,
    // which therefore means that the key names no input.
    EXPECT_EQ(InputNumberOfKey(u"@I5@"), -1);
    EXPECT_EQ(InputNumberOfKey(u"E"), -1);
    // The digits are valid but the number is too large for a 32-bit int. The result is -1 and not
    // a wrapped number that might match some input.
    EXPECT_EQ(InputNumberOfKey(u"99999999999@I1@"), -1);
}

TEST_F(SectionFixture, MainPeopleTextGroupsCouples)
{
    Indi *h = person("H", "Hal /Smith/"), *w = person("W", "Wyn /Jones/");
    couple("F1", h, w);
    person("X", "Xan /Other/");
    // Hal and Wyn are chosen in separate rows but named together because they are a couple. The
    // key 1@none@ belongs to nobody, and it adds neither a name nor a separator.
    build({row("1@H@", 1, "SMI"), row("1@W@", 2, "JON"), row("1@X@", 3, "OTH"), row("1@none@", 4, "NON")},
          FamilyOrdering::DescendantsOnly);
    EXPECT_EQ(MainPeopleText(model(), table), s("Hal Smith and Wyn Jones") + MainPeopleGroupSeparator + s("Xan Other"));
}

TEST_F(SectionFixture, PeopleOfALocation)
{
    Indi *h = person("H", "Hal /Smith/"), *w = person("W", "Wyn /Jones/");
    couple("F1", h, w);
    // This character separates the person's key from the family's key in a location that stands
    // for a couple.
    const QChar joiner(0x1C);
    // No report is built in this test, so the answers come from the people and families in the
    // model and not from report sections.
    EXPECT_EQ(PeopleOfLocation(model(), s("I1@W@")), QStringList{s("1@W@")});
    // Whatever follows the closing "@" of the person's key, here a reference such as SMI-12, does
    // not change who is found.
    EXPECT_EQ(PeopleOfLocation(model(), s("I1@W@SMI-12")), QStringList{s("1@W@")});
    // A location with a family key gives both spouses, and the person named in it comes first.
    // Starting from Wyn gives Wyn and Hal, and the next line gives the reverse.
    EXPECT_EQ(PeopleOfLocation(model(), s("T1@W@") + joiner + s("1@F1@")), (QStringList{s("1@W@"), s("1@H@")}));
    EXPECT_EQ(PeopleOfLocation(model(), s("T1@H@") + joiner + s("1@F1@")), (QStringList{s("1@H@"), s("1@W@")}));
    // An unknown person and a location that holds no key at all both give an empty list, so
    // callers need no separate error check.
    EXPECT_TRUE(PeopleOfLocation(model(), s("I1@nobody@")).isEmpty());
    EXPECT_TRUE(PeopleOfLocation(model(), s("~TELSE")).isEmpty());
}

// A stop asked for while the families are expanded leaves the sections made so far.
TEST_F(SectionFixture, AStopEndsTheSelection)
{
    Indi *h = person("H", "Hal /Smith/"), *w = person("W", "Wyn /Jones/"), *c = person("C", "Cy /Smith/");
    Indi *s1 = person("S", "Sue /One/"), *k = person("K", "Kim /Smith/");
    couple("F1", h, w, {c});
    couple("FC", c, s1, {k});
    // This test calls the build function directly in order to pass its own hook, so it clears the
    // report state itself beforehand.
    model().ClearReportState();
    int calls = 0;
    SectionSelection selection;
    selection.rows = {row("1@H@", 1, "SMI"), row("EE", 2, "EE")};
    SectionBuildHooks hooks;
    // The first question is answered with true and every later one with false. The counter is
    // captured by reference and must stay alive until the build returns.
    hooks.keepGoing = [&] { return ++calls < 2; };
    const SectionBuildResult result = BuildReportSections(model(), table, selection, hooks);
    EXPECT_TRUE(result.stopped);
    // Cy and Sue are already listed when the stop takes effect, but their child Kim is not. The
    // second row has not begun, so there is no heading for it either.
    EXPECT_EQ(dump(), lines({
                          "RelativesOf L1 Family of Hal Smith",
                          "DescendantsOf L2 [SMI-] Descendants of Hal Smith and Wyn Jones",
                          "  d0 r0 c0 #1 H*/W",
                          "  d0 r1 c0 #1 W*/H",
                          "  d1 r0 c1 #2 C*/S",
                          "  d1 r-1 c0 #2 S*/C",
                      }));
}

} // namespace
