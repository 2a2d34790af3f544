#pragma once

#include "model/ModelBuilder.h"

#include <QString>

#include <functional>

namespace telvor {

// Gives a person that has no NAME line the name to store as its only one (empty: none). The names
// module provides it; reading only decides when it is asked.
using NamelessNamer = std::function<QString(const Indi &person)>;

// The checks after an input is read, over the persons and then the families of that input in key
// order: records referred to but missing, names for nameless persons, the order of a person's own
// families, a husband for a family without spouses, the sex of husbands and wives, links that only
// one side names, too many spouses, and the order of children. Every message names its subject in
// place of an input line. Families and children out of date order are moved.
class PostReadChecks {
public:
    PostReadChecks(ModelBuilder &builder, ReaderLog *log, const NamelessNamer &namer)
        : m_builder(builder), m_log(log), m_namer(namer)
    {
    }

    // Asked every few hundred records; false ends the checks where they are.
    void setKeepGoing(std::function<bool()> keepGoing) { m_keepGoing = std::move(keepGoing); }
    // False when keepGoing ended the checks before the last record.
    bool run(const QString &inputPrefix);

    void checkPerson(Indi *person);
    void checkFamily(Fam *family, const QString &inputPrefix);

private:
    void log(const QString &key, const QString &subject);
    void giveName(Indi *person);
    void orderOwnFamilies(Indi *person);
    void orderChildren(Fam *family);
    void generateHusband(Fam *family, const QString &inputPrefix);
    void checkSpouseSex(Fam *family);
    void checkLinkBack(Fam *family);

    ModelBuilder &m_builder;
    ReaderLog *m_log;
    const NamelessNamer &m_namer;
    std::function<bool()> m_keepGoing;
};

} // namespace telvor
