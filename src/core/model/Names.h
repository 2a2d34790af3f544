#pragma once

#include "Records.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Everything shown or sorted about a person's names is derived on demand from the NAME values
// kept in Indi::GedcomNames (joined by U+001E, name n is the n-th of them).
namespace telvor {

class TextSource;

// The three parts of one NAME value, each trimmed of surrounding spaces: the given part before the
// first "/", the surname up to the second "/", the suffix after it. Views into the value.
struct NameParts {
    QStringView Given;
    QStringView Surname;
    QStringView Suffix;
};

// Splits one NAME value. Without any "/" the whole value is the given part; without a second "/"
// the surname runs to the end.
NameParts SplitName(QStringView value);

// Name n (1-based) of the person, split; nothing when the person has fewer names. A name whose
// value is empty still counts as a name. The views refer to person.GedcomNames.
std::optional<NameParts> NameOf(const Indi &person, int n);

// How many names the person has.
int NameCount(const Indi &person);

// One reference the name index receives for a person: the surname it is listed under and the
// person's name number that is shown there.
struct NameIndexName {
    QString Surname;
    int NameNum = 1;
};

// The name derivations. The placeholders and the married-names switch are read from the texts
// once, when this is made: make a new one after the texts in force change.
class PersonNames {
public:
    explicit PersonNames(const TextSource &texts);

    // Whether a married woman is shown and sorted under her husband's surname.
    bool MarriedNamesShown() const { return m_marriedNames; }
    // The texts and settings the names are made with: names made under equal keys read alike.
    QString SettingsKey() const;

    // The given part of name n; the suffix when that is empty; the given-name placeholder when
    // both are empty.
    QString GivenNames(const Indi &person, int n = 1) const;
    // The surname part of name n, possibly empty.
    QString Surname(const Indi &person, int n = 1) const;
    // The surname used for sorting and the name index: the surname (the placeholder when it has
    // none) or, with married names shown, the last husband's surname found through the person's
    // own families that use married names.
    QString IndexSurname(const Indi &person, int n = 1) const;
    // The display name: given names, the maiden and earlier married surnames in brackets when
    // married names are shown, the current surname and the suffix. Empty when there is no name n.
    QString FullName(const Indi &person, int n = 1) const;
    // The same appended to `out`: writers that name people by the thousand keep one buffer for it.
    void AppendFullName(QString &out, const Indi &person, int n = 1) const;
    // First given name and index surname (or index surname and the suffix's last word).
    QString ShortName(const Indi &person, int n = 1) const;
    // Two short names joined by " and ", for a couple.
    QString CoupleShortName(const Indi &first, const Indi &second) const;
    // First given name with the quoted nickname, if any, and the index surname for a man.
    QString CallName(const Indi &person) const;
    // The same without the surname, as relationship phrases name close relatives.
    QString CallNameWithoutSurname(const Indi &person) const;
    // Index surname + U+001E + full name.
    QString PersonSortText(const Indi &person) const;
    // The sort text of the first spouse with a surname, else of the first with an index surname,
    // else U+001E + the first spouse's full name.
    QString FamilySortText(const Fam &family) const;
    // The NAME value for a person who has none: placeholder given name and the surname of the
    // first child with one (for a husband-type spouse) or else of the father's side of the
    // parents' family.
    QString NameForNameless(const Indi &person) const;
    // The name index's references for a person: one per name (its surname, or the placeholder),
    // then, for each own family that uses married names, the index surname of each husband-type
    // spouse other than the person that the person does not already have. A surname repeats only
    // for different names of the person.
    QList<NameIndexName> NameIndexNames(const Indi &person) const;

    // The two halves of a sort text, joined as PersonSortText does.
    static QString JoinSortText(QStringView surname, QStringView name);

private:
    QStringView givenNamesView(const Indi &person, int n) const;
    QStringView indexSurnameView(const Indi &person, int n) const;
    QString callName(const Indi &person, bool withSurname) const;

    QString m_noGiven;
    QString m_noSurname;
    bool m_marriedNames;
};

// The reference id of the person's first line in the report (the section id followed by the
// line's descendant number, "FAM-26"); empty while the report does not place the person.
QString PersonReference(const Indi &person);
// The same appended to `out`; false, appending nothing, where PersonReference is empty.
bool AppendPersonReference(QString &out, const Indi &person);
// Whether PersonReference is not empty, without making it.
bool HasPersonReference(const Indi &person);

} // namespace telvor
