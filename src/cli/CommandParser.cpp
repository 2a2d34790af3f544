/*
 * Wraps Qt's parser so that a command of telvor-cli can end by returning an exit code instead of
 * leaving the process. Parsing, errors and help all meet in helpText(), which rewrites Qt's text
 * for the command.
 */
#include "CommandParser.h"

#include "CommandLine.h"

namespace telvor::cli {

CommandParser::CommandParser(const QString &command, const QString &description, const QString &epilogue)
    : m_command(command), m_epilogue(epilogue),
      m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this text."))
{
    m_parser.setApplicationDescription(description);
    // "-abc" is read as the one option "abc", not as a, b and c.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOption(m_help);
}

std::optional<int> CommandParser::parse(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Qt skips the first entry as the program name, so one is put in front; otherwise the first
    // real argument would be lost.
    if (!m_parser.parse(QStringList{QStringLiteral("telvor-cli")} + args))
        return usageError(m_parser.errorText(), err);
    if (m_parser.isSet(m_help)) {
        out << helpText();
        return ExitOk;
    }
    return std::nullopt;
}

int CommandParser::usageError(const QString &message, QTextStream &err) const
{
    err << "telvor-cli " << m_command << ": " << message << "\n\n" << helpText();
    return ExitUsage;
}

// Qt's text names the running program in its usage line; ours names the command, and leaves out
// "[options]" when --help is the only one.
QString CommandParser::helpText() const
{
    QString text = m_parser.helpText();
    const qsizetype lineEnd = text.indexOf(u'\n');
    const QString usage = text.left(lineEnd);
    // In "Usage: prog [options] FILE" the colon is at 5, so the search starts at 7, on the program
    // name, and finds the space before "[options]".
    const qsizetype afterProgram = usage.indexOf(u' ', usage.indexOf(u':') + 2);
    QString arguments = afterProgram < 0 ? QString() : usage.mid(afterProgram);
    if (!m_hasOptions)
        arguments.remove(QStringLiteral(" [options]"));
    // The old line break stays in place, so the added one leaves a blank line after the usage.
    text.replace(0, lineEnd, QStringLiteral("Usage: telvor-cli ") + m_command + arguments + u'\n');
    if (!m_epilogue.isEmpty())
        text += u'\n' + m_epilogue;
    return text;
}

} // namespace telvor::cli
