#pragma once

#include "report/ReportOutline.h"

#include <QAbstractItemModel>

#include <functional>
#include <vector>

namespace telvor {
class SectionList;
}

namespace telvor::gui {

// The report's contents as a tree, in virtual mode: each row is an item of the outline, which holds
// only its section's position and its parent. Labels (and the child counts after them) are computed
// whenever the view asks, so a changed text shows at the next repaint and nothing is formatted
// until it is on screen. Besides the outline the model keeps one index of children per item, built
// in one pass when it is filled.
//
// Ownership: the model refers to the outline's section list and items; setOutline(nullptr) (or
// clear()) must come before the outline is cleared or rebuilt.
class ContentsTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using LabelFunction = std::function<QString(const QString &sectionId)>;

    explicit ContentsTreeModel(QObject *parent = nullptr);

    // Fills the model from an outline (null empties it). `label` gives a section's label.
    void setOutline(const ReportOutline *outline, LabelFunction label);
    void clear() { setOutline(nullptr, {}); }
    // Whether child counts follow the labels (asked at every repaint).
    void setShowCounts(std::function<bool()> showCounts) { m_showCounts = std::move(showCounts); }
    // The point size of the labels, that of the report's text.
    void setPointSize(int points);
    int pointSize() const { return m_pointSize; }

    int itemCount() const { return int(m_parents.size()); }
    // The outline item of an index, or −1.
    int itemOf(const QModelIndex &index) const;
    QModelIndex indexOfItem(int item) const;
    // The section an index shows, and its position in the section list (−1 for none).
    QString sectionIdOf(const QModelIndex &index) const;
    int positionOf(const QModelIndex &index) const;
    // The last item (in the tree's order) whose section lies at or before `position`.
    QModelIndex indexAtOrBefore(int position) const;
    // Asks the views to show labels again (after a text change).
    void refreshLabels();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // The children of an item (−1: the top level) as a range of m_children.
    int childBegin(int item) const { return m_childStart[size_t(item + 1)]; }
    int childCount(int item) const { return m_childStart[size_t(item + 2)] - m_childStart[size_t(item + 1)]; }

    const ReportOutline *m_outline = nullptr;
    LabelFunction m_label;
    std::function<bool()> m_showCounts;
    int m_pointSize = 10;
    std::vector<int> m_parents;    // per item: its parent item, −1 at the top
    std::vector<int> m_rows;       // per item: its row under its parent
    std::vector<int> m_childStart{0, 0}; // per item + 1 (slot 0 the top level), and one past the end
    std::vector<int> m_children;   // items grouped by parent, in outline order
};

} // namespace telvor::gui
