#pragma once

#include "model/ModelBuilder.h"

#include <QHash>
#include <QString>

#include <vector>

namespace telvor {

// The links of the two legacy formats that can only be made once a whole input is read.
//
// GEDCOM 1 persons name their father, mother, own family, oldest child and next younger sibling
// (through the father or the mother); families name the spouse's next family. From these the end
// of the input makes the families nobody wrote down, puts the children into them and gives each
// person its own families.
//
// GEDCOM 2.0 persons name their older sibling and families the spouse's other families; the end
// of the input puts each older sibling before the person in their parents' family and links the
// spouses to their other families.
class LegacyLinks {
public:
    explicit LegacyLinks(ModelBuilder &builder) : m_builder(builder) {}

    // Forgets everything remembered for the previous input.
    void reset(const QString &inputPrefix);

    // GEDCOM 1: a pointer line of a person record (tags FA, MO, OF, OC, FY, MY); false for
    // another tag. key is the input number + pointer.
    bool rememberPersonPointer(Indi *person, QStringView tag, const QString &key);
    // GEDCOM 1: a family record was read.
    void addFamilyRecord(Fam *family);
    // GEDCOM 1: the family record names the husband's (HO) or the wife's (WO) next family.
    void rememberNextFamily(Fam *family, bool husbands, const QString &familyKey);
    void finishGedcom1();

    // GEDCOM 2.0.
    void rememberOlderSibling(Indi *person, const QString &siblingKey);
    void rememberOtherFamily(const QString &familyKey, const QString &spouseKey);
    void finishGedcom20();

private:
    struct Gedcom1Person {
        Indi *person = nullptr;
        QString father, mother, ownFamily, oldestChild, youngerByFather, youngerByMother;
    };
    Gedcom1Person &gedcom1Person(Indi *person);
    Fam *parentsFamily(const QString &father, const QString &mother);
    void linkChild(Fam *family, const QString &childKey);

    ModelBuilder &m_builder;
    QString m_inputPrefix;

    // GEDCOM 1, in the order the records came.
    std::vector<Gedcom1Person> m_persons;
    QHash<QString, qsizetype> m_personIndex; // person key → index in m_persons
    std::vector<Fam *> m_families;
    QHash<QString, QString> m_nextHusbandFamily; // family key → the husband's next family
    QHash<QString, QString> m_nextWifeFamily;
    QHash<QString, Fam *> m_familyByParents;     // father key + U+001C + mother key → family

    // GEDCOM 2.0.
    std::vector<std::pair<Indi *, QString>> m_olderSiblings;
    std::vector<std::pair<QString, QString>> m_otherFamilies; // (family key, spouse key)
};

} // namespace telvor
