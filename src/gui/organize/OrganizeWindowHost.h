#pragma once

#include <QString>

namespace telvor::gui {

class UserDialogs;

// What the Organize window needs of the main window: the process cycle, the report view, the
// save command and the questions. The main window implements it; tests may too.
class OrganizeWindowHost {
public:
    virtual ~OrganizeWindowHost() = default;

    // Apply: pushes the lists into the text table, runs the processing once with the pending
    // level, takes the snapshot, and updates the main window's Save and Reload.
    virtual void applyOrganize() = 0;
    // True (after telling the user) while a processing run is busy: the window then changes nothing.
    virtual bool refusedWhileBusy() = 0;
    // Shows a report section in the main window's view.
    virtual void showSection(const QString &sectionId) = 0;
    virtual bool reportHasSection(const QString &sectionId) const = 0;
    virtual void saveOrganizeAs() = 0;
    virtual void activateMainWindow() = 0;
    // The folder the file dialogs start in.
    virtual QString dialogFolder() const = 0;
    virtual void showHelp(const QString &topic) = 0;
    virtual UserDialogs &dialogs() = 0;
};

} // namespace telvor::gui
