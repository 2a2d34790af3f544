/*
 * Adapts an OrganizeState to the row interface of the processing driver. It keeps no rows of its
 * own: reads and edits go straight to the state, so a change made on either side shows at once on
 * the other.
 */
#pragma once

#include "organize/OrganizeState.h"
#include "ProcessingDriver.h"

namespace telvor {

// The organize state's GEDCOM list as the load driver reads and adjusts it.
class OrganizeGedcomRows : public GedcomRowList {
public:
    explicit OrganizeGedcomRows(OrganizeState &state) : m_state(state) {}

    // Asked anew on each call, so a loop that tests rowCount() sees rows that were deleted in the
    // meantime.
    int rowCount() const override { return int(m_state.gedcoms().count()); }
    bool isHidden(int row) const override { return m_state.IsGedcomHidden(row); }
    bool isChecked(int row) const override { return m_state.IsGedcomChecked(row); }
    QString file(int row) const override { return m_state.GedcomFile(row); }
    QString path(int row) const override { return m_state.GedcomPath(row); }
    QString concCell(int row) const override { return m_state.GedcomCONC(row); }
    QString needToAutoOrgCell(int row) const override { return m_state.GedcomNeedToAutoOrg(row); }

    void setFileAndPath(int row, const QString &file, const QString &path) override;
    void setConcCell(int row, const QString &value) override { m_state.StoreGedcomCONC(row, value); }
    void setNeedToAutoOrgCell(int row, QStringView value) override { m_state.SetGedcomNeedToAutoOrg(row, value); }
    void assignPageNumbers() override { m_state.AssignPageNumbers(); }
    void uncheck(int row) override { m_state.UncheckGedcom(row); }
    void deleteHiddenRows() override { m_state.DeleteHiddenGedcoms(); }

private:
    // Held by reference: the state must outlive this object.
    OrganizeState &m_state;
};

} // namespace telvor
