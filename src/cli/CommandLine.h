#pragma once

#include <QStringList>
#include <QTextStream>

namespace telvor::cli {

// Exit codes shared by every command.
enum ExitCode { ExitOk = 0, ExitInputFailed = 1, ExitUsage = 2 };

// Runs one command line (without the program name) and returns its exit code.
int runCommandLine(const QStringList &args);
int runCommandLine(const QStringList &args, QTextStream &out, QTextStream &err);

// One command of telvor-cli: its name, a one-line summary for the overview and its entry point.
struct Command {
    const char *name;
    const char *summary;
    int (*run)(const QStringList &args, QTextStream &out, QTextStream &err);
};

// The commands, in the order the overview lists them.
const QList<Command> &commands();

} // namespace telvor::cli
