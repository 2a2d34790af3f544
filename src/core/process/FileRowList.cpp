/*
 * Keeps the rows in memory, where a row's position decides its page number, so hidden rows must be
 * deleted before numbers are given.
 */
#include "FileRowList.h"

#include <QDir>
#include <QFileInfo>

namespace telvor {

void FileRowList::addFile(const QString &filePath, const QString &conc)
{
    const QFileInfo info(filePath);
    Row row;
    row.file = info.fileName();
    // absolutePath() has no trailing separator: "/data/a.ged" is stored as "/data/" and "a.ged".
    row.path = info.absolutePath() + u'/';
    row.conc = conc;
    m_rows.append(row);
}

void FileRowList::setFileAndPath(int row, const QString &file, const QString &path)
{
    m_rows[row].file = file;
    m_rows[row].path = path;
}

void FileRowList::assignPageNumbers()
{
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        m_rows[row].pageNum = int(row + 1);
}

void FileRowList::deleteHiddenRows()
{
    m_rows.removeIf([](const Row &row) { return row.hidden; });
}

} // namespace telvor
