/*
 * Shows the state of a busy run in one reusable window. The refusal and stop messages go through
 * present(), which sets the caption and text and brings the window to the front. The caption also
 * serves as the state: showEnded() reads it to tell a stopped run from a completed one.
 */
#include "StillProcessingWindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace telvor::gui {

StillProcessingWindow::StillProcessingWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_label(new QLabel(this))
{
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setMinimumWidth(320);
    layout->addWidget(m_label);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setWindowTitle(QStringLiteral("Still Processing..."));
}

void StillProcessingWindow::present(const QString &caption, const QString &message)
{
    setWindowTitle(caption);
    m_label->setText(message);
    // show() alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    show();
    raise();
}

void StillProcessingWindow::showRefused()
{
    present(QStringLiteral("Still Processing..."), QStringLiteral("Please wait until the current operation completes."));
}

void StillProcessingWindow::showStopping() { present(QStringLiteral("Stopping..."), QStringLiteral(" ")); }

QString StillProcessingWindow::showEnded(const QString &progressText)
{
    // A window the user has closed stays closed; the end of a run does not bring it back.
    if (!isVisible())
        return {};
    // This must match the caption set in showStopping() exactly, since no separate flag records
    // the stop.
    if (windowTitle() == u"Stopping...") {
        const QString label = QStringLiteral("Stopped Processing at") + progressText;
        m_label->setText(label);
        return label;
    }
    setWindowTitle(QStringLiteral("Processing Completed"));
    m_label->setText(QStringLiteral("Thanks for waiting."));
    return {};
}

QString StillProcessingWindow::message() const { return m_label->text(); }

} // namespace telvor::gui
