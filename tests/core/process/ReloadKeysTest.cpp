#include "../organize/OrganizeFixture.h"

#include "TestSupport.h"

#include "process/ModelPersonNames.h"
#include "process/OrganizeGedcomRows.h"
#include "process/OrganizeReportSteps.h"

using namespace telvor;
using namespace telvor::test;

namespace {

using ReloadKeys = OrganizeFixture;

// The organize lists outlive every model: what they take from a load (the first person of an input,
// the spouses of that person, their names) must still read the same after the model is freed and the
// next load has reused its memory. Each load below changes the file, so the second and third models
// are laid out differently from the first.
TEST_F(ReloadKeys, FamiliesAndGedcomRowsSurviveLoadsInARow)
{
    ScratchDir dir;
    const QString file = dir.write(s("family.ged"),
        "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Smith/\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Mary /Jones/\n"
        "1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 TRLR\n");
    addInputs({file});
    state.SetGedcomNeedToAutoOrg(0, u"1");

    OrganizeGedcomRows rows(state);
    DriverHost host;
    ProcessingDriver driver(rows, table, pending, host);
    ModelPersonNames personNames(driver.model(), table);
    state.setPersonNames(&personNames);
    OrganizeReportSteps steps(state, driver.model(), nullptr);
    driver.setReportSteps(&steps);

    const auto snapshot = [&] {
        QStringList out = familyKeys() + column(state.families(), FamilyColumn::FamilyOf);
        for (const GridRow &row : state.gedcoms())
            out += row.cells;
        return out;
    };

    driver.SetPendingLevel(4);
    driver.RunProcessing();
    const QStringList first = snapshot();
    ASSERT_TRUE(familyKeys().contains(s("1@I1@"))) << familyKeys().join(u',').toStdString();
    ASSERT_TRUE(familyKeys().contains(s("1@I2@")));

    for (int load = 2; load <= 3; ++load) {
        QString filler;
        for (int i = 0; i < 200 * load; ++i)
            filler += QStringLiteral("0 @Q%1@ INDI\n1 NAME Other%1 /Q/\n").arg(i);
        dir.write(s("family.ged"), (s("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Smith/\n1 FAMS @F1@\n"
                                      "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n"
                                      "1 WIFE @I2@\n") + filler + s("0 TRLR\n"))
                                       .toUtf8());
        driver.SetPendingLevel(4);
        driver.RunProcessing();
        EXPECT_EQ(snapshot(), first) << "after load " << load;
    }
    state.setPersonNames(nullptr);
}

} // namespace
