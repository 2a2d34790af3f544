/*
 * Builds the widgets of the find dialog and turns what the user sets in them into a search string
 * and FindOptions; it runs no search itself. The button emits findRequested, after which text()
 * and options() give the values to search with. setHistory refills the drop-down without losing
 * what is being typed, and done() announces a close before the dialog is hidden.
 */
#include "FindDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace telvor::gui {

FindDialog::FindDialog(QWidget *parent)
    : QDialog(parent), m_text(new QComboBox(this)), m_matchCase(new QCheckBox(QStringLiteral("Match &case"), this)),
      m_wholeWord(new QCheckBox(QStringLiteral("Match &whole word only"), this)),
      m_up(new QRadioButton(QStringLiteral("&Up"), this)), m_down(new QRadioButton(QStringLiteral("&Down"), this)),
      m_findNext(new QPushButton(QStringLiteral("&Find Next"), this))
{
    setWindowTitle(QStringLiteral("Find"));
    setObjectName(QStringLiteral("findDialog"));
    m_text->setEditable(true);
    // The list is filled by setHistory alone; under the default policy, Enter would append the
    // typed text to it as well.
    m_text->setInsertPolicy(QComboBox::NoInsert);
    m_text->setMinimumWidth(240);
    m_down->setChecked(true);
    m_findNext->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto *directionLayout = new QHBoxLayout(direction);
    // The layout moves both radio buttons into the group box. Sharing that parent keeps them
    // exclusive, so setOptions needs to check just one.
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);

    auto *layout = new QGridLayout(this);
    auto *label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setBuddy(m_text);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_text, 0, 1, 1, 2);
    layout->addWidget(m_findNext, 0, 3);
    layout->addWidget(m_wholeWord, 1, 0, 1, 2);
    layout->addWidget(direction, 1, 2, 2, 1);
    layout->addWidget(cancel, 1, 3);
    layout->addWidget(m_matchCase, 2, 0, 1, 2);

    connect(m_findNext, &QPushButton::clicked, this, &FindDialog::findRequested);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_text, &QComboBox::editTextChanged, this,
            [this](const QString &text) { m_findNext->setEnabled(!text.isEmpty()); });
    // Needed once by hand: the box starts empty, and editTextChanged fires only on a later change.
    m_findNext->setEnabled(false);
}

QString FindDialog::text() const { return m_text->currentText(); }

void FindDialog::setText(const QString &text) { m_text->setEditText(text); }

FindOptions FindDialog::options() const
{
    return {m_matchCase->isChecked(), m_wholeWord->isChecked(), m_down->isChecked()};
}

void FindDialog::setOptions(const FindOptions &options)
{
    m_matchCase->setChecked(options.matchCase);
    m_wholeWord->setChecked(options.wholeWord);
    (options.down ? m_down : m_up)->setChecked(true);
}

void FindDialog::setHistory(const QStringList &history)
{
    // Refilling overwrites the edit line: clear() empties it, and adding items to an empty list
    // selects the first. With "ab" typed and "foo" newest, the line would end up as "foo" without
    // this copy.
    const QString current = text();
    m_text->clear();
    m_text->addItems(history);
    m_text->setEditText(current);
}

void FindDialog::done(int result)
{
    // Cancel, Escape and the title bar's close button all get here through reject(), so one
    // override covers them.
    Q_EMIT closedWhileOpen();
    QDialog::done(result);
}

} // namespace telvor::gui
