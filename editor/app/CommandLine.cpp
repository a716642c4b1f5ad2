// SPDX-License-Identifier: GPL-3.0-or-later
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

// The toolkit's own options, which the application object reads and removes later: with a value
// (the next argument, or after "="), and without. Either may be written with one dash or two.
const QStringList ToolkitOptionsWithValue = {
    QStringLiteral("platform"),
    QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"),
    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),
    QStringLiteral("session"),
    QStringLiteral("display"),
    QStringLiteral("geometry"),
    QStringLiteral("name"),
    QStringLiteral("title"),
    QStringLiteral("style"),
    QStringLiteral("stylesheet"),
    QStringLiteral("qmljsdebugger"),
};
const QStringList ToolkitFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                  QStringLiteral("nograb"), QStringLiteral("dograb"),
                                  QStringLiteral("sync")};

// The arguments without the toolkit's options, so that the editor's parser does not refuse them.
QStringList WithoutToolkitOptions(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (i == 0 || argument == QStringLiteral("--") || !argument.startsWith(QLatin1Char('-'))) {
            kept.append(argument);
            if (argument == QStringLiteral("--")) {
                kept.append(arguments.mid(i + 1));
                break;
            }
            continue;
        }
        QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool valueAttached = equals >= 0;
        name.truncate(valueAttached ? equals : name.size());
        if (ToolkitOptionsWithValue.contains(name)) {
            if (!valueAttached) {
                ++i; // the value
            }
        } else if (!ToolkitFlags.contains(name) || valueAttached) {
            kept.append(argument);
        }
    }
    return kept;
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
    // Not the parser's own help option, which brings --help-all, the toolkit's options too:
    // those are read later, by the application object, and are not known yet.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The resource file to open first (a path or a "
                                                "file:// URI)."),
                                 QStringLiteral("[FILE.PIG]"));
    // The usage names the program as it was called.
    const QString usage = parser.helpText();

    if (!parser.parse(WithoutToolkitOptions(QCoreApplication::arguments()))) {
        return Ends(ExitStatus::UsageError,
                    QStringLiteral("quorvel: ") + parser.errorText() + QLatin1Char('\n') + usage);
    }
    if (parser.isSet(help)) {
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
