#pragma once

#include "model/Records.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace telvor {

class Model;
class RelativeRegistry;

// The part of time in which a person's relatives' births, marriages and deaths belong in the entry:
// from the birth (or the year 100) to the death (or the birth year plus the "would have been" age).
// `end` is empty when neither death nor birth is known.
struct LifetimeWindow {
    QString start;
    QString end;
};
LifetimeWindow LifetimeWindowOf(const Indi &person, int wouldHaveBeenAge);

// The same for the many people a writer meets, the date keys of the years made once.
class LifetimeWindows {
public:
    explicit LifetimeWindows(int wouldHaveBeenAge);
    LifetimeWindow of(const Indi &person);

private:
    int m_age;
    QString m_startWithoutBirth;
    QHash<int, QString> m_yearKeys;
};

// Gathers the relatives of the person an entry is written for (parents, siblings, half- and
// step-relatives, spouses, stepchildren, children) into the entry's registry, and adds to the entry's
// sort list the items that show their life events within the person's lifetime and the events of the
// person's own families. An item's lines begin with "$", a letter for its kind and decimal handles of
// the people, families and links it names (`ObjectOf` gives them back while the entry is written),
// optionally followed by a carriage return and the GEDCOM lines of one event.
//
// Ownership: refers to the model and the registry; the handles and the divorce register last until
// `clear`, which the entry calls when it ends.
class RelativeItems {
public:
    RelativeItems(const Model &model, RelativeRegistry &registry) : m_model(model), m_registry(registry) {}

    // Called with the full relationship code ("PM") when the person is met again as its own relative.
    void setSelfRelationReport(std::function<void(const QString &code)> report) { m_selfRelation = std::move(report); }

    void CollectRelativeItems(const Indi &person, const LifetimeWindow &window, std::vector<TSortEventLines> &items);
    // The window the items were collected in, until clear().
    const LifetimeWindow &window() const { return m_window; }

    QString HandleOf(const void *object);
    const void *ObjectOf(QStringView handle) const;

    // Relatives (spouses and stepparents) whose marriage to the person or a parent ended in divorce,
    // with the divorce date.
    bool IsDivorced(const Indi &relative) const { return m_divorces.contains(&relative); }
    QString DivorceDateOf(const Indi &relative) const { return m_divorces.value(&relative); }

    void clear();

private:
    // The handle's digits written at `at`; the end of what was written.
    char16_t *writeHandle(char16_t *at, const void *object);
    // "$", the kind letter and the handle of `object`; then `joiner` and the handle of `second` where a
    // joiner is given. `room` is kept for what the caller appends.
    QString itemCode(QChar kind, const void *object, QChar joiner = QChar(), const void *second = nullptr,
                     qsizetype room = 0);
    // An item code followed by a carriage return and the lines of one event.
    QString eventItem(QChar kind, const void *object, QStringView event);
    bool registerRelative(const Indi &relative, const QString &code);
    void add(const QString &category, const QString &date, const QString &lines);
    void addParents(const Indi &person, const TIndiFam &childLink, bool &birthParentsSeen, QString &sortDate);
    void addStepFamilies(const Indi &person, const Fam &family, QString &sortDate);
    void addOwnFamily(const Indi &person, const TIndiFam &link, QString &sortDate);
    // The births and adoptions of a relative within the window, or the relative alone at `sortDate`.
    void relativeBirths(const Indi &relative, const QString &sortDate, const TIndiFam *childLink);
    // The relative's death when it lies between `from` and `to`.
    void relativeDeath(const Indi &relative, QStringView from, QStringView to);
    bool beforeEnd(QStringView date) const;

    const Model &m_model;
    RelativeRegistry &m_registry;
    std::function<void(const QString &)> m_selfRelation;
    std::vector<const void *> m_objects;
    QHash<const Indi *, QString> m_divorces;
    std::vector<TSortEventLines> *m_items = nullptr;
    LifetimeWindow m_window;
};

} // namespace telvor
