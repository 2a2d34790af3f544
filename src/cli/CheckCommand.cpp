#include "CommandLine.h"

namespace telvor::cli {

int runCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    err << "telvor-cli check: not available yet\n";
    return ExitUsage;
}

} // namespace telvor::cli
