// vt-demo OUTDIR [--small]: builds the demo data tree, a complete installation of invented
// contents (question masters, topic lists, figures, textbooks, students list, settings).

#include "core/Globals.h"
#include "core/MessageService.h"
#include "demo/DemoTree.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/DialogScript.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // Drawing needs a GUI application, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitGlobals();
    QTextStream err(stderr);

    const char* const usage = "Uso: vt-demo CARTELLA [--small]\n"
                              "Crea nella CARTELLA (nuova o vuota) l'albero dei dati dimostrativi di Vantorigo.\n";
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        QTextStream(stdout) << usage;
        return 0;
    }
    demo::DemoTreeOptions options;
    options.small = args.removeAll(QStringLiteral("--small")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        err << usage;
        return 2;
    }

    // No message box may wait for a person: whatever one would say is reported here instead.
    setMessages(&windowTools);
    DialogScript noPerson;
    QString error;
    const bool built = demo::buildDemoTree(args.first(), options, &error);
    for (const QString& text : noPerson.shownTexts())
        err << "vt-demo: " << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    if (!built) {
        err << "vt-demo: " << error << '\n';
        return 1;
    }
    QTextStream(stdout) << "Albero dimostrativo creato in " << args.first() << '\n';
    return 0;
}
