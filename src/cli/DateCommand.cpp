#include "CommandLine.h"

#include "model/DateDefaultTexts.h"
#include "model/DateFormatting.h"
#include "model/DateInterval.h"
#include "model/DateValidation.h"

namespace telvor::cli {

namespace {

void printUsage(QTextStream &s)
{
    s << "Usage: telvor-cli date TEXT...\n\n"
         "Validates each TEXT as the value of a GEDCOM DATE line and prints what is stored for it,\n"
         "its display and GEDCOM forms, its first and last possible day (\"open\" where a date has no\n"
         "bound on that side or cannot be placed), and\n"
         "each repair made or the problem that makes it unusable.\n";
}

// A day as YYYYMMDD, or "open" where the value sets no bound on that side.
QString dayText(int day) { return day == DayBounds::Unknown ? QStringLiteral("open") : QString::number(day); }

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
    if (date.isRefused())
        out << "problem: " << date.problemKey << ' ' << texts.defaultCustomText(date.problemKey) << '\n';
}

} // namespace

int runDateCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty()) {
        printUsage(err);
        return ExitUsage;
    }
    if (args.size() == 1 && (args.first() == u"--help" || args.first() == u"-h")) {
        printUsage(out);
        return ExitOk;
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (i > 0)
            out << '\n';
        printDate(args[i], out);
    }
    return ExitOk;
}

} // namespace telvor::cli
