#pragma once

#include "organize/OrganizeState.h"
#include "texts/PendingLevel.h"
#include "organize/PersonNameSource.h"
#include "texts/CustomTextTable.h"

#include "QStringPrinter.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

namespace telvor::test {

inline QString s(const char *text) { return QString::fromUtf8(text); }

// People by key: display name and surname.
class MapPersonNames : public PersonNameSource {
public:
    void add(const QString &key, const QString &fullName, const QString &surname)
    {
        m_people.insert(key, {fullName, surname});
    }
    QString FullName(const QString &indiId) const override { return m_people.value(indiId).first; }
    QString Surname(const QString &indiId) const override { return m_people.value(indiId).second; }

private:
    QHash<QString, std::pair<QString, QString>> m_people;
};

// The built-in text table, a pending level and a fresh organize state reading names from `names`.
class OrganizeFixture : public ::testing::Test {
protected:
    OrganizeFixture() : state((table.rebuild(), table), pending)
    {
        state.setPersonNames(&names);
        state.InitializeOrganizeFile();
    }

    // Adds files with the Add button, then gives them input numbers as a reload would, and forgets
    // the level and the Apply state so that tests see only what comes after.
    void addInputs(const QStringList &paths)
    {
        state.AddGedcomFiles(paths, OrganizeState::AddedBy::AddButton);
        state.AssignPageNumbers();
        settle();
    }
    void settle()
    {
        pending.SetPendingLevel(0);
        state.setApplyEnabled(false);
    }

    // A family row for a person key, the person named "Given " + surname.
    void addFamily(const QString &key, const QString &surname)
    {
        names.add(key, QStringLiteral("Given ") + surname, surname);
        ASSERT_TRUE(state.AddToOrganizeFamiliesList(key)) << key.toStdString();
    }

    QStringList column(const GridList &list, int column, bool visibleOnly = false) const
    {
        QStringList out;
        for (const GridRow &row : list)
            if (!visibleOnly || !row.hidden)
                out.append(row.cell(column));
        return out;
    }
    QStringList gedcomIds() const { return column(state.gedcoms(), GedcomColumn::ID); }
    QStringList gedcomNums() const { return column(state.gedcoms(), GedcomColumn::Num); }
    QStringList familyIds() const { return column(state.families(), FamilyColumn::ID); }
    QStringList familyNums() const { return column(state.families(), FamilyColumn::Num); }
    QStringList familyKeys() const { return column(state.families(), FamilyColumn::IndiID); }

    CustomTextTable table;
    PendingLevel pending;
    MapPersonNames names;
    OrganizeState state;
};

} // namespace telvor::test
