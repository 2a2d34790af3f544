/*
 * Edits the numbering settings held in the shared OrganizeState through a small form, and copies
 * them from and into organize files. A user's change goes to the state, then changed() renews the
 * preview and notifies the window. In the other direction refresh() fills the controls from the
 * state, with m_refreshing set so that their signals are not taken for edits. Loading and saving
 * use temporary stores, separate from the one behind the current organize file.
 */
#include "NumberingPage.h"

#include "OrganizeWindowHost.h"
#include "organize/OrganizeState.h"
#include "organize/SettingsStore.h"
#include "shell/UserDialogs.h"
#include "texts/TextUtils.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace telvor::gui {

namespace {

const QString OrganizeFilesFilter = QStringLiteral("Telvor Files (*.tlv)|*.tlv|All Files (*.*)|*.*");
// Written without the dot, which saveInto() adds itself.
const QString OrganizeSuffix = QStringLiteral("tlv");
// The same group name is used for loading and saving, so that a file saved here can be loaded
// again.
const QString NumberingGroup = QStringLiteral("Numbering");

} // namespace

NumberingPage::NumberingPage(OrganizeContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_withinFamilies(new QComboBox(this)),
      m_format(new QComboBox(this)), m_idCase(new QButtonGroup(this)), m_length(new QSpinBox(this)),
      m_preview(new QLineEdit(this))
{
    // The orderings under the names of the main window's ordering commands, in the order of their values.
    m_withinFamilies->addItems({QStringLiteral("Down from Ancestors"), QStringLiteral("Surname Order"),
                                QStringLiteral("Up to Ancestors"), QStringLiteral("Descendants Only")});
    // Items are added in the order of the enum values from 0, so an item's index is its Format
    // value. The handler and refresh() convert by that rule alone; a value added after the last
    // one named here would not be offered.
    for (int format = 0; format <= int(NumberingSettings::Format::FamIdFamNumDesNum); ++format)
        m_format->addItem(NumberingSettings::formatCaption(NumberingSettings::Format(format)));
    m_length->setRange(NumberingSettings::MinFamilyIdLength, NumberingSettings::MaxFamilyIdLength);
    m_preview->setReadOnly(true);
    m_withinFamilies->setMinimumContentsLength(22);
    m_format->setMinimumContentsLength(22);
    m_length->setMaximumWidth(80);
    m_preview->setMaximumWidth(240);

    auto *order = new QGroupBox(QStringLiteral("Order Individuals"), this);
    auto *orderForm = new QFormLayout(order);
    orderForm->addRow(QStringLiteral("&Within Families:"), m_withinFamilies);

    auto *ids = new QGroupBox(QStringLiteral("IDs and Numbers"), this);
    auto *idsLayout = new QVBoxLayout(ids);
    idsLayout->addWidget(m_format);

    auto *idCase = new QGroupBox(QStringLiteral("FamID Format"), this);
    auto *caseLayout = new QVBoxLayout(idCase);
    auto *mixed = new QRadioButton(QStringLiteral("Mi&xed Case"), idCase);
    auto *caps = new QRadioButton(QStringLiteral("ALL &CAPS"), idCase);
    // The button ids are the enum values, which lets idToggled deliver the chosen case directly.
    m_idCase->addButton(mixed, int(NumberingSettings::IdCase::MixedCase));
    m_idCase->addButton(caps, int(NumberingSettings::IdCase::AllCaps));
    caseLayout->addWidget(mixed);
    caseLayout->addWidget(caps);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("FamID &Length:"), m_length);
    form->addRow(QStringLiteral("Preview:"), m_preview);

    auto *files = new QHBoxLayout;
    auto *loadButton = new QPushButton(QStringLiteral("&Load from..."), this);
    auto *saveButton = new QPushButton(QStringLiteral("Save in&to..."), this);
    connect(loadButton, &QPushButton::clicked, this, &NumberingPage::loadFrom);
    connect(saveButton, &QPushButton::clicked, this, &NumberingPage::saveInto);
    files->addWidget(loadButton);
    files->addWidget(saveButton);
    files->addStretch(1);

    auto *column = new QVBoxLayout;
    column->addWidget(order);
    column->addWidget(ids);
    column->addWidget(idCase);
    column->addLayout(form);
    column->addLayout(files);
    column->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(column);
    layout->addStretch(1);

    // Filled before the signals are connected, so the first values are not written back to the
    // state.
    refresh();
    connect(m_withinFamilies, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when no item is selected, which is no valid ordering.
        if (m_refreshing || index < 0)
            return;
        m_context.state.SetWithinFamilies(NumberingSettings::Ordering(index));
        changed();
    });
    connect(m_format, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_refreshing || index < 0)
            return;
        m_context.state.SetIncludeFamilies(NumberingSettings::Format(index));
        changed();
    });
    connect(m_idCase, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // Switching from one radio button to the other toggles both; only the one turned on is an
        // edit.
        if (m_refreshing || !on)
            return;
        m_context.state.SetIdFormat(NumberingSettings::IdCase(id));
        changed();
    });
    connect(m_length, &QSpinBox::valueChanged, this, [this](int length) {
        if (m_refreshing)
            return;
        m_context.state.SetFamilyIdLength(length);
        changed();
    });
}

void NumberingPage::loadFrom()
{
    // Asked before any dialog opens, so the user does not choose a file in vain.
    if (m_context.host.refusedWhileBusy())
        return;
    UserDialogs &dialogs = m_context.host.dialogs();
    const QString file = dialogs.openFile(QStringLiteral("Load Numbering"), OrganizeFilesFilter, m_context.host.dialogFolder());
    if (file.isEmpty())
        return;
    // A store of its own: the organize file's store keeps what it holds.
    TElIniFile store;
    store.setTextFile(file);
    const StoreResult loaded = store.load();
    // A failed load ends here, before the state has been touched.
    if (!loaded.ok()) {
        dialogs.information(loaded.error);
        return;
    }
    // "Load" takes the settings from the store into the state, while saveInto() passes "Set" for
    // the opposite direction. changed() then renews the preview but not the other controls, which
    // depend on a call to refresh().
    m_context.state.LoadSetOrganizeInfo(store, QStringLiteral("Load"), NumberingGroup);
    changed();
    dialogs.information(QStringLiteral("Numbering loaded"));
}

void NumberingPage::saveInto()
{
    UserDialogs &dialogs = m_context.host.dialogs();
    const QStringList chosen = dialogs.filesToWrite(QStringLiteral("Save Numbering Into"), OrganizeFilesFilter,
                                                    OrganizeSuffix, m_context.host.dialogFolder());
    int saved = 0;
    // Taken by value, because the name may get a suffix below.
    for (QString file : chosen) {
        // A name like "plan" becomes "plan.tlv", while "plan.txt" keeps the ending the user gave
        // it.
        if (QFileInfo(file).suffix().isEmpty())
            file += u'.' + OrganizeSuffix;
        // A new store for each file, so that the contents of one chosen file cannot end up in the
        // next.
        TElIniFile store;
        store.setHeader(OrganizeFileHeader());
        store.setTextFile(file);
        // An existing file is read first, so the numbering is set on top of what it already holds.
        if (QFileInfo::exists(file)) {
            // A file that cannot be read is left as it is rather than replaced by the settings alone.
            const StoreResult loaded = store.load();
            if (!loaded.ok()) {
                dialogs.information(loaded.error);
                continue;
            }
        }
        m_context.state.LoadSetOrganizeInfo(store, QStringLiteral("Set"), NumberingGroup);
        const StoreResult written = store.save();
        // One failed file does not stop the rest; it is reported and left out of the count.
        if (!written.ok()) {
            dialogs.information(written.error);
            continue;
        }
        ++saved;
    }
    // Reports successful writes, not choices: with three files chosen and one failure the count is
    // 2, and it may be 0. If nothing was chosen, no message appears.
    if (!chosen.isEmpty())
        dialogs.information(QStringLiteral("Numbering saved into ") + CountText(saved, QStringLiteral("file")));
}

void NumberingPage::changed()
{
    // The preview is computed from the state, so the state's setter has to run before changed().
    m_preview->setText(m_context.state.NumberingPreview());
    m_context.changed();
}

void NumberingPage::refresh()
{
    // Setting a control emits its change signal. Without the flag the handlers would write values
    // back and announce changes while the form is only half filled. It is cleared at the end, so
    // an early return added in between would leave the controls dead.
    m_refreshing = true;
    const NumberingSettings &settings = m_context.state.numbering();
    m_withinFamilies->setCurrentIndex(settings.withinFamiliesValue());
    m_format->setCurrentIndex(settings.includeFamiliesValue());
    // If no button has the stored value as its id, the radio buttons stay as they are.
    if (QAbstractButton *button = m_idCase->button(settings.idFormatValue()))
        button->setChecked(true);
    // The spin box limits what it shows to its range; because of the flag, a limited value is not
    // written back to the state.
    m_length->setValue(settings.familyIdLength);
    m_preview->setText(m_context.state.NumberingPreview());
    m_refreshing = false;
}

} // namespace telvor::gui
