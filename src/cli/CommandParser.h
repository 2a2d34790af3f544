#pragma once

#include <QCommandLineParser>
#include <QTextStream>

#include <optional>

namespace telvor::cli {

// The options and arguments of one command, with its --help text generated from them.
class CommandParser {
public:
    // `command` as typed after the program name ("check", "organize save"); `epilogue` follows the
    // generated help (exit status and the like).
    CommandParser(const QString &command, const QString &description, const QString &epilogue = QString());

    QCommandLineParser &parser() { return m_parser; }
    const QCommandLineParser &parser() const { return m_parser; }
    void addOption(const QCommandLineOption &option)
    {
        m_parser.addOption(option);
        m_hasOptions = true;
    }
    void addPositionalArgument(const QString &name, const QString &description, const QString &syntax)
    {
        m_parser.addPositionalArgument(name, description, syntax);
    }

    // Parses the arguments after the command's name. Returns the exit code when the command ends
    // here: 0 after printing the help to `out`, the usage error code after printing why (and the
    // help) to `err`. Nothing when the command is to run.
    std::optional<int> parse(const QStringList &args, QTextStream &out, QTextStream &err);
    // A usage error found after parsing: printed with the help; returns the usage error code.
    int usageError(const QString &message, QTextStream &err) const;

    QString helpText() const;
    QString name() const { return m_command; }

private:
    QString m_command;
    QString m_epilogue;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    bool m_hasOptions = false; // beyond --help
};

} // namespace telvor::cli
