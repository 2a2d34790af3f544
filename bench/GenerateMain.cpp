/*
 * Command-line front end that turns the arguments into generator options, writes one file and
 * prints its statistics. Exit code 2 means unusable arguments, 1 a file that could not be opened,
 * and 0 success.
 */
#include "GedcomGenerator.h"

#include <QCoreApplication>
#include <QTextStream>

// telvor-generate [--size MB] [--seed N] [--clean] OUTPUT
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    telvor::bench::GeneratorOptions options;
    QString output;
    // mid(1) drops the program name.
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--size" && i + 1 < args.size())
            options.targetBytes = args[++i].toLongLong() * 1000 * 1000;
        else if (args[i] == u"--seed" && i + 1 < args.size())
            options.seed = args[++i].toULongLong();
        else if (args[i] == u"--clean")
            options.deviations = false;
        else
            output = args[i];
    }
    // toLongLong gives 0 for text that is not a number, so a bad size ends here along with zero
    // and negative ones.
    if (output.isEmpty() || options.targetBytes <= 0) {
        err << "Usage: telvor-generate [--size MB] [--seed N] [--clean] OUTPUT\n";
        return 2;
    }
    const auto stats = telvor::bench::generateGedcomFile(output, options);
    if (stats.bytes == 0) {
        err << "telvor-generate: cannot write " << output << "\n";
        return 1;
    }
    QTextStream(stdout) << output << ": " << stats.bytes << " bytes, " << stats.lines << " lines, " << stats.people
                        << " people, " << stats.families << " families\n";
    return 0;
}
