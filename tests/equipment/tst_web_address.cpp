/*
 * Checks which address texts may be opened, by running one function over a table of addresses,
 * each with the host it is expected to lead to. The rows that pass have http or https, that very
 * host, a colon and a port, and nothing after it. The other rows each break one part of this form.
 */
#include "core/domain/entities/web_address.h"

#include <QTest>

using namespace zelk;

// The check both tabs make before an address goes to the browser.
class TestWebAddress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyAPlainWebAddressOfTheExpectedHostOpens_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("opens");
        QTest::newRow("http, address and port") << "http://10.0.0.6:80"
                                                << "10.0.0.6" << true;
        QTest::newRow("https and a host name") << "https://rack-1.local:8443"
                                               << "rack-1.local" << true;
        QTest::newRow("highest port") << "http://10.0.0.6:65535"
                                      << "10.0.0.6" << true;
        // With 65535 above and 65536 below, this row fixes the range of ports as 1 to 65535.
        QTest::newRow("port 0") << "http://10.0.0.6:0"
                                << "10.0.0.6" << false;
        QTest::newRow("port past the range") << "http://10.0.0.6:65536"
                                             << "10.0.0.6" << false;
        // QString's number conversion would read "+80" as 80, so the port has to be checked as
        // digits too.
        QTest::newRow("port with a sign") << "http://10.0.0.6:+80"
                                          << "10.0.0.6" << false;
        QTest::newRow("no port") << "http://10.0.0.6:"
                                 << "10.0.0.6" << false;
        // In a URL the text before the @ is user information, so this one leads to evil.example
        // although it begins with the expected host.
        QTest::newRow("user information before another host") << "http://10.0.0.6:80@evil.example"
                                                              << "10.0.0.6" << false;
        // Here the expected host holds the same odd text as the address, so comparing the two
        // would pass; the host itself has to be refused.
        QTest::newRow("user information before the host") << "http://admin@10.0.0.6:80"
                                                          << "admin@10.0.0.6" << false;
        QTest::newRow("a path") << "http://10.0.0.6:80/"
                                << "10.0.0.6" << false;
        QTest::newRow("a query") << "http://10.0.0.6:80?x=1"
                                 << "10.0.0.6" << false;
        QTest::newRow("a fragment") << "http://10.0.0.6:80#top"
                                    << "10.0.0.6" << false;
        QTest::newRow("another scheme") << "ftp://10.0.0.6:21"
                                        << "10.0.0.6" << false;
        QTest::newRow("a scheme in the address") << "http://http://rack/painel:80"
                                                 << "http://rack/painel" << false;
        QTest::newRow("another host") << "http://10.0.0.7:80"
                                      << "10.0.0.6" << false;
        QTest::newRow("spaces around the address") << "http:// 10.0.0.6 :80"
                                                   << " 10.0.0.6 " << false;
        // The literal holds one backslash. Browsers read it as a slash in http addresses, so where
        // the host ends depends on the reader.
        QTest::newRow("a backslash") << "http://10.0.0.6\\@evil.example:80"
                                     << "10.0.0.6\\@evil.example" << false;
    }

    void onlyAPlainWebAddressOfTheExpectedHostOpens() {
        QFETCH(QString, address);
        QFETCH(QString, host);
        QFETCH(bool, opens);
        QCOMPARE(web_address::isOpenable(address, host), opens);
    }
};

QTEST_GUILESS_MAIN(TestWebAddress)
#include "tst_web_address.moc"
