#include "CommandLine.h"

#include "CliLoad.h"
#include "model/PeopleListing.h"

namespace telvor::cli {

namespace {

void printPeopleHelp(QTextStream &s)
{
    s << "Usage: telvor-cli people [--no-married-names] [--all-messages] [--conc 0|1] [--codepage NAME] FILE...\n\n"
         "Reads all FILEs as one load (a log is written beside each, as by 'check') and prints one\n"
         "line per person, sorted as the report's index sorts them:\n"
         "  KEY <tab> FULL NAME <tab> INDEX SURNAME <tab> SHORT NAME <tab> LIFE YEARS\n"
         "The status of each input goes to standard error.\n\n"
         "Options:\n"
         "  --no-married-names  show married women under their own surname only\n"
      << LoadOptions::help()
      << "  --help          show this text\n\n"
         "Exit status: 0 when every input was read, 1 when any input could not be opened or held\n"
         "no valid GEDCOM data, 2 on a usage error.\n";
}

} // namespace

int runPeopleCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    LoadOptions options;
    bool marriedNames = true;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        QString error;
        if (arg == u"--help" || arg == u"-h") {
            printPeopleHelp(out);
            return ExitOk;
        }
        if (options.take(args, i, &error)) {
            if (!error.isEmpty()) {
                err << "telvor-cli people: " << error << "\n";
                return ExitUsage;
            }
        } else if (arg == u"--no-married-names") {
            marriedNames = false;
        } else if (arg == u"--") {
            options.files += args.mid(i + 1);
            break;
        } else if (arg.startsWith(u"--")) {
            err << "telvor-cli people: unknown option '" << arg << "'\n\n";
            printPeopleHelp(err);
            return ExitUsage;
        } else {
            options.files.append(arg);
        }
    }
    if (options.files.isEmpty()) {
        err << "telvor-cli people: no input files\n\n";
        printPeopleHelp(err);
        return ExitUsage;
    }

    CliLoad load(options, err, err);
    CustomTextTable &table = load.table();
    if (!marriedNames)
        table.SetCustomText(QStringLiteral("~XMNAME"), table.GetCustomText(QStringLiteral("~XMNAME")), false);
    const int exitCode = load.run();
    writePeopleListing(load.model(), table, [&](const QString &line) { out << line << '\n'; });
    out.flush();
    return exitCode;
}

} // namespace telvor::cli
