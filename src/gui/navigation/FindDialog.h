#pragma once

#include "finder/SectionSearch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace telvor::gui {

// The find dialog: the search string (with the find history to choose from), match case, whole
// word, the direction, and Find Next. It stays open while the user goes on reading; closing it
// while a search runs stops the search.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    FindOptions options() const;
    void setOptions(const FindOptions &options);
    void setHistory(const QStringList &history);

    QComboBox *textBox() const { return m_text; }
    QPushButton *findNextButton() const { return m_findNext; }

Q_SIGNALS:
    void findRequested();
    void closedWhileOpen();

protected:
    void done(int result) override;

private:
    QComboBox *m_text;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWord;
    QRadioButton *m_up;
    QRadioButton *m_down;
    QPushButton *m_findNext;
};

} // namespace telvor::gui
