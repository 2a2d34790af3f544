/*
 * Checks which message keys tagVersionMessages returns for a tag's version code under a given
 * version. A single table holds the inputs and the expected keys, and one loop feeds each row
 * through the function, so a new combination is covered by adding a row.
 */
#include "reading/TagVersionCheck.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {

struct Case {
    const char *code;
    const char *version;
    bool gedcom1;
    bool ftw;
    // An empty list means that the tag passes without a message.
    QStringList expected;
};

QStringList keys(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *k : list)
        out << QString::fromUtf8(k);
    return out;
}

} // namespace

TEST(TagVersionCheck, MessagesPerCodeAndVersion)
{
    // The version in an A code is the first that passes, while the one in an R code already gives
    // the removal message: A54R55 yields ~MADD54 at 5.3, nothing at 5.4 and ~MREM55 at 5.5. R21
    // differs, since 2.1 itself still passes and 2.11 does not. With an empty version R53 and G1
    // give nothing, but XXX is still reported.
    const Case cases[] = {
        {"", "5.5", false, false, {}},
        {"", "5.5", false, true, {}},
        {"XXX", "", false, false, keys({"~MINVTAG"})},
        {"XXX", "5.5.1", false, false, keys({"~MINVTAG"})},
        {"A54", "", false, true, keys({"~MINVTAG"})},
        {"R53", "", false, false, {}},
        {"R53", "5.2", false, false, {}},
        {"R53", "5.3", false, false, keys({"~MREM53"})},
        {"R54", "5.3.9", false, false, {}},
        {"R54", "5.4", false, false, keys({"~MREM54"})},
        {"R54", "5.5.1", false, false, keys({"~MREM54"})},
        {"A54", "5.3", false, false, keys({"~MADD54"})},
        {"A54", "5.4", false, false, {}},
        {"A54R55", "5.3", false, false, keys({"~MADD54"})},
        {"A54R55", "5.4", false, false, {}},
        {"A54R55", "5.5", false, false, keys({"~MREM55"})},
        {"A54R551", "5.3", false, false, keys({"~MADD54"})},
        {"A54R551", "5.5", false, false, {}},
        {"A54R551", "5.5.1", false, false, keys({"~MREM551"})},
        {"A54R551", "5.6", false, false, keys({"~MREM551"})},
        {"A55", "5.4", false, false, keys({"~MADD55"})},
        {"A55", "5.5", false, false, {}},
        {"A551", "5.5", false, false, keys({"~MADD551"})},
        {"A551", "5.5.1", false, false, {}},
        {"A551", "5.6", false, false, {}},
        {"R21", "2.1", false, false, {}},
        {"R21", "2.0", false, false, {}},
        {"R21", "2.11", false, false, keys({"~MREM21"})},
        {"R21", "5.5", false, false, keys({"~MREM21"})},
        {"G1", "5.5", false, false, keys({"~MINVTAG"})},
        {"G1", "1.0", true, false, {}},
        {"G1", "", false, false, {}},
        {"Header Top of Report", "5.5", false, false, keys({"~MINVTAG"})},
        {"Header Top of Report", "", false, false, {}},
    };
    for (const Case &c : cases) {
        // Names the row in a failure, as all rows share one expectation.
        SCOPED_TRACE(std::string(c.code) + " / " + c.version);
        EXPECT_EQ(tagVersionMessages(QString::fromUtf8(c.code), QString::fromUtf8(c.version), c.gedcom1, c.ftw),
                  c.expected);
    }
}
