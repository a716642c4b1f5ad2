// quorvel: the desktop editor for the game's PIG resource file.

#include "common/InterruptCleanup.h"
#include "editor/ui/Artwork.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/QtDialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QUrl>

namespace {

// File managers and launchers may pass the file as a file:// URI (percent-encoded); anything
// else is a path as typed.
std::string CommandLinePath(const QString& argument) {
    const QUrl url(argument, QUrl::StrictMode);
    if (url.isValid() && url.isLocalFile()) {
        return url.toLocalFile().toStdString();
    }
    return argument.toStdString();
}

} // namespace

int main(int argc, char* argv[]) {
    quorvel::InstallInterruptCleanup();
    QApplication app(argc, argv);
    // The application's title: the caption of its error boxes.
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION_TEXT));
    QApplication::setWindowIcon(quorvel::ProgramIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Editor for the bitmaps and sounds of a Descent resource file (PIG)."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The resource file to open first (a path or a "
                                                "file:// URI)."),
                                 QStringLiteral("[FILE.PIG]"));
    parser.process(app);

    quorvel::QtDialogs dialogs;
    quorvel::MainWindowSetup setup;
    setup.dialogs = &dialogs;
    if (!parser.positionalArguments().isEmpty()) {
        setup.commandLinePIG = CommandLinePath(parser.positionalArguments().front());
    }
    quorvel::MainWindow form(setup);
    form.show();
    return app.exec();
}
