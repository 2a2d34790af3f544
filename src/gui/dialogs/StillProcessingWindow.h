#pragma once

#include <QDialog>

class QLabel;

namespace telvor::gui {

// The small window that stays on top while a run is busy: a caption and one line of text, and an
// OK button that closes it. It is never modal: the run goes on while it shows.
class StillProcessingWindow : public QDialog {
    Q_OBJECT
public:
    explicit StillProcessingWindow(QWidget *parent = nullptr);

    // A command was refused: "Still Processing..." / "Please wait until the current operation completes."
    void showRefused();
    // A stop was acknowledged: "Stopping..." with an empty line.
    void showStopping();
    // The run ended while the window shows: after a stop, "Stopped Processing at" and the progress
    // text; otherwise "Processing Completed" / "Thanks for waiting.". Returns the label after a
    // stop (the report repeats it), else an empty text.
    QString showEnded(const QString &progressText);

    QString message() const;

private:
    void present(const QString &caption, const QString &message);
    QLabel *m_label;
};

} // namespace telvor::gui
