#pragma once

#include "ListPage.h"

namespace telvor::gui {

// The GEDCOMs page: the input files in reading order, which are included, their ids and CONC.
class GedcomsPage final : public ListPage {
    Q_OBJECT
public:
    GedcomsPage(OrganizeContext context, QWidget *parent);

    // Adds files from a dialog or a drop and warns about the ones already included.
    void addFiles(const QStringList &paths, bool dropped);

protected:
    void updateButtons() override;

private:
    void addWithDialog();
    void remove();
    void move(int step);
    // The visible row next to a row in a direction; -1 when none.
    int visibleNeighbour(int row, int step) const;
};

} // namespace telvor::gui
