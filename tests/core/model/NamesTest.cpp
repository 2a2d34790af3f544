#include "model/Names.h"

#include "HandBuiltModel.h"
#include "MapTextSource.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace telvor;
using telvor::test::HandBuiltModel;
using telvor::test::MapTextSource;

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

QString sortText(const char *surname, const char *name)
{
    return u8(surname) + QChar(0x1E) + u8(name);
}

// The NAME value given to a nameless person under the built-in placeholder: ???/surname/.
QString placeholderName(const char *surname)
{
    return u8("???") + u'/' + u8(surname) + u'/';
}

// The texts as built in: placeholders "???", married names shown.
MapTextSource builtInTexts()
{
    return MapTextSource{{"~NONAME1", "???"}, {"~NONAME2", "???"}};
}

} // namespace

TEST(Names, SplitNameCutsAtTheFirstTwoSlashesAndTrimsOnlySpaces)
{
    struct Case {
        const char *value, *given, *surname, *suffix;
    };
    const Case cases[] = {
        {"John Henry /Smith/ Jr.", "John Henry", "Smith", "Jr."},
        {"John", "John", "", ""},
        {"/Smith/", "", "Smith", ""},
        {"  John  /  van Dyke / Jr  ", "John", "van Dyke", "Jr"},
        {"John /Smith", "John", "Smith", ""},
        {"A /B/ C /D/", "A", "B", "C /D/"},
        {"John //", "John", "", ""},
        {"\tJohn /Smith/", "\tJohn", "Smith", ""},
        {"", "", "", ""},
    };
    HandBuiltModel hand;
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const QString value = u8(c.value);
        const NameParts parts = SplitName(value);
        EXPECT_EQ(parts.Given.toString(), u8(c.given));
        EXPECT_EQ(parts.Surname.toString(), u8(c.surname));
        EXPECT_EQ(parts.Suffix.toString(), u8(c.suffix));
        // A person's first name is split alike, up to the next name and without its slashes.
        const QByteArray names = QByteArray(c.value) + "|Other /Name/ Sr";
        const QByteArray key = "1@I" + QByteArray::number(++number) + "@";
        const std::optional<NameParts> first = NameOf(*hand.person(key.constData(), names.constData()), 1);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->Given.toString(), u8(c.given));
        EXPECT_EQ(first->Surname.toString(), u8(c.surname));
        EXPECT_EQ(first->Suffix.toString(), u8(c.suffix));
    }
}

TEST(Names, DerivationsOfOneName)
{
    struct Case {
        const char *names;
        char16_t sex;
        const char *given, *surname, *indexSurname, *fullName, *shortName, *callName, *callWithout;
    };
    const Case cases[] = {
        // Placeholders stand in for the missing given names or surname.
        {"/Smith/", u'M', "???", "Smith", "Smith", "Smith", "Smith", "??? Smith", "???"},
        {"John", u'M', "John", "", "???", "John ???", "John ???", "John ???", "John"},
        {"John Henry /Smith/ Jr.", u'F', "John Henry", "Smith", "Smith", "John Henry Smith Jr.", "John Smith",
         "John", "John"},
        // Without given names the suffix serves: its last word ends the short name.
        {"/Smith/ Jr. III", u'M', "Jr. III", "Smith", "Smith", "Smith Jr. III", "Smith III", "Jr. Smith", "Jr."},
        // A quoted nickname joins the first given name; only men get the surname.
        {"John \"Jack\" Henry /Smith/", u'M', "John \"Jack\" Henry", "Smith", "Smith", "John \"Jack\" Henry Smith",
         "John Smith", "John \"Jack\" Smith", "John \"Jack\""},
        {"John \"Jack\" Henry /Smith/", u'F', "John \"Jack\" Henry", "Smith", "Smith", "John \"Jack\" Henry Smith",
         "John Smith", "John \"Jack\"", "John \"Jack\""},
        {"John \"Jack /Smith/", u'F', "John \"Jack", "Smith", "Smith", "John \"Jack Smith", "John Smith",
         "John \"Jack\"", "John \"Jack\""},
        {"\"Jack\" John /Smith/", u'F', "\"Jack\" John", "Smith", "Smith", "\"Jack\" John Smith", "\"Jack\" Smith",
         "\"Jack\"", "\"Jack\""},
        {"John \"\" /Smith/", u' ', "John \"\"", "Smith", "Smith", "John \"\" Smith", "John Smith", "John", "John"},
        // No NAME value at all: no full name, placeholders elsewhere.
        {"", u'M', "???", "", "???", "", "???", "??? ???", "???"},
    };
    HandBuiltModel hand;
    const MapTextSource texts = builtInTexts();
    const PersonNames names(texts);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.names) + " sex " + char(c.sex));
        Indi *person = hand.person("1@I1@", c.names, QChar(c.sex));
        EXPECT_EQ(names.GivenNames(*person), u8(c.given));
        EXPECT_EQ(names.Surname(*person), u8(c.surname));
        EXPECT_EQ(names.IndexSurname(*person), u8(c.indexSurname));
        EXPECT_EQ(names.FullName(*person), u8(c.fullName));
        EXPECT_EQ(names.ShortName(*person), u8(c.shortName));
        EXPECT_EQ(names.CallName(*person), u8(c.callName));
        EXPECT_EQ(names.CallNameWithoutSurname(*person), u8(c.callWithout));
        EXPECT_EQ(names.PersonSortText(*person), sortText(c.indexSurname, c.fullName));
        // Appended after text already held, the name keeps that text and adds no blank of its own.
        QString buffer = u8("see ");
        names.AppendFullName(buffer, *person);
        EXPECT_EQ(buffer, u8("see ") + u8(c.fullName));
    }
}

TEST(Names, PlaceholdersComeFromTheTextsInForce)
{
    HandBuiltModel hand;
    const MapTextSource texts{{"~NONAME1", "N.N."}, {"~NONAME2", "Unknown"}};
    const PersonNames names(texts);
    Indi *person = hand.person("1@I1@", "|John", u'M');
    EXPECT_EQ(names.GivenNames(*person), u8("N.N."));
    EXPECT_EQ(names.FullName(*person), u8("Unknown"));
    EXPECT_EQ(names.FullName(*person, 2), u8("John Unknown"));
    EXPECT_EQ(names.CallName(*person), u8("N.N. Unknown"));
    EXPECT_EQ(names.NameForNameless(*person), u8("N.N./Unknown/"));
}

TEST(Names, LaterNamesAreReachedByNumber)
{
    HandBuiltModel hand;
    const MapTextSource texts = builtInTexts();
    const PersonNames names(texts);
    // An empty NAME value between two others still counts as a name.
    Indi *person = hand.person("1@I1@", "John /Smith/||Johnny /Smyth/ Sr.");
    EXPECT_EQ(NameCount(*person), 3);
    EXPECT_EQ(names.FullName(*person, 1), u8("John Smith"));
    EXPECT_EQ(names.FullName(*person, 2), u8("???"));
    EXPECT_EQ(names.FullName(*person, 3), u8("Johnny Smyth Sr."));
    EXPECT_EQ(names.Surname(*person, 3), u8("Smyth"));
    EXPECT_EQ(names.ShortName(*person, 3), u8("Johnny Smyth"));
    EXPECT_EQ(names.FullName(*person, 4), QString());
    EXPECT_EQ(names.FullName(*person, 0), QString());
    EXPECT_EQ(names.GivenNames(*person, 4), u8("???"));
    EXPECT_FALSE(NameOf(*person, 4).has_value());
    EXPECT_EQ(NameCount(*hand.person("1@I2@", "")), 0);
}

// Mary /Smith/ married John /Jones/, then Bill /Brown/, both families using married names; a third
// family without married names must not count.
class MarriedNames : public ::testing::Test {
protected:
    HandBuiltModel hand;
    Indi *mary = hand.person("1@I1@", "Mary /Smith/", u'F');
    Indi *john = hand.person("1@I2@", "John /Jones/", u'M');
    Indi *bill = hand.person("1@I3@", "Bill /Brown/", u'M');
    Indi *carl = hand.person("1@I4@", "Carl /Clark/", u'M');
    Fam *first = hand.couple("1@F1@", john, mary, true);
    Fam *second = hand.couple("1@F2@", bill, mary, true);
    Fam *third = hand.couple("1@F3@", carl, mary, false);
};

TEST_F(MarriedNames, WifeTakesEachHusbandsSurnameInTurn)
{
    const MapTextSource texts = builtInTexts();
    const PersonNames names(texts);
    ASSERT_TRUE(names.MarriedNamesShown());
    EXPECT_EQ(names.FullName(*mary), u8("Mary (Smith) Jones Brown"));
    EXPECT_EQ(names.IndexSurname(*mary), u8("Brown"));
    EXPECT_EQ(names.Surname(*mary), u8("Smith"));
    EXPECT_EQ(names.ShortName(*mary), u8("Mary Brown"));
    EXPECT_EQ(names.PersonSortText(*mary), sortText("Brown", "Mary (Smith) Jones Brown"));
    // Husbands keep their own names.
    EXPECT_EQ(names.FullName(*john), u8("John Jones"));
    EXPECT_EQ(names.IndexSurname(*john), u8("Jones"));
    EXPECT_EQ(names.CallName(*bill), u8("Bill Brown"));
    EXPECT_EQ(names.CoupleShortName(*john, *mary), u8("John Jones and Mary Brown"));
    // The family sorts under the first spouse that has a surname of its own.
    EXPECT_EQ(names.FamilySortText(*first), sortText("Jones", "John Jones"));
}

TEST_F(MarriedNames, SwitchedOffTheWifeKeepsHerName)
{
    MapTextSource texts = builtInTexts();
    texts.setPrinted(u8("~XMNAME"), false);
    const PersonNames names(texts);
    EXPECT_EQ(names.FullName(*mary), u8("Mary Smith"));
    EXPECT_EQ(names.IndexSurname(*mary), u8("Smith"));
    EXPECT_EQ(names.PersonSortText(*mary), sortText("Smith", "Mary Smith"));
}

TEST_F(MarriedNames, NameIndexListsEachSurnameOncePerPerson)
{
    // A further name under her maiden surname, and a husband of the same surname as a name of hers.
    mary->GedcomNames = hand.model.StoreText(mary->GedcomNames.toString() + QChar(0x1E) + u8("Maria /Smith/"));
    Indi *ned = hand.person("1@I5@", "Ned /Smith/", u'M');
    hand.couple("1@F4@", ned, mary, true);
    const MapTextSource texts = builtInTexts();
    const PersonNames names(texts);

    const QList<NameIndexName> entries = names.NameIndexNames(*mary);
    QStringList listed;
    for (const NameIndexName &entry : entries)
        listed << entry.Surname + u':' + QString::number(entry.NameNum);
    // Each of her names once (same surname or not), then the married surnames she lacks; Clark's
    // family does not use married names.
    EXPECT_EQ(listed, QStringList({u8("Smith:1"), u8("Smith:2"), u8("Jones:1"), u8("Brown:1")}));

    // A husband gets nothing from his wife's side.
    ASSERT_EQ(names.NameIndexNames(*john).size(), 1);
    EXPECT_EQ(names.NameIndexNames(*john).first().Surname, u8("Jones"));
    // A person without names still gets the married surnames.
    Indi *anna = hand.person("1@I6@", "", u'F');
    hand.couple("1@F5@", john, anna, true);
    ASSERT_EQ(names.NameIndexNames(*anna).size(), 1);
    EXPECT_EQ(names.NameIndexNames(*anna).first().Surname, u8("Jones"));
}

TEST(Names, OnlyHusbandsNamedByTheFamilyRecordGiveTheFullName)
{
    // A husband linked only from his own record counts for the index surname but not for the
    // full name.
    HandBuiltModel hand;
    Indi *mary = hand.person("1@I1@", "Mary /Smith/", u'F');
    Indi *john = hand.person("1@I2@", "John /Jones/", u'M');
    Fam *family = hand.family("1@F1@", true);
    hand.link(TIndiFamLink::FAMS, john, family);
    hand.link(TIndiFamLink::FAMS_WIFE, mary, family);
    const MapTextSource texts = builtInTexts();
    const PersonNames names(texts);
    EXPECT_EQ(names.FullName(*mary), u8("Mary Smith"));
    EXPECT_EQ(names.IndexSurname(*mary), u8("Jones"));

    // A nameless husband named by the family record turns up as the placeholder surname.
    Indi *nameless = hand.person("1@I3@", "");
    Indi *ruth = hand.person("1@I4@", "Ruth /Brown/", u'F');
    hand.couple("1@F2@", nameless, ruth, true);
    EXPECT_EQ(names.FullName(*ruth), u8("Ruth (Brown) ???"));
    EXPECT_EQ(names.IndexSurname(*ruth), u8("Brown"));
}

TEST(Names, FamilySortText)
{
    HandBuiltModel hand;
    const MapTextSource texts = builtInTexts();
    const PersonNames names(texts);
    Indi *john = hand.person("1@I1@", "John", u'M');
    Indi *mary = hand.person("1@I2@", "Mary /Smith/", u'F');
    Indi *ann = hand.person("1@I3@", "Ann", u'F');

    EXPECT_EQ(names.FamilySortText(*hand.couple("1@F1@", john, mary)), sortText("Smith", "Mary Smith"));
    // Nobody has a surname: the first spouse's placeholder surname.
    EXPECT_EQ(names.FamilySortText(*hand.couple("1@F2@", john, ann)), sortText("???", "John ???"));
    EXPECT_EQ(names.FamilySortText(*hand.family("1@F3@")), sortText("", ""));
    MapTextSource noPlaceholder = builtInTexts();
    noPlaceholder.setText(u8("~NONAME2"), QString());
    EXPECT_EQ(PersonNames(noPlaceholder).FamilySortText(*hand.couple("1@F4@", john, ann)), sortText("", "John"));
}

TEST(Names, NamelessPersonTakesASurnameFromTheFamily)
{
    const MapTextSource texts = builtInTexts();
    const PersonNames names(texts);

    // A nameless father: the first child that has a surname, in child order.
    HandBuiltModel hand;
    Indi *father = hand.person("1@I1@", "");
    Indi *tom = hand.person("1@I2@", "Tom", u'M');
    Indi *ann = hand.person("1@I3@", "Ann /Baker/", u'F');
    Indi *bob = hand.person("1@I4@", "Bob /Cole/", u'M');
    hand.couple("1@F1@", father, nullptr, false, {tom, ann, bob});
    EXPECT_EQ(names.NameForNameless(*father), placeholderName("Baker"));

    // A nameless child whose parents' family lists the wife first: the husband's surname.
    Indi *child = hand.person("1@I5@", "");
    Indi *mother = hand.person("1@I6@", "Eve /Adams/", u'F');
    Indi *husband = hand.person("1@I7@", "Paul /Miller/", u'M');
    Fam *parents = hand.family("1@F2@");
    hand.link(TIndiFamLink::FAMS_WIFE, mother, parents);
    hand.link(TIndiFamLink::FAMS_HUSB, husband, parents);
    hand.link(TIndiFamLink::FAMC_CHIL, child, parents);
    EXPECT_EQ(names.NameForNameless(*child), placeholderName("Miller"));

    // A father whose children have no surname falls back to his own parents' family.
    Indi *son = hand.person("1@I8@", "");
    Indi *grandchild = hand.person("1@I9@", "Lena");
    hand.link(TIndiFamLink::FAMC_CHIL, son, parents);
    hand.couple("1@F3@", son, nullptr, false, {grandchild});
    EXPECT_EQ(names.NameForNameless(*son), placeholderName("Miller"));

    // A wife is not named from her children; without parents she gets both placeholders.
    Indi *wife = hand.person("1@I10@", "");
    hand.couple("1@F4@", nullptr, wife, false, {ann});
    EXPECT_EQ(names.NameForNameless(*wife), placeholderName("???"));
    EXPECT_EQ(names.NameForNameless(*hand.person("1@I11@", "")), placeholderName("???"));
}

TEST(Names, PersonReferenceIsTheFirstReportLine)
{
    HandBuiltModel hand;
    Indi *person = hand.person("1@I1@", "John /Smith/");
    EXPECT_EQ(PersonReference(*person), QString());

    Model &model = hand.model;
    model.InitReportState();
    ReportSectionRec *section = model.AppendReportSection();
    section->SectionID = u8("FAM-");
    ReportIndiRec *line = model.CreateReportLine();
    line->Loc = person;
    line->ReportSection = section;
    line->DesNum = 26;
    model.AppendReportLineOf(person, line);

    ReportSectionRec *later = model.AppendReportSection();
    later->SectionID = u8("OTH-");
    ReportIndiRec *reference = model.CreateReportLine();
    reference->Loc = person;
    reference->ReportSection = later;
    reference->DesNum = 3;
    model.AppendReportLineOf(person, reference);

    EXPECT_EQ(PersonReference(*person), u8("FAM-26"));
    QString buffer = u8(" ");
    EXPECT_TRUE(AppendPersonReference(buffer, *person));
    EXPECT_EQ(buffer, u8(" FAM-26"));
    model.ClearReportState();
    EXPECT_EQ(PersonReference(*person), QString());
    EXPECT_FALSE(AppendPersonReference(buffer, *person));
    EXPECT_EQ(buffer, u8(" FAM-26"));
}
