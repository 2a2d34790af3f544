#include "../organize/OrganizeFixture.h"

#include "TestSupport.h"

#include "process/OrganizeGedcomRows.h"

using namespace telvor;
using namespace telvor::test;

namespace {

using OrganizeLoad = OrganizeFixture;

// A load over the organize state: hidden rows go, missing files are unchecked, every row gets its
// input number and each input's CONC decision is stored back.
TEST_F(OrganizeLoad, TheDriverReadsTheGedcomListAndWritesBack)
{
    ScratchDir dir;
    const QString ftm = dir.write(s("ftm.ged"), "0 HEAD\n1 SOUR FTM\n1 CHAR ASCII\n0 @N1@ NOTE a\n1 CONC b\n0 TRLR\n");
    const QString removed = dir.write(s("removed.ged"), "0 HEAD\n0 TRLR\n");
    addInputs({removed, dir.path() + s("/missing.ged"), ftm});
    ASSERT_TRUE(state.RemoveGedcom(0));

    OrganizeGedcomRows rows(state);
    DriverHost host;
    ProcessingDriver driver(rows, table, pending, host);
    driver.SetPendingLevel(4);
    driver.RunProcessing();

    ASSERT_EQ(state.gedcoms().count(), 2);
    EXPECT_FALSE(state.IsGedcomChecked(0));
    EXPECT_EQ(state.GedcomPageNum(0), s("1"));
    EXPECT_EQ(state.GedcomPageNum(1), s("2"));
    EXPECT_EQ(state.GedcomCONC(1), s("1"));
    EXPECT_TRUE(driver.hasData());
    EXPECT_EQ(pending.level(), 0);
}

} // namespace
