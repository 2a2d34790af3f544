/*
 * Reads a small language file from a scratch folder, hands its rows to a custom text table and
 * checks which texts are then in force. The lookups come after rebuild(), which follows
 * setLanguageRows(). A second read, of a path that does not exist, checks the failure result.
 */
#include "organize/LanguageFile.h"

#include "texts/CustomTextTable.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

// A language file replaces texts row by row until the first missing name; its print flags are not read.
TEST(LanguageFile, ReplacesTextsUpToTheFirstMissingName)
{
    test::ScratchDir dir;
    // The bytes begin with a UTF-8 byte order mark, and [Tag] must still be recognised behind it,
    // or "Geburt" would not arrive.
    const QString path = dir.write(s("deutsch.tlv"), QByteArray("\xEF\xBB\xBF[Tag]\r\n"
                                                                 "Name1=BIRT\r\nText1=Geburt\r\n"
                                                                 "Name2=DEAT\r\nText2=Tod\r\nPrint2=false\r\n"
                                                                 "Name4=MARR\r\nText4=Heirat\r\n"
                                                                 "[ReportOptions]\r\n"
                                                                 "Name1=$C2\r\nText1=Kinder\r\n"
                                                                 "Name2=~XGEN\r\n"
                                                                 "Name3=~MBLANK\r\nText3=Fehler: Leerzeile.\r\n"));
    StoreResult result;
    const auto language = LanguageFile::read(path, &result);
    ASSERT_TRUE(language) << result.error.toStdString();

    CustomTextTable table;
    table.setLanguageRows(language);
    table.rebuild();
    EXPECT_EQ(table.GetCustomText(s("BIRT")), s("Geburt"));
    EXPECT_EQ(table.GetCustomText(s("DEAT")), s("Tod"));
    // The file says Print2=false, yet DEAT stays printed.
    EXPECT_TRUE(table.IsCustomTextPrinted(s("DEAT")));
    EXPECT_EQ(table.GetCustomText(s("MARR")), s("Marriage")); // after the gap at name 3
    // Each section counts its names from 1 again, so the gap in [Tag] does not stop
    // [ReportOptions].
    EXPECT_EQ(table.GetCustomText(s("$C2")), s("Kinder"));
    EXPECT_EQ(table.GetCustomText(s("~XGEN")), s("G"));        // a name without a text is skipped
    EXPECT_EQ(table.GetCustomText(s("~MBLANK")), s("Fehler: Leerzeile."));
    // The default remains the built-in English text while the German one is in force.
    EXPECT_EQ(table.GetDefaultCustomText(s("BIRT")), s("Birth"));

    EXPECT_FALSE(LanguageFile::read(dir.path() + s("/missing.tlv"), &result));
    EXPECT_FALSE(result.ok());
}

} // namespace
