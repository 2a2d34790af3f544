/*
 * Runs one load over the files named and reports on it. The options fill a LoadOptions, CliLoad
 * reads the inputs and prints a status line for each, and its exit code becomes that of the
 * command.
 */
#include "CommandLine.h"

#include "CliLoad.h"
#include "model/ModelCounts.h"

namespace telvor::cli {

int runCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandParser command(
        QStringLiteral("check"),
        QStringLiteral("Reads all FILEs as one load (inputs numbered 1, 2, ... in the order given) and writes each\n"
                       "input's log beside it as FILE.log (UTF-8, overwritten). Prints one line per input:\n"
                       "  FILE: N errors, M warnings\n"
                       "or why the input could not be read. Inputs are never changed. Ctrl+C stops at the next line\n"
                       "and leaves complete logs for the inputs already read."),
        LoadOptions::exitStatusText());
    LoadOptions::addTo(command, true);
    const QCommandLineOption stats(QStringLiteral("stats"),
                                   QStringLiteral("After the inputs, print what the load built: persons, families, "
                                                  "records by type, citations and event references."));
    command.addOption(stats);
    LoadOptions options;
    // A value here means the command is over, after --help or a usage error, and nothing has been
    // read yet.
    if (const std::optional<int> ended = options.parse(command, args, out, err))
        return *ended;

    CliLoad load(options, out, err);
    // Kept rather than returned at once, so that --stats also describes a load in which some input
    // failed.
    const int exitCode = load.run();
    if (command.parser().isSet(stats))
        out << ModelCountsText(CountModel(load.model()));
    return exitCode;
}

} // namespace telvor::cli
