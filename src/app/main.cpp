/*
 * Starts the GUI program: sets the application's identity, reads the command line, shows the main
 * window and hands it the files named.
 */
#include "shell/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Telvor"));
    QApplication::setOrganizationName(QStringLiteral("Telvor"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/telvor.svg")));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reads GEDCOM files and shows them as one hyperlinked report."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("An organize file (.tlv) and GEDCOM files (.ged) to open together."),
                                 QStringLiteral("[FILE.tlv] [FILE.ged ...]"));
    // Ends the process itself after --help or an unknown option, so no window is made then.
    parser.process(app);

    telvor::gui::MainWindow window;
    window.show();
    // The lambda below takes its own copy of this list, as it runs only inside exec().
    const QStringList files = parser.positionalArguments();
    // The files open once the window is up and the event loop runs.
    QTimer::singleShot(0, &window, [&window, files] { window.start(files); });
    return app.exec();
}
