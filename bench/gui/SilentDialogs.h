#pragma once

#include "shell/UserDialogs.h"

namespace telvor::bench {

// Nobody sits at a benchmark: every question is answered at once (warnings as the harness chooses),
// messages go nowhere and every file dialog is cancelled.
class SilentDialogs final : public gui::UserDialogs {
public:
    explicit SilentDialogs(gui::Answer warningAnswer = gui::Answer::Yes) : m_warningAnswer(warningAnswer) {}
    gui::Answer question(const QString &, bool) override { return gui::Answer::Yes; }
    gui::Answer warning(const QString &) override { return m_warningAnswer; }
    void information(const QString &, const QString &) override {}
    QStringList openFiles(const QString &, const QString &, const QString &) override { return {}; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &, const QString &) override { return {}; }

private:
    gui::Answer m_warningAnswer;
};

} // namespace telvor::bench
