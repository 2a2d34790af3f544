#pragma once

#include "CommandLine.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace telvor::test {

// One command line run in the test's process: its exit code and what it printed.
struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

inline CliRun runCli(const QStringList &args)
{
    CliRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = cli::runCommandLine(args, out, err);
    out.flush();
    err.flush();
    return run;
}

} // namespace telvor::test
