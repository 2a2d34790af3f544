#pragma once

#include "CommandParser.h"
#include "organize/OrganizeState.h"
#include "process/ModelPersonNames.h"
#include "process/OrganizeGedcomRows.h"
#include "process/OrganizeReportSteps.h"
#include "process/ProcessingDriver.h"
#include "texts/AnsiCodePage.h"
#include "texts/CustomTextTable.h"

#include <QList>
#include <QStringList>
#include <QTextStream>

namespace telvor::cli {

// --families and --order: the people whose families head the report and the order within families,
// for the commands that make an organize state from the command line.
struct FamilyChoiceOptions {
    const QCommandLineOption families{QStringLiteral("families"),
                                      QStringLiteral("Person keys (as 1@I1@) whose families head the report, in this "
                                                     "order; without it only Related Through Marriage and Everyone follow."),
                                      QStringLiteral("KEY,KEY...")};
    const QCommandLineOption order{QStringLiteral("order"),
                                   QStringLiteral("Families around a chosen person: 0 Down from Ancestors (the default), "
                                                  "1 Surname Order, 2 Up to Ancestors, 3 Descendants Only."),
                                   QStringLiteral("0|1|2|3")};

    // The --order given, -1 when it is not given, or -2 when it is not 0, 1, 2 or 3.
    int orderGiven(const QCommandLineParser &parser) const;
    static QString badOrderText() { return QStringLiteral("--order takes 0, 1, 2 or 3"); }
};

// The options every command that reads GEDCOM files understands.
struct LoadOptions {
    bool allMessages = false;
    QString conc;
    AnsiCodePage codePage = AnsiCodePage::standard();
    QString organizeFile; // loaded before the files named on the command line
    QString languageFile;
    QStringList files;

    // Adds the load options to a command's parser; `withOrganize` adds --organize as well.
    static void addTo(CommandParser &parser, bool withOrganize);
    // Parses a command's arguments and takes the load options it found (the positional arguments are
    // the files). Returns the exit code when the command ends here: after --help, a usage error, a
    // bad value, or no input files (neither FILEs nor an organize file).
    std::optional<int> parse(CommandParser &command, const QStringList &args, QTextStream &out, QTextStream &err);
    bool read(const QCommandLineParser &parser, QString *error);

    // Epilogue of the commands that read files.
    static QString exitStatusText();
};

// One load as the program would make it: an organize file first when one is named (its GEDCOM rows,
// families, numbering, texts and print flags), then the files named on the command line as rows
// added after its own; a log beside each input (and beside the organize file), one status line per
// input, a gauge on a terminal, Ctrl+C to stop at the next line. Commands that read files and report
// on them (check, people, organize save, the report) all load through it.
class CliLoad : public DriverHost {
public:
    CliLoad(const LoadOptions &options, QTextStream &status, QTextStream &err);

    // The organize file or language file could not be read: why (run() then reads nothing).
    const QString &setupError() const { return m_setupError; }
    CustomTextTable &table() { return m_table; }
    OrganizeState &organize() { return m_state; }
    Model &model() { return m_driver.model(); }
    // The load's driver: a command that goes on to a report hands it its steps and settings before run().
    ProcessingDriver &driver() { return m_driver; }
    // Switches a print flag for this load (married names, the message cap), over what an organize
    // file says.
    void setTextPrinted(const QString &key, bool printed);
    // Runs the load; the exit code: 0 when every checked input was read, 1 otherwise.
    int run();

    QString openDialogFolder() const override { return m_organizeFolder; }
    void inputRead(int row, const QString &path, const InputReadResult &result) override;

private:
    void prepareTable();
    void loadOrganizeFile();
    void addFiles();

    const LoadOptions &m_options;
    QTextStream &m_status;
    QTextStream &m_err;
    QString m_setupError;
    QString m_organizeFolder;
    CustomTextTable m_table;
    PendingLevel m_pending;
    OrganizeState m_state;
    OrganizeGedcomRows m_rows;
    ProcessingDriver m_driver;
    OrganizeReportSteps m_steps;
    ModelPersonNames m_names;
    // Per GEDCOM row: the name the status line uses, whether it was to be read, whether it was reported.
    QStringList m_rowNames;
    QList<bool> m_checkedAtStart;
    QList<bool> m_reported;
    bool m_allRead = true;
};

} // namespace telvor::cli
