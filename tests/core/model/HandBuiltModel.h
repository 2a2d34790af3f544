#pragma once

#include "model/LinkLists.h"
#include "model/Model.h"

#include <QString>

namespace telvor::test {

// Joins person and family the way the builders do: appended to the end of both lists.
inline TIndiFam *linkAtEnd(Model &model, TIndiFamLink kind, Indi *person, Fam *family)
{
    TIndiFam *created = model.CreateLink(kind, person, family);
    if (IsChildLink(kind)) {
        ParentList::append(person->FamC, created);
        ChildList::append(family->Chil, created);
    } else {
        OwnFamilyList::append(person->FamS, created);
        SpouseList::append(family->Spou, created);
    }
    return created;
}

// A model built by hand for tests: persons with names and sex, families, and links appended to
// the end of both lists the way the record builders add them.
class HandBuiltModel {
public:
    HandBuiltModel() { model.InitModel(); }

    // names: the person's NAME values separated by "|"; an empty text gives no name at all.
    Indi *person(const char *key, const char *names, QChar sex = u' ')
    {
        Indi *created = model.FindOrCreatePerson(QString::fromUtf8(key));
        created->HasData = true;
        created->GedcomNames = model.StoreText(QString::fromUtf8(names).replace(u'|', QChar(0x1E)));
        created->Sex = sex;
        return created;
    }

    Fam *family(const char *key, bool useMarriedName = false)
    {
        Fam *created = model.FindOrCreateFamily(QString::fromUtf8(key));
        created->HasData = true;
        created->Married = useMarriedName;
        created->UseMarriedName = useMarriedName;
        return created;
    }

    TIndiFam *link(TIndiFamLink kind, Indi *person, Fam *family) { return linkAtEnd(model, kind, person, family); }

    // A family confirmed on both sides: husband, then wife (either may be null), then children.
    Fam *couple(const char *key, Indi *husband, Indi *wife, bool useMarriedName = false,
                std::initializer_list<Indi *> children = {})
    {
        Fam *created = family(key, useMarriedName);
        if (husband)
            link(TIndiFamLink::FAMS_HUSB, husband, created);
        if (wife)
            link(TIndiFamLink::FAMS_WIFE, wife, created);
        for (Indi *child : children)
            link(TIndiFamLink::FAMC_CHIL, child, created);
        return created;
    }

    Model model;
};

} // namespace telvor::test
