/*
 * Puts questions, messages and file choices to the user through Qt's message boxes and file
 * dialogs, all parented to m_parent. Each call blocks until the user has answered and keeps
 * nothing for the next one. Button codes pass through fromButton, so callers see only Answer, and
 * the window's filters pass through toQtFilter. A cancelled file dialog comes back as an empty
 * string or list.
 */
#include "UserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace telvor::gui {

namespace {

QString title() { return QApplication::applicationDisplayName(); }

Answer fromButton(int button)
{
    if (button == QMessageBox::Yes)
        return Answer::Yes;
    if (button == QMessageBox::No)
        return Answer::No;
    return Answer::Cancel;
}

} // namespace

Answer StandardDialogs::question(const QString &text, bool withCancel)
{
    const QMessageBox::StandardButtons buttons =
        withCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel : QMessageBox::Yes | QMessageBox::No;
    return fromButton(QMessageBox::question(m_parent, title(), text, buttons, QMessageBox::Yes));
}

Answer StandardDialogs::warning(const QString &text)
{
    return fromButton(QMessageBox::warning(m_parent, title(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes));
}

void StandardDialogs::information(const QString &text, const QString &boxTitle)
{
    QMessageBox::information(m_parent, boxTitle.isEmpty() ? title() : boxTitle, text);
}

QStringList StandardDialogs::openFiles(const QString &caption, const QString &filter, const QString &folder)
{
    return QFileDialog::getOpenFileNames(m_parent, caption, folder, toQtFilter(filter));
}

QString StandardDialogs::openFile(const QString &caption, const QString &filter, const QString &folder)
{
    return QFileDialog::getOpenFileName(m_parent, caption, folder, toQtFilter(filter));
}

QString StandardDialogs::saveFile(const QString &caption, const QString &filter, const QString &defaultSuffix,
                                  const QString &suggested)
{
    // The static getSaveFileName takes no default suffix, so the dialog is built by hand: with
    // suffix "tlv", a typed "report" comes back as "report.tlv".
    QFileDialog dialog(m_parent, caption, suggested, toQtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(suggested);
    // constFirst needs a non-empty list, hence the second test.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QStringList StandardDialogs::filesToWrite(const QString &caption, const QString &filter, const QString &defaultSuffix,
                                         const QString &folder)
{
    // The platform dialog names one file at a time when the file may be new.
    QFileDialog dialog(m_parent, caption, folder, toQtFilter(filter));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList files;
    for (const QString &file : dialog.selectedFiles()) {
        // Declining one new file gives up the whole choice, the same empty result as cancelling
        // the dialog.
        if (!QFileInfo::exists(file) &&
            question(file + QStringLiteral("\nThis file does not exist.\nCreate the file?"), false) != Answer::Yes)
            return {};
        files.append(file);
    }
    return files;
}

QString StandardDialogs::toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    // Parts are taken in pairs, so a last description without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // Cutting at the last " (" keeps earlier parentheses: "Data (old) (*.a,*.b)" becomes "Data
        // (old)", and the patterns "*.a;*.b" are then put back as " (*.a *.b)".
        const qsizetype paren = description.lastIndexOf(QStringLiteral(" ("));
        if (paren >= 0)
            description.truncate(paren);
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        filters.append(description + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace telvor::gui
