/*
 * Shows what the date code makes of each text on the command line. Every text is validated once,
 * and the stored value that results, not the text as typed, is then formatted in both styles and
 * turned into a first and last day. No GEDCOM file is read.
 */
#include "CommandLine.h"
#include "CommandParser.h"

#include "model/DateDefaultTexts.h"
#include "model/DateFormatting.h"
#include "model/DateInterval.h"
#include "model/DateValidation.h"

namespace telvor::cli {

namespace {

// A day as YYYYMMDD, or "open" where the value sets no bound on that side.
QString dayText(int day) { return day == DayBounds::Unknown ? QStringLiteral("open") : QString::number(day); }

// Prints one labelled line per result. The value, display, gedcom and interval lines appear even
// for a refused text; message lines depend on the repairs made, and the problem line on the
// refusal.
void printDate(const QString &text, QTextStream &out)
{
    const TextSource &texts = DateDefaultTexts::instance();
    const DateValidation date = validateDate(text);
    const DayBounds bounds = dateInterval(date.value);
    out << '"' << text << "\"\n";
    out << "value: " << date.value << '\n';
    out << "display: " << formatDate(date.value, DateStyle::Display, texts) << '\n';
    out << "gedcom: " << formatDate(date.value, DateStyle::Gedcom) << '\n';
    out << "interval: " << dayText(bounds.low) << ' ' << dayText(bounds.high) << '\n';
    for (const QString &message : date.messages)
        out << "message: " << message << '\n';
    // The key is printed with its default text, so the problem can also be found by its key.
    if (date.isRefused())
        out << "problem: " << date.problemKey << ' ' << texts.defaultCustomText(date.problemKey) << '\n';
}

} // namespace

int runDateCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandParser command(
        QStringLiteral("date"),
        QStringLiteral("Validates each TEXT as the value of a GEDCOM DATE line and prints what is stored for it,\n"
                       "its display and GEDCOM forms, its first and last possible day (\"open\" where a date has no\n"
                       "bound on that side or cannot be placed), and each repair made or the problem that makes\n"
                       "it unusable."));
    // Once the first TEXT is seen, a later argument that starts with a dash is taken as another
    // TEXT and not as an unknown option.
    command.parser().setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    command.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("A DATE value, quoted as one argument."),
                                  QStringLiteral("TEXT..."));
    if (const std::optional<int> ended = command.parse(args, out, err))
        return *ended;
    const QStringList texts = command.parser().positionalArguments();
    // No text at all is a usage error: the help goes to err and the code is 2.
    if (texts.isEmpty()) {
        err << command.helpText();
        return ExitUsage;
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // A blank line separates the blocks, with none before the first.
        if (i > 0)
            out << '\n';
        printDate(texts[i], out);
    }
    // A refused date is a result, not a failure, so the code is still 0.
    return ExitOk;
}

} // namespace telvor::cli
