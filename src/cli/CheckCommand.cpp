#include "CommandLine.h"

#include "CliLoad.h"
#include "model/ModelCounts.h"

namespace telvor::cli {

namespace {

void printCheckHelp(QTextStream &s)
{
    s << "Usage: telvor-cli check [--all-messages] [--conc 0|1] [--codepage NAME] [--stats] FILE...\n\n"
         "Reads all FILEs as one load (inputs numbered 1, 2, ... in the order given) and writes each\n"
         "input's log beside it as FILE.log (UTF-8, overwritten). Prints one line per input:\n"
         "  FILE: N errors, M warnings\n"
         "or why the input could not be read. Inputs are never changed. Ctrl+C stops at the next line\n"
         "and leaves complete logs for the inputs already read.\n\n"
         "Options:\n"
      << LoadOptions::help()
      << "  --stats         after the inputs, print what the load built: persons, families,\n"
         "                  records by type, citations and event references\n"
         "  --help          show this text\n\n"
         "Exit status: 0 when every input was read, 1 when any input could not be opened or held\n"
         "no valid GEDCOM data, 2 on a usage error.\n";
}

} // namespace

int runCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    LoadOptions options;
    bool stats = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        QString error;
        if (arg == u"--help" || arg == u"-h") {
            printCheckHelp(out);
            return ExitOk;
        }
        if (options.take(args, i, &error)) {
            if (!error.isEmpty()) {
                err << "telvor-cli check: " << error << "\n";
                return ExitUsage;
            }
        } else if (arg == u"--stats") {
            stats = true;
        } else if (arg == u"--") {
            options.files += args.mid(i + 1);
            break;
        } else if (arg.startsWith(u"--")) {
            err << "telvor-cli check: unknown option '" << arg << "'\n\n";
            printCheckHelp(err);
            return ExitUsage;
        } else {
            options.files.append(arg);
        }
    }
    if (options.files.isEmpty()) {
        err << "telvor-cli check: no input files\n\n";
        printCheckHelp(err);
        return ExitUsage;
    }

    CliLoad load(options, out, err);
    const int exitCode = load.run();
    if (stats)
        out << ModelCountsText(CountModel(load.model()));
    return exitCode;
}

} // namespace telvor::cli
