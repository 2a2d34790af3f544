#pragma once

#include "ContentsTreeModel.h"

#include <QTreeView>

namespace telvor::gui {

// The tree of the report's contents beside (or above) the report. Choosing an item shows its
// section; when the tree gets the focus back on an item that is no longer the selected section,
// the focus is cleared, so that clicking that item again shows it anew.
//
// Ownership: the view owns its model.
class ContentsTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit ContentsTreeView(QWidget *parent = nullptr);

    ContentsTreeModel &contents() { return *m_model; }
    const QString &selectedSection() const { return m_selected; }
    // The window's selected section when it is chosen elsewhere (the item at the report's caret).
    void setSelectedSection(const QString &sectionId) { m_selected = sectionId; }
    // Focuses and scrolls to the item of the last tree item at or before a section position.
    bool focusPosition(int position);

Q_SIGNALS:
    // An item was chosen: its section is to be shown.
    void sectionChosen(const QString &sectionId);
    // The item selected changed (its section id; empty when none).
    void selectedSectionChanged(const QString &sectionId);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    ContentsTreeModel *m_model;
    QString m_selected;
    bool m_aligning = false;
};

} // namespace telvor::gui
