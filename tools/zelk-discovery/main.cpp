// zelk-discovery: the command-line side of Zelk Device Discovery, on the same core as the window.

#include "discovery_tool.h"
#include "standard_output.h"

#include <QCoreApplication>

int main(int argc, char *argv[]) {
    zelk::cli::standard_output::keepBytesAsTheyAre();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelk-discovery"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELK_VERSION));
    return zelk::cli::discovery_tool::run(QCoreApplication::arguments().mid(1));
}
