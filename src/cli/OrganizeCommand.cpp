/*
 * Writes an organize file from GEDCOM files and choices given on the command line. The load has to
 * run first, because the person keys can be checked only against the model it builds. The choices
 * then go into the load's organize state, which is copied to a settings store and saved. The outer
 * function only picks the subcommand.
 */
#include "CommandLine.h"

#include "CliLoad.h"
#include "organize/SettingsStore.h"

#include <algorithm>

namespace telvor::cli {

namespace {

void printOrganizeOverview(QTextStream &s)
{
    s << "Usage: telvor-cli organize save [OPTIONS] -o F.tlv FILE...\n\n"
         "Organize files (.tlv) keep a set of GEDCOM files with every display setting.\n\n"
         "Commands:\n"
         "  save      read FILEs and write the organize file of that state\n\n"
         "Run 'telvor-cli organize save --help' for its options.\n";
}

// Reads the files as one load, heads families with the people named, and writes the organize file.
int runOrganizeSave(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandParser command(
        QStringLiteral("organize save"),
        QStringLiteral("Reads all FILEs as one load (a log is written beside each, as by 'check'), gives each its\n"
                       "default id, heads the report with the families of the people named by --families (keys\n"
                       "as 'people' prints them, e.g. 1@I1@) and writes the organize file of that state."),
        QStringLiteral("Exit status: 0 when the file was written and every input was read, 1 when an input could\n"
                       "not be read or the file could not be written, 2 on a usage error.\n"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The organize file to write (replaced when it exists)."),
                                    QStringLiteral("F.tlv"));
    const FamilyChoiceOptions choice;
    const QCommandLineOption &families = choice.families;
    command.addOption(output);
    command.addOption(families);
    command.addOption(choice.order);
    // Without --organize here, options.parse() insists on at least one FILE.
    LoadOptions::addTo(command, false);
    LoadOptions options;
    if (const std::optional<int> ended = options.parse(command, args, out, err))
        return *ended;
    const QString target = command.parser().value(output);
    // Also catches an -o given with an empty name; checked before the load, so no time is spent
    // reading inputs in vain.
    if (target.isEmpty())
        return command.usageError(QStringLiteral("-o F.tlv names the file to write"), err);
    // The -2 for a bad value must be refused before max() below, which would turn it into 0 just
    // as it does the -1 for an option not given.
    int ordering = choice.orderGiven(command.parser());
    if (ordering == -2)
        return command.usageError(FamilyChoiceOptions::badOrderText(), err);
    ordering = std::max(ordering, 0);

    // Status lines go to err as well, so this command writes nothing but its help to out.
    CliLoad load(options, err, err);
    // A failed input does not end the command: the file is still written, and this code is
    // returned at the end.
    const int loaded = load.run();
    OrganizeState &state = load.organize();
    // "1@I1@, 2@I5@," gives two keys: the empty part is skipped and the space trimmed. Their order
    // is the order in which the families are added.
    for (const QString &key : command.parser().value(families).split(u',', Qt::SkipEmptyParts)) {
        const QString person = key.trimmed();
        // Ends before the store is saved, so no organize file is written for an unknown key,
        // though the load has already run.
        if (!load.model().FindPerson(person))
            return command.usageError(QStringLiteral("no person ") + person + QStringLiteral(" in the inputs"), err);
        state.AddToOrganizeFamiliesList(person);
    }
    state.SetWithinFamilies(NumberingSettings::Ordering(ordering));

    TElIniFile store;
    store.setHeader(OrganizeFileHeader());
    store.setTextFile(target);
    // The same call with "Load" reads a store into the state in CliLoad; "Set" goes the other way.
    // The header and target are set first, and save() comes last.
    state.LoadSetOrganizeInfo(store, QStringLiteral("Set"), QString());
    const StoreResult saved = store.save();
    // A failed save replaces the load's own result with 1.
    if (!saved.ok()) {
        err << "telvor-cli organize save: " << saved.error << "\n";
        return ExitInputFailed;
    }
    return loaded;
}

} // namespace

// Looks only at the first word: help for the group is answered here, while "save --help" reaches
// the subcommand's parser.
int runOrganizeCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty()) {
        printOrganizeOverview(err);
        return ExitUsage;
    }
    if (args.first() == u"--help" || args.first() == u"-h") {
        printOrganizeOverview(out);
        return ExitOk;
    }
    if (args.first() == u"save")
        return runOrganizeSave(args.mid(1), out, err);
    err << "telvor-cli organize: unknown command '" << args.first() << "'\n\n";
    printOrganizeOverview(err);
    return ExitUsage;
}

} // namespace telvor::cli
