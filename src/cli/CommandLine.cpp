/*
 * Picks the command named by the first argument and runs it. One table of names, summaries and
 * functions serves both the overview and the dispatch, so the two cannot disagree. Commands write
 * to the streams they are given and return an exit code; the short overload binds those streams to
 * the standard ones.
 */
#include "CommandLine.h"

#include <cstdio>

namespace telvor::cli {

// The commands are declared here and not in a header, so a changed signature must be changed here
// too. A new command needs its declaration and a row in the table below.
int runCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err);
int runDateCommand(const QStringList &args, QTextStream &out, QTextStream &err);
int runPeopleCommand(const QStringList &args, QTextStream &out, QTextStream &err);
int runOrganizeCommand(const QStringList &args, QTextStream &out, QTextStream &err);
int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err);

const QList<Command> &commands()
{
    static const QList<Command> list = {
        {"check", "read GEDCOM files, write a log beside each and count its messages", runCheckCommand},
        {"date", "validate DATE values and show how each is stored, shown and bounded", runDateCommand},
        {"people", "read GEDCOM files and list every person with names and life years", runPeopleCommand},
        {"organize", "write an organize file (.tlv) for GEDCOM files and families", runOrganizeCommand},
        {"report", "read GEDCOM files and write the whole report to a file", runReportCommand},
    };
    return list;
}

static void printOverview(QTextStream &s)
{
    s << "Usage: telvor-cli COMMAND [OPTIONS] ARGUMENTS...\n\n"
         "Telvor reads GEDCOM files of any vintage, repairs what it can and reports every deviation\n"
         "in a log written beside each input (the input's path + \".log\"). Inputs are never changed.\n\n"
         "Commands:\n";
    // Names are padded to 10 columns, so "check" is followed by five spaces; a longer name would
    // push its summary out of line.
    for (const Command &c : commands())
        s << "  " << QString::fromLatin1(c.name).leftJustified(10) << QString::fromLatin1(c.summary) << "\n";
    s << "\nRun 'telvor-cli COMMAND --help' for the options of one command.\n";
}

int runCommandLine(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // A missing command is a usage error and goes to err with code 2, while help that was asked
    // for goes to out with 0.
    if (args.isEmpty()) {
        printOverview(err);
        return ExitUsage;
    }
    const QString name = args.first();
    // Only the first word is tested, so "check --help" passes on to the command's own parser.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        printOverview(out);
        return ExitOk;
    }
    for (const Command &c : commands()) {
        if (name == QLatin1String(c.name))
            return c.run(args.mid(1), out, err);
    }
    err << "telvor-cli: unknown command '" << name << "'\n\n";
    printOverview(err);
    return ExitUsage;
}

int runCommandLine(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = runCommandLine(args, out, err);
    out.flush();
    err.flush();
    return code;
}

} // namespace telvor::cli
