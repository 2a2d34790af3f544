/*
 * Checks the captions that section ids turn into. The fixture builds two linked couples and the
 * outline once; caption() then makes fresh SectionLabels over them for each id, while
 * PersonCaption is called directly and needs no outline.
 */
#include "../report/SectionFixture.h"

#include "finder/LocationCaption.h"
#include "report/AncestralLoops.h"
#include "report/ReportOutline.h"
#include "report/SectionLabels.h"

using namespace telvor;
using namespace telvor::test;

namespace {

// Hal and Wyn with their son Cy, who married Di.
class CaptionFamily : public SectionFixture {
protected:
    CaptionFamily()
    {
        Indi *h = person("H", "Hal /Smith/"), *w = person("W", "Wyn /Jones/"), *c = person("C", "Cy /Smith/");
        Indi *d = person("D", "Di /Brown/");
        couple("F1", h, w, {c});
        couple("F2", c, d);
        // People and couples must be complete before build(), and the outline comes last because
        // it is built from the model and table.
        build({row("1@H@", 1, "SMI")});
        BuildReportOutline(outline, model(), table, loops, {true, {}});
    }
    QString caption(const QString &id)
    {
        const SectionLabels labels(model(), table, outline);
        return LocationCaption(labels, model(), table, id);
    }

    AncestralLoops loops;
    ReportOutline outline;
};

TEST_F(CaptionFamily, LocationCaptionsNameWhatASectionIs)
{
    EXPECT_EQ(caption(QStringLiteral("N+Smith")), QStringLiteral("Surname: Smith"));
    EXPECT_EQ(caption(QStringLiteral("I1@C@")), QStringLiteral("Cy Smith"));
    // What follows the person key is shown in brackets.
    EXPECT_EQ(caption(QStringLiteral("I1@C@SMI1.2")), QStringLiteral("Cy Smith (SMI1.2)"));
    EXPECT_EQ(caption(QStringLiteral("R1@H@")), QStringLiteral("Family of Hal Smith"));
    EXPECT_EQ(caption(QStringLiteral("H")), QStringLiteral("Top of Report"));
}

TEST_F(CaptionFamily, PersonCaptionsNameThePersonAndTheOtherSpouse)
{
    // Separates the person key from the family key in an id for a couple.
    const QString joiner(QChar(0x1C));
    EXPECT_EQ(PersonCaption(model(), table, QStringLiteral("I1@C@")), QStringLiteral("Cy Smith"));
    EXPECT_EQ(PersonCaption(model(), table, QStringLiteral("T1@C@") + joiner + QStringLiteral("1@F2@")),
              QStringLiteral("Cy Smith and Di Brown"));
    // A key the model does not know gives "?", one for each missing person; an id without a
    // person, such as H below, gives an empty string.
    EXPECT_EQ(PersonCaption(model(), table, QStringLiteral("I1@X@")), QStringLiteral("?"));
    EXPECT_EQ(PersonCaption(model(), table, QStringLiteral("T1@X@") + joiner + QStringLiteral("1@F9@")),
              QStringLiteral("? and ?"));
    EXPECT_EQ(PersonCaption(model(), table, QStringLiteral("H")), QString());
}

} // namespace
