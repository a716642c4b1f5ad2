#include "editor/app/CommandLine.h"

#include "common/ExitStatus.h"
#include "common/ProgramVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QUrl>

namespace quorvel {
namespace {

// Anything that is not a local file:// URI is a path as typed.
std::string CommandLinePath(const QString& argument) {
    const QUrl url(argument, QUrl::StrictMode);
    if (url.isValid() && url.isLocalFile()) {
        return url.toLocalFile().toStdString();
    }
    return argument.toStdString();
}

EditorCommandLine Ends(int status, const QString& text) {
    EditorCommandLine ended;
    ended.exitStatus = status;
    ended.text = text.toStdString();
    return ended;
}

} // namespace

void SetEditorIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("org.quorvel.Quorvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION_TEXT));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvel.Quorvel"));
}

EditorCommandLine ReadEditorCommandLine(int argc, char* argv[]) {
    const QCoreApplication reader(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Editor for the bitmaps and sounds of a Descent resource file (PIG)."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The resource file to open first (a path or a "
                                                "file:// URI)."),
                                 QStringLiteral("[FILE.PIG]"));
    // The usage names the program as it was called.
    const QString usage = parser.helpText();

    if (!parser.parse(QCoreApplication::arguments())) {
        return Ends(ExitStatus::UsageError,
                    QStringLiteral("quorvel: ") + parser.errorText() + QLatin1Char('\n') + usage);
    }
    // --help-all, which the parser adds beside --help, lists no more: the editor's own options
    // are read before the window system's are known.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        return Ends(ExitStatus::Success, usage);
    }
    if (parser.isSet(version)) {
        return Ends(ExitStatus::Success, QString::fromStdString(VersionNotice("quorvel")));
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return Ends(
            ExitStatus::UsageError,
            QStringLiteral("quorvel: one resource file at a time, not %1\n").arg(files.size()) +
                usage);
    }
    EditorCommandLine run;
    if (!files.isEmpty()) {
        run.pig = CommandLinePath(files.front());
    }
    return run;
}

} // namespace quorvel
