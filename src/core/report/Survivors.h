#pragma once

#include "model/Names.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace telvor {

class AgeRemarks;
class FactWriter;
class RelativeItems;
class RelativeRegistry;
class TextSource;
struct Indi;

// The spouse of the person's marriage in force at the date: the last family not ended by a divorce or
// the spouse's death before the date, up to the first marriage after it; null when there is none.
const Indi *SpouseAt(const Indi &person, QStringView date);

// One of the two groups of relatives at a person's death, each relative with its relationship code.
struct SurvivorGroup {
    std::vector<std::pair<const Indi *, QString>> spouses;
    std::vector<const Indi *> children;
    std::vector<const Indi *> grandchildren;
    std::vector<std::pair<const Indi *, QString>> parents;
    std::vector<const Indi *> siblings;
    bool isEmpty() const
    {
        return spouses.empty() && children.empty() && grandchildren.empty() && parents.empty() && siblings.empty();
    }
};

struct Survivors {
    SurvivorGroup survived;
    SurvivorGroup predeceased;
};

// Who of the entry's registered relatives outlived the person and who died before: spouses (one
// surviving spouse at most; divorced spouses left out), children and stepchildren with their
// children, parents and stepparents, and siblings of every kind. A relative without a death date
// survived, except a parent, whom only a later death date makes a survivor.
Survivors SurvivorLists(const Indi &person, const RelativeRegistry &registry, const RelativeItems &items);

// Writes the paragraphs about the relatives who outlived a person or died before, and the ages of a
// living person's living relatives today.
//
// Ownership: refers to the entry's texts, fact writer, remarks and registry; they must outlive it.
class SurvivorWriter {
public:
    enum class Kind { Survived, Predeceased };

    SurvivorWriter(const TextSource &texts, FactWriter &facts, AgeRemarks &remarks, RelativeRegistry &registry);

    // "Survived by wife: Eva, 2 children: Tom (Ann Smith), Sue" — nothing when the group is empty.
    void WriteSurvivors(Kind kind, const SurvivorGroup &group, QStringView deathDate);
    // One paragraph a living relative: its relation word and its age and marriage today; a living
    // parent still married to the other living parent is written once, as a couple.
    void WriteLivingRelatives(const Indi &person, QStringView today);

private:
    void writeName(const QString &separator, const Indi &relative, bool withSurname);
    // A relation word with its first letter in capitals; the few words there are are made once.
    const QString &capitalized(const QString &word);
    void writeCounted(QString &separator, const std::vector<const Indi *> &people, const char *one, const char *many,
                      bool withSpouses, QStringView date);

    const TextSource &m_texts;
    FactWriter &m_facts;
    AgeRemarks &m_remarks;
    RelativeRegistry &m_registry;
    PersonNames m_names;
    QHash<QString, QString> m_capitalized;
};

} // namespace telvor
