#pragma once

#include "shell/UserDialogs.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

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

// Runs the benchmarks of a desktop harness offscreen (unless a platform is chosen) with the user's
// own settings out of reach, since the main window keeps its settings when it closes. release frees
// the harness's windows while the application still exists.
inline int runOffscreenBenchmarks(int argc, char **argv, const std::function<void()> &release)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    release();
    return 0;
}

} // namespace telvor::bench
