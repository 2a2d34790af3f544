#include "OrganizeFixture.h"

#include "organize/SettingsStore.h"

#include "TestSupport.h"

#include <QSettings>

using namespace telvor;
using namespace telvor::test;

namespace {

class OrganizeFile : public OrganizeFixture {
protected:
    // The built-in rows name the GEDCOM 1 tag "DE" twice ("End date", then "Marriage ended"): its
    // text in force is the first and its default the second, so every saved file carries it. The
    // cases here put it back to its default, in the list and the table, to show only what they change.
    OrganizeFile()
    {
        state.UseDefaultTagText(row(state.tags(), TagColumn::Tag, "DE"));
        state.SaveChangedTagAndCustomTextInfo();
        settle();
    }

    QStringList savedLines()
    {
        TElIniFile store;
        store.setHeader(OrganizeFileHeader());
        state.LoadSetOrganizeInfo(store, s("Set"), QString());
        const QByteArray bytes = store.toBytes();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = QString::fromUtf8(bytes.mid(3)).split(s("\r\n"));
        lines.removeLast();
        return lines;
    }

    int row(const GridList &list, int column, const char *key) const { return list.LookForItem(column, s(key)); }

    // A state with something other than the default in every section and value it saves.
    void changeEverything()
    {
        addInputs({s("/d/Σμύρνη.ged"), s("/家/b.ged"), s("/d/c.ged")});
        state.SetGedcomPageNum(2, s("7"));
        state.SetGedcomID(1, s("Βήτα"));
        state.SetGedcomCONC(0, s("1"));
        state.SetGedcomChecked(2, false);
        addFamily(s("1@I1@"), s("Παπαδόπουλος"));
        addFamily(s("2@I9@"), s("王"));
        state.SetFamilyChecked(1, false);
        state.SetFamilyID(0, s("Mine"));
        state.SetFamilyChecked(state.relatedThroughMarriageRow(), false);
        state.SetFamilyID(state.everyoneElseRow(), s("Rest"));
        state.SetWithinFamilies(NumberingSettings::Ordering::SurnameOrder);
        state.SetIncludeFamilies(NumberingSettings::Format::FamNumFamIdDesNum);
        state.SetIdFormat(NumberingSettings::IdCase::MixedCase);
        state.SetFamilyIdLength(5);
        state.SetTagText(row(state.tags(), TagColumn::Tag, "BIRT"), s("Γέννηση \"born\""));
        state.SetTagChecked(row(state.tags(), TagColumn::Tag, "DEAT"), false);
        state.SetCustomTextText(row(state.customTexts(), CustomTextColumn::Tag, "$C2"), s("παιδιά"));
        state.SetCustomTextChecked(row(state.customTexts(), CustomTextColumn::Tag, "~XGEN"), true);
        state.setBackForwardHistory({s("Back one"), s("Πίσω")}, {s("Forward")});
        state.setInstantOrgHistory({s("Smith"), s("-"), s("王"), s("-")});
    }
};

} // namespace

// Two GEDCOMs of which the second is unchecked, one family row, a changed family id length and
// one changed tag text.
TEST_F(OrganizeFile, ExampleFileLineByLine)
{
    addInputs({s("/d/smith.ged"), s("/d/jones.ged")});
    state.SetGedcomChecked(1, false);
    addFamily(s("1@I1@"), s("Smith"));
    state.SetFamilyIdLength(4);
    state.SetTagText(row(state.tags(), TagColumn::Tag, "BIRT"), s("Born"));

    const QStringList expected = {
        s("; This is a Telvor Organize file (.tlv), for saving Telvor Organize information."),
        s("; Thanks for using Telvor."),
        s(";"),
        s("; Telvor does not do extensive checks on the format of this file."),
        s("; If you make any manual changes, please be careful, or you may introduce errors."),
        s(""),
        s("[GEDCOM Files]"),
        s("File1=smith.ged"), s("Path1=/d/"), s("ID1=SMI"),
        s("File2=jones.ged"), s("Path2=/d/"), s("ID2=JON"), s("Checked2=false"),
        s(""),
        s("[Families]"),
        s("Family1=Given Smith"), s("GEDCOM1=SMI"), s("Num1=1"), s("ID1=Smit"), s("DefaultID1=Smit"),
        s("IndiID1=1@I1@"),
        s("RMChecked=true"), s("EEChecked=true"),
        s(""),
        s("[Numbering]"),
        s("FamilyIDLength=4"),
        s(""),
        s("[Tag]"),
        s("Name1=BIRT"), s("Text1=Born"),
    };
    EXPECT_EQ(savedLines(), expected);
}

TEST_F(OrganizeFile, AFreshStateSavesOnlyTheFixedFamilyRows)
{
    const QStringList lines = savedLines();
    EXPECT_EQ(lines.mid(5), QStringList({s(""), s("[Families]"), s("RMChecked=true"), s("EEID=E"), s("EEChecked=true")}));
}

// Every section and value through a file and back, with texts no ANSI code page holds.
TEST_F(OrganizeFile, EverySectionRoundTripsThroughAFile)
{
    changeEverything();
    const OrganizeLists saved = state.lists();
    ScratchDir dir;
    TElIniFile store;
    store.setHeader(OrganizeFileHeader());
    store.setTextFile(dir.path() + s("/all.tlv"));
    state.LoadSetOrganizeInfo(store, s("Set"), QString());
    ASSERT_TRUE(store.save().ok());
    EXPECT_TRUE(QString::fromUtf8(readAll(store.path())).contains(s("Family1=Given Παπαδόπουλος")));

    PendingLevel freshPending;
    OrganizeState loaded(table, freshPending);
    TElIniFile in;
    in.setTextFile(store.path());
    ASSERT_TRUE(in.load().ok());
    loaded.LoadSetOrganizeInfo(in, s("Load"), QString());
    EXPECT_EQ(loaded.gedcoms(), saved.gedcoms);
    EXPECT_EQ(loaded.families(), saved.families);
    EXPECT_EQ(loaded.numbering(), saved.numbering);
    EXPECT_EQ(loaded.tags(), saved.tags);
    EXPECT_EQ(loaded.customTexts(), saved.customTexts);
    EXPECT_EQ(loaded.lists(), saved); // the histories too
    EXPECT_EQ(freshPending.level(), 2); // the numbering settings were loaded

    // Loaded and saved again without changes: the same bytes.
    TElIniFile again;
    again.setHeader(OrganizeFileHeader());
    loaded.LoadSetOrganizeInfo(again, s("Set"), QString());
    EXPECT_EQ(again.toBytes(), readAll(store.path()));
}

// The values of every section through the registry: what Set would write there, written with the
// types the registry keeps and read back by a store of their own.
TEST_F(OrganizeFile, EveryValueRoundTripsThroughTheRegistry)
{
    changeEverything();
    TElIniFile text;
    state.LoadSetOrganizeInfo(text, s("Set"), QString());
    ScratchDir dir;
    const QString file = dir.path() + s("/user.ini");
    const QString key = s("\\Software\\Telvor\\OrganizeInfoLastProcessed");
    {
        TElIniFile registry;
        registry.setRegistry(std::make_shared<QSettings>(file, QSettings::IniFormat), key);
        for (const QString &section : text.sectionNames()) {
            for (const QString &name : text.valueNames(section)) {
                const QString value = text.ReadString(section, name);
                bool isNumber = false;
                const int number = value.toInt(&isNumber);
                if (value == u"true" || value == u"false")
                    registry.WriteBool(section, name, value == u"true");
                else if (isNumber && QString::number(number) == value)
                    registry.WriteInteger(section, name, number);
                else
                    registry.WriteString(section, name, value);
            }
        }
    }
    TElIniFile registry;
    registry.setRegistry(std::make_shared<QSettings>(file, QSettings::IniFormat), key);
    QStringList sections = text.sectionNames();
    QStringList registrySections = registry.sectionNames();
    sections.sort();
    registrySections.sort();
    EXPECT_EQ(registrySections, sections);
    int values = 0;
    for (const QString &section : text.sectionNames()) {
        for (const QString &name : text.valueNames(section)) {
            ++values;
            const QString value = text.ReadString(section, name);
            if (value == u"true" || value == u"false")
                EXPECT_EQ(registry.ReadBool(section, name, value != u"true"), value == u"true") << name.toStdString();
            else
                EXPECT_EQ(registry.ReadString(section, name), value) << name.toStdString();
        }
    }
    EXPECT_GT(values, 40);

    // In registry mode the organize state neither reads nor writes values: a load is the reset,
    // a save only deletes the state's sections (what program exit does).
    registry.WriteString(s("Unrelated"), s("v"), s("kept"));
    state.LoadSetOrganizeInfo(registry, s("Load"), QString());
    EXPECT_EQ(state.gedcoms().count(), 0);
    EXPECT_EQ(state.families().count(), 2);
    EXPECT_TRUE(state.backHistory().isEmpty());
    EXPECT_EQ(state.tags().cell(row(state.tags(), TagColumn::Tag, "BIRT"), TagColumn::Text), s("Birth"));
    EXPECT_EQ(state.numbering().familyIdLength, 5); // numbering is not the registry's
    state.LoadSetOrganizeInfo(registry, s("Set"), QString());
    EXPECT_EQ(registry.sectionNames(), QStringList({s("Numbering"), s("Unrelated")}));
}

TEST_F(OrganizeFile, LoadingFollowsTheFilesRulesForGapsCountsAndUnknownKeys)
{
    TElIniFile store;
    ASSERT_TRUE(store.loadBytes("[GEDCOM Files]\r\nFile1=a.ged\r\nChecked1=false\r\nFile2=b.ged\r\nFile4=gap.ged\r\n"
                                "[InstantOrgHist]\r\nCount=3\r\nCaption1=one\r\nCaption3=three\r\n"
                                "[Tag]\r\nName1=_MINE\r\nText1=Mine\r\nName2=DEAT\r\nPrint2=false\r\n"
                                "[ReportOptions]\r\nName1=~NOSUCH\r\nText1=x\r\nName2=$C2\r\nText2=kids\r\n"
                                "[Families]\r\nFamily1=A\r\nIndiID1=1@I1@\r\nID1=A\r\n",
                                s("rules.tlv"))
                    .ok());
    state.LoadSetOrganizeInfo(store, s("Load"), QString());
    EXPECT_EQ(column(state.gedcoms(), GedcomColumn::File), QStringList({s("a.ged"), s("b.ged")}));
    EXPECT_EQ(gedcomNums(), QStringList({s(""), s("1")}));
    EXPECT_EQ(column(state.gedcoms(), GedcomColumn::PageNum), QStringList({s("1"), s("2")}));
    EXPECT_EQ(state.instantOrgHistory(), QStringList({s("one"), s("")})); // an odd count drops the last
    const int mine = row(state.tags(), TagColumn::Tag, "_MINE");
    ASSERT_GE(mine, 0);
    EXPECT_TRUE(state.tags()[mine].hidden);
    EXPECT_EQ(state.tags().cell(mine, TagColumn::Text), s("Mine"));
    const int deat = row(state.tags(), TagColumn::Tag, "DEAT");
    EXPECT_FALSE(state.tags()[deat].checked);
    EXPECT_EQ(state.tags().cell(deat, TagColumn::Text), s("Death"));
    EXPECT_EQ(row(state.customTexts(), CustomTextColumn::Tag, "~NOSUCH"), -1);
    EXPECT_EQ(state.customTexts().cell(row(state.customTexts(), CustomTextColumn::Tag, "$C2"), CustomTextColumn::DisplayAs),
              s("kids"));
    EXPECT_EQ(familyKeys(), QStringList({s("1@I1@"), s("RM"), s("EE")}));
    EXPECT_EQ(familyNums(), QStringList({s("1"), s("2"), s("3")}));

    // Pushed into the table, the unknown tag becomes an entry of its own.
    state.SaveChangedTagAndCustomTextInfo();
    EXPECT_EQ(table.GetCustomText(s("_MINE")), s("Mine"));
    EXPECT_FALSE(table.IsCustomTextPrinted(s("DEAT")));
}

TEST_F(OrganizeFile, OneSectionAloneLeavesTheRestUntouched)
{
    changeEverything();
    const OrganizeLists before = state.lists();
    TElIniFile numbering;
    ASSERT_TRUE(numbering.loadBytes("[Numbering]\r\nFamilyIDLength=9\r\n[GEDCOM Files]\r\nFile1=x.ged\r\n", s("n.tlv")).ok());
    state.LoadSetOrganizeInfo(numbering, s("Load"), s("Numbering"));
    EXPECT_EQ(state.numbering().familyIdLength, 9);
    EXPECT_EQ(state.numbering().withinFamilies, NumberingSettings::Ordering::DownFromAncestors);
    EXPECT_EQ(state.gedcoms(), before.gedcoms);
    EXPECT_EQ(state.families(), before.families);
    EXPECT_EQ(state.tags(), before.tags);

    // "Set" of one section replaces only that section, which moves behind the others.
    state.LoadSetOrganizeInfo(numbering, s("Set"), s("Tags"));
    EXPECT_EQ(numbering.sectionNames(), QStringList({s("Numbering"), s("GEDCOM Files"), s("Tag")}));
    EXPECT_EQ(numbering.ReadString(s("Tag"), s("Name1")), s("BIRT"));
    EXPECT_EQ(numbering.ReadString(s("Tag"), s("Name2")), s("DEAT"));
    EXPECT_EQ(numbering.ReadString(s("Tag"), s("Print2")), s("false"));
    EXPECT_FALSE(numbering.ValueExists(s("Tag"), s("Text2"))); // only the print flag changed
    state.LoadSetOrganizeInfo(numbering, s("Set"), s("Reports"));  // names no group: nothing
    state.LoadSetOrganizeInfo(numbering, s("Save"), QString());   // neither Load nor Set: nothing
    EXPECT_EQ(numbering.sectionNames().size(), 3);
}

// The snapshot that Cancel restores is the whole saved state, histories included; a reset empties them.
TEST_F(OrganizeFile, CancelRestoresTheHistoriesAndAResetEmptiesThem)
{
    state.setBackForwardHistory({s("Back")}, {s("Forward")});
    state.setInstantOrgHistory({s("Smith"), s("-")});
    state.Apply({});
    state.setBackForwardHistory({}, {});
    state.setInstantOrgHistory({});
    state.Cancel();
    EXPECT_EQ(state.backHistory(), QStringList{s("Back")});
    EXPECT_EQ(state.forwardHistory(), QStringList{s("Forward")});
    EXPECT_EQ(state.instantOrgHistory(), QStringList({s("Smith"), s("-")}));
    state.InitializeOrganizeFile();
    EXPECT_TRUE(state.backHistory().isEmpty() && state.forwardHistory().isEmpty() && state.instantOrgHistory().isEmpty());
}
