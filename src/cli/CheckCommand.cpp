#include "CommandLine.h"

#include "model/Model.h"
#include "model/ModelCounts.h"
#include "reading/InputReader.h"
#include "reading/ReaderTextTable.h"
#include "report/CustomTextTable.h"

namespace telvor::cli {

namespace {

void printCheckHelp(QTextStream &s)
{
    s << "Usage: telvor-cli check [--all-messages] [--conc 0|1] [--stats] FILE...\n\n"
         "Reads all FILEs as one load (inputs numbered 1, 2, ... in the order given) and writes each\n"
         "input's log beside it as FILE.log (UTF-8, overwritten). Prints one line per input:\n"
         "  FILE: N errors, M warnings\n"
         "or why the input could not be read. Inputs are never changed.\n\n"
         "Options:\n"
         "  --all-messages  list every message in the logs (by default at most 100 of each kind)\n"
         "  --conc 0|1      how CONC lines are joined: 0 puts nothing between the joined texts,\n"
         "                  1 puts one space (by default the file's source program decides)\n"
         "  --stats         after the inputs, print what the load built: persons, families,\n"
         "                  records by type, citations and event references\n"
         "  --help          show this text\n\n"
         "Exit status: 0 when every input was read, 1 when any input could not be opened or held\n"
         "no valid GEDCOM data, 2 on a usage error.\n";
}

} // namespace

int runCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    bool allMessages = false;
    bool stats = false;
    QString conc;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == u"--help" || arg == u"-h") {
            printCheckHelp(out);
            return ExitOk;
        }
        if (arg == u"--all-messages") {
            allMessages = true;
        } else if (arg == u"--stats") {
            stats = true;
        } else if (arg == u"--conc") {
            if (i + 1 >= args.size() || (args[i + 1] != u"0" && args[i + 1] != u"1")) {
                err << "telvor-cli check: --conc takes 0 or 1\n";
                return ExitUsage;
            }
            conc = args[++i];
        } else if (arg == u"--") {
            files += args.mid(i + 1);
            break;
        } else if (arg.startsWith(u"--")) {
            err << "telvor-cli check: unknown option '" << arg << "'\n\n";
            printCheckHelp(err);
            return ExitUsage;
        } else {
            files.append(arg);
        }
    }
    if (files.isEmpty()) {
        err << "telvor-cli check: no input files\n\n";
        printCheckHelp(err);
        return ExitUsage;
    }

    CustomTextTable table;
    table.rebuild();
    if (allMessages)
        table.SetCustomText(QStringLiteral("~XLOGMAX"), table.GetCustomText(QStringLiteral("~XLOGMAX")), false);
    ReaderTextTable readerTable(table);
    Model model;
    model.InitModel();
    InputReader reader(readerTable, &readerTable);
    reader.setModel(&model);
    int exitCode = ExitOk;
    for (qsizetype i = 0; i < files.size(); ++i) {
        InputSettings settings;
        settings.inputNumber = int(i + 1);
        settings.concCell = conc;
        const InputReadResult result = reader.read(files[i], settings);
        table.rememberCounts();
        if (!result.opened) {
            out << files[i] << ": cannot be read: " << result.error << "\n";
            exitCode = ExitInputFailed;
        } else if (!result.hadRecord) {
            out << files[i] << ": no valid GEDCOM data\n";
            exitCode = ExitInputFailed;
        } else {
            out << files[i] << ": " << result.errors << (result.errors == 1 ? " error, " : " errors, ")
                << result.warnings << (result.warnings == 1 ? " warning" : " warnings") << "\n";
        }
    }
    if (stats)
        out << ModelCountsText(CountModel(model));
    return exitCode;
}

} // namespace telvor::cli
