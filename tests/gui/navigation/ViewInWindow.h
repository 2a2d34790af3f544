#pragma once

#include "../GuiTestSupport.h"
#include "MapTextSource.h"
#include "report/ReportView.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace telvor::test {

// A report view of 500 by 300 pixels in a window of its own, over a source the test gives; the
// window is the owner of the commands under test.
class ViewInWindow : public ::testing::Test {
protected:
    void showView(gui::ReportSource &source)
    {
        owner.resize(500, 300);
        view = new gui::ReportView(output, &owner);
        view->resize(500, 300);
        owner.show();
        view->setSource(&source);
    }

    MapTextSource texts;
    ReportOutput output{texts};
    QWidget owner;
    gui::ReportView *view = nullptr;
};

} // namespace telvor::test
