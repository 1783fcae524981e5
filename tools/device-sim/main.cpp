// device-sim: plays one or many Zelk devices on the network, for trying the application without
// hardware and for the discovery tests and benchmark.

#include "device_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    // The parser takes the arguments from this object. No event loop is started, since run()
    // blocks on its own.
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    // The keys and escapes listed here are read by SimulatedDevice::fromDescription, so a new key
    // has to be added in both places. A double backslash in this literal prints as one.
    parser.setApplicationDescription(QStringLiteral(
        "Answers the discovery probe of Zelk Device Discovery as one or many simulated devices.\n"
        "\n"
        "A --device description is a list of key=value pairs separated by commas (a backslash\n"
        "escapes a comma; \\n \\r \\0 and \\xHH stand for those bytes):\n"
        "  from=ADDRESS  local IPv4 address the reply is sent from (default: chosen by the "
        "system)\n"
        "  host= mac= hardware= model= os= port=   the values of the reply's lines\n"
        "  lines=N       how many lines to send: 2, 4, 5 or 6 (the default) give a valid reply\n"
        "                shape, any other number a malformed one\n"
        "  crlf=1        end the lines with CR LF\n"
        "  nul=N         append N NUL bytes\n"
        "  raw=TEXT      send exactly TEXT instead of the lines"));
    parser.addHelpOption();
    const QCommandLineOption listen(
        QStringLiteral("listen"),
        QStringLiteral("Address to hear probes on. 255.255.255.255 (the default) hears broadcasts "
                       "only and leaves an application on the same machine its replies; 0.0.0.0 "
                       "also hears probes sent straight to this machine."),
        QStringLiteral("address"), QStringLiteral("255.255.255.255"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Probe port."),
                                  QStringLiteral("port"), QStringLiteral("30303"));
    const QCommandLineOption device(QStringLiteral("device"),
                                    QStringLiteral("A simulated device (repeatable)."),
                                    QStringLiteral("description"));
    const QCommandLineOption generate(QStringLiteral("generate"),
                                      QStringLiteral("Add N generated devices with distinct MACs."),
                                      QStringLiteral("N"));
    // Each address must belong to this machine, because a socket is bound to it; otherwise open()
    // fails.
    const QCommandLineOption generateFrom(
        QStringLiteral("generate-from"),
        QStringLiteral("Comma-separated addresses that generated devices answer from, in turn."),
        QStringLiteral("addresses"));
    const QCommandLineOption repeat(QStringLiteral("repeat"),
                                    QStringLiteral("Send every reply N times per probe."),
                                    QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption once(QStringLiteral("once"),
                                  QStringLiteral("Exit after answering one probe."));
    // Silences the line for each probe only; the line at the start and the errors still appear.
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Print nothing for each probe."));
    parser.addOptions({listen, port, device, generate, generateFrom, repeat, once, quiet});
    // Ends the process itself for --help or an unknown option, so the code below sees only options
    // declared above.
    parser.process(application);

    DeviceSimulator simulator;
    simulator.listenAddress = parser.value(listen);
    simulator.port = static_cast<quint16>(parser.value(port).toUInt());
    // Text that is not a number reads as 0 and is raised to 1, as are negative numbers, so each
    // probe gets at least one round.
    simulator.repeat = qMax(1, parser.value(repeat).toInt());
    simulator.once = parser.isSet(once);
    simulator.quiet = parser.isSet(quiet);
    // Described devices come before generated ones, and replies go out in that order.
    for (const QString &description : parser.values(device)) {
        QString error;
        simulator.devices.append(SimulatedDevice::fromDescription(description, &error));
        // A device comes back even when its description has an unknown key, so the error text is
        // the only sign. Exit status 2 means a bad description; 1 means a socket failed.
        if (!error.isEmpty()) {
            std::fprintf(stderr, "device-sim: %s\n", qPrintable(error));
            return 2;
        }
    }
    // Skipping empty parts makes a missing option an empty list, not a list with one empty
    // address.
    const QStringList fromAddresses = parser.value(generateFrom).split(u',', Qt::SkipEmptyParts);
    // Without --generate the text is empty and reads as 0, so the loop adds nothing.
    const int generatedCount = parser.value(generate).toInt();
    // Addresses are dealt in turn: with two of them, devices 0, 2 and 4 use the first and 1 and 3
    // the second. The empty list is tested first because the remainder would otherwise divide by
    // zero.
    for (int i = 0; i < generatedCount; ++i)
        simulator.devices.append(SimulatedDevice::generated(
            i, fromAddresses.isEmpty() ? QString() : fromAddresses.at(i % fromAddresses.size())));
    // With neither --device nor --generate, one device with default values answers.
    if (simulator.devices.isEmpty())
        simulator.devices.append(SimulatedDevice());

    if (!simulator.open())
        return 1;
    // Returns 0 after the one probe of --once and 1 when receiving fails; otherwise it runs until
    // the process is stopped.
    return simulator.run();
}
