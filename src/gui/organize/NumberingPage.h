#pragma once

#include "ListPage.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace telvor::gui {

// The Numbering page: how people are ordered within families and how section ids are formed,
// with a preview of an id under the current settings.
class NumberingPage final : public QWidget {
    Q_OBJECT
public:
    NumberingPage(OrganizeContext context, QWidget *parent);

    // The controls follow the state (after a load, a reset or the main window's ordering commands).
    void refresh();

    QComboBox *withinFamiliesBox() const { return m_withinFamilies; }
    QComboBox *formatBox() const { return m_format; }
    QButtonGroup *idCaseGroup() const { return m_idCase; }
    QSpinBox *lengthBox() const { return m_length; }
    QLineEdit *previewField() const { return m_preview; }

    // "&Load from...": the settings of one organize file. "Save in&to...": the page's settings
    // written into organize files, new ones created.
    void loadFrom();
    void saveInto();

private:
    void changed();

    OrganizeContext m_context;
    QComboBox *m_withinFamilies;
    QComboBox *m_format;
    QButtonGroup *m_idCase;
    QSpinBox *m_length;
    QLineEdit *m_preview;
    bool m_refreshing = false;
};

} // namespace telvor::gui
