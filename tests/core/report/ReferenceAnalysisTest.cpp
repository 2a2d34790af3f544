#include "BadRecordsInput.h"
#include "LoadedReportFixture.h"

using namespace telvor;
using namespace telvor::test;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

class ReferenceAnalysisTest : public LoadedReportFixture {
protected:
    Structure0 *record(const char *key) { return model().StructureTree.Lookup(s(key)); }
    Citation *citation(const QString &key) { return model().CitationTree.Lookup(key); }
    QStringList order(const char *type)
    {
        const Structure0Type *t = model().StructureTypeTree.Lookup(s(type));
        return t ? t->StructOrder : QStringList{s("(no type)")};
    }
    // Reference numbers of a person's references in the order they were made.
    QList<int> referenceOrders(const char *personKey)
    {
        QList<int> out;
        for (const EventRef *ref : model().FindPerson(s(personKey))->LinkInfo)
            out.prepend(ref->RefOrder);
        return out;
    }
};

const QByteArray Sources = "0 HEAD\n1 CHAR ASCII\n"
                           "0 @I1@ INDI\n1 NAME Ann /Day/\n"
                           "1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Toronto, Ontario\n2 SOUR @S1@\n3 PAGE 3\n"
                           "1 DEAT\n2 PLAC Ottawa, Ontario\n2 SOUR @S1@\n3 PAGE 12\n"
                           "1 NOTE @N1@\n1 NOTE @N2@\n1 SOUR @S9@\n1 SOUR @S2@\n1 FAMS @F1@\n"
                           "0 @I2@ INDI\n1 NAME Bo /Day/\n1 NOTE @N2@\n1 FAMS @F1@\n"
                           "0 @I3@ INDI\n1 NAME Cy /Away/\n1 SOUR @S3@\n"
                           "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 PLAC Toronto, Ontario\n"
                           "0 @S1@ SOUR\n1 TITL Parish book\n1 REPO @R1@\n"
                           "0 @S2@ SOUR\n1 TITL Census\n"
                           "0 @S3@ SOUR\n1 TITL Letters\n"
                           "0 @R1@ REPO\n1 NAME Archive\n"
                           "0 @N1@ NOTE once\n0 @N2@ NOTE twice\n"
                           "0 TRLR\n";

} // namespace

TEST_F(ReferenceAnalysisTest, CitationsFindTheirRecordsAndPlaceholdersStandInForTheMissing)
{
    load({Sources});
    const ReferenceAnalysisCounts counts = analyse({s("1@I1@")});
    EXPECT_FALSE(counts.stopped);

    EXPECT_EQ(citation(s("1@S2@"))->StructType, s("SOUR"));
    EXPECT_EQ(citation(s("1@S2@"))->StructLoc, record("SOUR!1@S2@"));
    EXPECT_EQ(citation(s("1@S1@SOUR\r3 PAGE 3"))->StructLoc, record("SOUR!1@S1@"));
    // A pointer to a source that no input has: an undefined record named by the tag and the id.
    Structure0 *missing = record("UNDEF!1@S9@");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->SText, s("Source:S9"));
    EXPECT_EQ(citation(s("1@S9@"))->StructType, s("UNDEF"));
    // Places get records of their own when first cited; a place whose name begins a longer one
    // stays apart from it.
    ASSERT_NE(record("PLAC!0Toronto, Ontario"), nullptr);
    EXPECT_EQ(citation(s("0Toronto, Ontario"))->StructType, s("PLAC"));
    EXPECT_EQ(record("PLAC!0Toronto, Ontario")->NumRefs, 2);
    EXPECT_EQ(counts.placesCreated, 2);
    EXPECT_EQ(counts.undefinedCreated, 1);
}

TEST_F(ReferenceAnalysisTest, ReferencesAreNumberedInReportOrderWithTheRecordsOwnReferencesAfterTheFirst)
{
    load({Sources});
    analyse({s("1@I1@")});
    // Ann's references are numbered in the order she makes them, and the repository of S1 right
    // after S1's first citation.
    const QList<int> ann = referenceOrders("1@I1@");
    ASSERT_EQ(ann.size(), 8);
    EXPECT_EQ(ann[0], 1);
    const int firstSource = citation(s("1@S1@SOUR\r3 PAGE 3"))->EventRefs->RefOrder;
    Citation *repository = citation(s("1@R1@"));
    ASSERT_NE(repository, nullptr);
    ASSERT_NE(repository->EventRefs, nullptr);
    EXPECT_EQ(repository->EventRefs->RefOrder, firstSource + 1);
    for (int i = 1; i < ann.size(); ++i)
        EXPECT_EQ(ann[i], ann[i - 1] + (ann[i - 1] == firstSource ? 2 : 1)) << i;
    // The family's references follow the person's.
    EXPECT_EQ(model().FindFamily(s("1@F1@"))->LinkInfo.First->Ref->RefOrder, 10);
    // The repository is counted once although its source is cited twice.
    EXPECT_EQ(record("REPO!1@R1@")->NumRefs, 1);
    EXPECT_EQ(record("SOUR!1@S1@")->NumRefs, 2);
}

TEST_F(ReferenceAnalysisTest, RecordsAreListedAndNumberedAsTheReportShowsThem)
{
    load({Sources});
    analyse({s("1@I1@")});
    // A note cited once is shown where it is cited; cited twice it is listed.
    EXPECT_EQ(order("NOTE"), QStringList({s("NOTE!1@N2@")}));
    EXPECT_EQ(record("NOTE!1@N2@")->SNum, s("N1"));
    // Sources by title; one cited only by someone outside the report is not listed.
    EXPECT_EQ(order("SOUR"), QStringList({s("SOUR!1@S2@"), s("SOUR!1@S1@")}));
    EXPECT_EQ(record("SOUR!1@S2@")->SNum, s("S1"));
    EXPECT_EQ(record("SOUR!1@S1@")->SNum, s("S2"));
    EXPECT_EQ(record("SOUR!1@S3@")->SNum, s("S-"));
    // Detailed citations in the order their keys sort; the plain citation takes the record's id.
    EXPECT_EQ(citation(s("1@S1@SOUR\r3 PAGE 12"))->CNum, s("S2-1"));
    EXPECT_EQ(citation(s("1@S1@SOUR\r3 PAGE 3"))->CNum, s("S2-2"));
    EXPECT_EQ(citation(s("1@S2@"))->CNum, s("S1"));
    EXPECT_EQ(order("PLAC"), QStringList({s("PLAC!0Ottawa, Ontario"), s("PLAC!0Toronto, Ontario")}));
    EXPECT_EQ(record("PLAC!0Ottawa, Ontario")->SNum, s("PLAC1"));
    EXPECT_EQ(order("REPO"), QStringList({s("REPO!1@R1@")}));
    EXPECT_EQ(record("REPO!1@R1@")->SNum, s("R1"));
    EXPECT_EQ(order("UNDEF"), QStringList({s("UNDEF!1@S9@")}));
    EXPECT_EQ(order("HEAD"), QStringList({s("HEAD!1")}));
    EXPECT_EQ(record("HEAD!1")->SNum, s("F1"));

    // With Everyone Else every record is listed and numbered, and a second run starts afresh.
    analyse({s("1@I1@")}, true);
    EXPECT_EQ(order("SOUR").size(), 3);
    EXPECT_EQ(record("SOUR!1@S3@")->SNum, s("S2"));
    EXPECT_EQ(order("NOTE"), QStringList({s("NOTE!1@N2@")}));
}

TEST_F(ReferenceAnalysisTest, ReferencesByTagsThatAreNotPrintedCountApart)
{
    load({Sources});
    table.SetCustomText(s("DEAT"), table.GetCustomText(s("DEAT")), false);
    const ReferenceAnalysisCounts counts = analyse({s("1@I1@")});
    EXPECT_EQ(citation(s("1@S1@SOUR\r3 PAGE 12"))->NumRefs, 0);
    EXPECT_EQ(citation(s("1@S1@SOUR\r3 PAGE 12"))->NumHiddenRefs, 1);
    EXPECT_EQ(record("PLAC!0Ottawa, Ontario")->NumHiddenRefs, 1);
    EXPECT_EQ(counts.hiddenReferences, 2);
    // A citation with only hidden references keeps an id that says it is not shown; the place is
    // still listed, without a number.
    EXPECT_EQ(citation(s("1@S1@SOUR\r3 PAGE 12"))->CNum, s("S2--"));
    EXPECT_EQ(citation(s("1@S1@SOUR\r3 PAGE 3"))->CNum, s("S2-1"));
    EXPECT_EQ(record("PLAC!0Ottawa, Ontario")->SNum, s("PLAC-"));
}

TEST_F(ReferenceAnalysisTest, HeadersOfSeveralInputsKeepKeyOrder)
{
    QList<QByteArray> inputs;
    for (int i = 0; i < 10; ++i)
        inputs << QByteArray("0 HEAD\n1 CHAR ASCII\n1 NOTE input\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n");
    load(inputs);
    analyse({s("1@I1@")});
    const QStringList heads = order("HEAD");
    ASSERT_EQ(heads.size(), 10);
    EXPECT_EQ(heads[0], s("HEAD!1"));
    EXPECT_EQ(heads[1], s("HEAD!10"));
    EXPECT_EQ(heads[2], s("HEAD!2"));
    EXPECT_EQ(record("HEAD!10")->SNum, s("F10"));
}

// Bad data stays visible: pointers to nothing, a record that only refers to itself, places of
// forty jurisdictions or none, a note of a mebibyte and a source cited a hundred thousand times.
TEST_F(ReferenceAnalysisTest, BadDataIsAnalysedInFull)
{
    const QByteArray input = BadRecordsInput();
    load({input});
    const ReferenceAnalysisCounts counts = analyse({s("1@I1@")});
    EXPECT_FALSE(counts.stopped);
    EXPECT_EQ(record("SOUR!1@S1@")->NumRefs, 100000);
    EXPECT_EQ(record("SOUR!1@S1@")->SNum, s("S1"));
    EXPECT_EQ(record("UNDEF!1@N404@")->SText, s("Note:N404"));
    EXPECT_EQ(order("NOTE"), QStringList({s("NOTE!1@BIG@")}));
    // Referred to only by itself: outside the report it stays unreferenced, with Everyone Else it is listed.
    EXPECT_EQ(record("NOTE!1@N1@")->NumRefs, 0);
    EXPECT_EQ(order("PLAC").size(), 2);
    EXPECT_EQ(order("PLAC")[0], s("PLAC!0,"));
    analyse({s("1@I1@")}, true);
    EXPECT_EQ(record("NOTE!1@N1@")->NumRefs, 1);
    // Its one reference is inside itself, so it cannot be written where it is referred to: it is listed.
    EXPECT_TRUE(order("NOTE").contains(s("NOTE!1@N1@")));
}
