#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace telvor {
class GridList;
class OrganizeState;
struct EditResult;
}

namespace telvor::gui {

class GridView;
class OrganizeWindowHost;

// Captions of the commands that several pages share.
namespace PageCaption {
inline const QString Add = QStringLiteral("&Add...");
inline const QString Remove = QStringLiteral("Remov&e");
inline const QString MoveUp = QStringLiteral("Move &Up");
inline const QString MoveDown = QStringLiteral("Move &Down");
inline const QString Select = QStringLiteral("Se&lect");
inline const QString EditId = QStringLiteral("Edit &ID");
} // namespace PageCaption

// What every Organize page works on: the live state, the main window, and the window's notice
// that the state changed (it refreshes every list and its Apply and Cancel buttons).
struct OrganizeContext {
    OrganizeState &state;
    OrganizeWindowHost &host;
    std::function<void()> changed;
};

// A page with one list on the left and its command buttons in a column on the right. The page
// keeps the buttons' enabled states in step with the focused row, shows the state's warnings
// (after the editor has closed, when an edit gave them) and guards the Edit buttons against the
// click that ended their own edit.
class ListPage : public QWidget {
    Q_OBJECT
public:
    GridView *view() const { return m_view; }
    // The list was changed (here or elsewhere): the view and the buttons follow.
    virtual void refresh();
    // A button of this page by its caption ("Remov&e"); null when none.
    QPushButton *button(const QString &caption) const;

protected:
    ListPage(OrganizeContext context, QWidget *parent);

    QPushButton *addButton(const QString &caption, std::function<void()> onClick);
    void addButtonSpacing();
    QVBoxLayout *buttonColumn() const { return m_buttons; }
    virtual void updateButtons() = 0;
    // One message box each, now or, while an editor is open, once it has closed.
    void warn(const QStringList &warnings);
    // An in-place edit the state took (or refused) with its warnings; true when it changed a cell.
    bool editTaken(const EditResult &result);
    // The user's edit changed the state.
    void edited() { m_context.changed(); }
    // The state's operation for a row's check box (a click, Select or Space); the model calls it
    // too. A change focuses the row.
    void setCheckOperation(std::function<bool(int row, bool checked)> operation);
    bool checkRow(int row, bool checked);
    // Select and Space: toggles the focused row's check box when it can be changed.
    void toggleFocused();
    // A row moved (by a button or a drop) when `moved`: it stays focused at its new place.
    void rowMoved(bool moved, int newRow);
    // An Edit button: starts editing a column of the focused row. A click that ended an edit of
    // that column (the press moved the focus) only clears the guard, so that it starts no new one.
    QPushButton *addEditButton(const QString &caption, int column);

    OrganizeContext m_context;
    GridView *m_view;

private:
    void editEnded();

    QVBoxLayout *m_buttons;
    QStringList m_pendingWarnings;
    std::function<bool(int, bool)> m_setChecked;
    QList<QPair<int, QPushButton *>> m_editButtons;
    int m_editColumn = -1;
    bool m_editGuard = false;
};

} // namespace telvor::gui
