#pragma once

#include "ListPage.h"

namespace telvor::gui {

// The Families page: the families that head the report in report order, then the two fixed rows
// "Related Through Marriage" and "Everyone Else".
class FamiliesPage final : public ListPage {
    Q_OBJECT
public:
    FamiliesPage(OrganizeContext context, QWidget *parent);

    // "&Add..." works once a report is shown (it sends the user to the index of names).
    void setAddEnabled(bool enabled);

protected:
    void updateButtons() override;

private:
    void addFromReport();
    void remove();
    void move(int step);
    void showSectionOf(int row);
};

} // namespace telvor::gui
