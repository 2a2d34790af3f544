#pragma once

#include "ProcessingDriver.h"

#include <QList>

namespace telvor {

// A GEDCOM list of plain files, every one checked, for loads without an organize file (the command
// line, tests).
class FileRowList : public GedcomRowList {
public:
    struct Row {
        QString file;
        QString path;
        QString conc;
        QString needToAutoOrg = QStringLiteral("0");
        int pageNum = 0;
        bool checked = true;
        bool hidden = false;
    };

    // Adds a file by its path; the folder keeps its trailing separator.
    void addFile(const QString &filePath, const QString &conc = QString());
    QList<Row> &rows() { return m_rows; }
    const QList<Row> &rows() const { return m_rows; }

    int rowCount() const override { return int(m_rows.size()); }
    bool isHidden(int row) const override { return m_rows[row].hidden; }
    bool isChecked(int row) const override { return m_rows[row].checked; }
    QString file(int row) const override { return m_rows[row].file; }
    QString path(int row) const override { return m_rows[row].path; }
    QString concCell(int row) const override { return m_rows[row].conc; }
    QString needToAutoOrgCell(int row) const override { return m_rows[row].needToAutoOrg; }
    void setFileAndPath(int row, const QString &file, const QString &path) override;
    void setConcCell(int row, const QString &value) override { m_rows[row].conc = value; }
    void setNeedToAutoOrgCell(int row, QStringView value) override { m_rows[row].needToAutoOrg = value.toString(); }
    void assignPageNumbers() override;
    void uncheck(int row) override { m_rows[row].checked = false; }
    void deleteHiddenRows() override;

private:
    QList<Row> m_rows;
};

} // namespace telvor
