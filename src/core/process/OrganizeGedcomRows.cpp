/*
 * Joins a row's folder and file into the single location the state takes.
 */
#include "OrganizeGedcomRows.h"

namespace telvor {

void OrganizeGedcomRows::setFileAndPath(int row, const QString &file, const QString &path)
{
    QString full = path;
    if (!full.isEmpty() && !full.endsWith(u'/'))
        full += u'/';
    m_state.SetGedcomLocation(row, full + file);
}

} // namespace telvor
