#pragma once

#include "ListPage.h"

class QCheckBox;
class QLineEdit;

namespace telvor::gui {

// The Tags page (every GEDCOM tag: its text and whether it is printed) and the Report page (every
// fixed text of the report in five groups) share their commands: Select, Edit Text, Use Default
// with the default text under it, and the merges.
class TextsPage final : public ListPage {
    Q_OBJECT
public:
    enum class Kind { Tags, Report };
    TextsPage(Kind kind, OrganizeContext context, QWidget *parent);

    void refresh() override;
    QCheckBox *showUsedBox() const { return m_showUsed; }
    QCheckBox *showUnusedBox() const { return m_showUnused; }
    QLineEdit *defaultTextField() const { return m_defaultText; }

protected:
    void updateButtons() override;

private:
    int textColumn() const;
    const GridList &rows() const;
    bool isEntry(int row) const;
    QString defaultText(int row) const;
    void useDefault();

    Kind m_kind;
    QCheckBox *m_showUsed = nullptr;
    QCheckBox *m_showUnused = nullptr;
    QLineEdit *m_defaultText = nullptr;
};

} // namespace telvor::gui
