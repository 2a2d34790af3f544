/*
 * Runs one load of the input files and prints the people of its model to out. Parsing comes first
 * and can end the command with an exit code of its own, before anything is loaded.
 */
#include "CommandLine.h"

#include "CliLoad.h"
#include "model/PeopleListing.h"

namespace telvor::cli {

int runPeopleCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandParser command(
        QStringLiteral("people"),
        QStringLiteral("Reads all FILEs as one load (a log is written beside each, as by 'check') and prints one\n"
                       "line per person, sorted as the report's index sorts them:\n"
                       "  KEY <tab> FULL NAME <tab> INDEX SURNAME <tab> SHORT NAME <tab> LIFE YEARS\n"
                       "The status of each input goes to standard error."),
        LoadOptions::exitStatusText());
    const QCommandLineOption noMarriedNames(QStringLiteral("no-married-names"),
                                            QStringLiteral("Show married women under their own surname only."));
    command.addOption(noMarriedNames);
    LoadOptions::addTo(command, true);
    LoadOptions options;
    if (const std::optional<int> ended = options.parse(command, args, out, err))
        return *ended;

    // The load gets err for its status too, so out carries nothing but the listing and can be
    // piped.
    CliLoad load(options, err, err);
    if (command.parser().isSet(noMarriedNames))
        load.setTextPrinted(QStringLiteral("~XMNAME"), false);
    const int exitCode = load.run();
    // Written whatever exitCode says: after a failed load the listing shows the people the model
    // holds by then.
    writePeopleListing(load.model(), load.table(), [&](const QString &line) { out << line << '\n'; });
    out.flush();
    return exitCode;
}

} // namespace telvor::cli
