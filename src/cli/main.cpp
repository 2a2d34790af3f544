/*
 * Starts Qt and returns runCommandLine's result for the arguments after the program name.
 */
#include "CommandLine.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("telvor-cli"));
    return telvor::cli::runCommandLine(QCoreApplication::arguments().mid(1));
}
