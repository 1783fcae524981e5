/*
 * Checks the picture loader and the box that shows its result, against a local server and a
 * temporary cache folder. init() creates both anew for each test, so no picture or request count
 * carries over. The loader is judged by the image it returns and by the server's request count,
 * the box by the pixels it draws and its visible labels. Replies can be held back, which makes the
 * loading state last long enough to be examined.
 */
#include "local_picture_server.h"
#include "task_test_support.h"
#include "ui/kit/progress_spinner.h"
#include "ui/theme/current_theme.h"
#include "ui/widgets/discovery/product_picture_box.h"
#include "ui/widgets/discovery/product_picture_loader.h"

#include <QBuffer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zelk;
using namespace Qt::StringLiterals;

namespace {

// Builds a real PNG in memory, filled with the red that showsPicture() later looks for.
QByteArray pngOf(const QSize &size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage loadNow(ProductPictureLoader &loader, const QUrl &url) {
    QImage result;
    // Drives the coroutine from ordinary test code. The lambda takes its values as parameters
    // instead of captures, because parameters live in the coroutine's frame while captures would
    // die with the temporary lambda. The result is written through a reference to the local
    // variable.
    task_test_support::finish(
        [](ProductPictureLoader &loader, QUrl url, QImage &result) -> QCoro::Task<> {
            result = co_await loader.load(url);
        }(loader, url, result));
    return result;
}

// Needs the exact text on a visible label, so a message that exists but is hidden doesn't count.
bool showsText(QWidget *root, const QString &text) {
    for (const QLabel *label : root->findChildren<QLabel *>())
        if (label->text() == text && label->isVisible())
            return true;
    return false;
}

// Whether the widget, as drawn, holds a pixel of about that colour.
bool drawsColour(QWidget *widget, const QColor &colour) {
    // The three channel differences may add up to 6, which allows for slight drawing changes:
    // (252, 2, 1) still passes for pure red, as 3 + 2 + 1 = 6. One such pixel is enough.
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <=
                6)
                return true;
        }
    return false;
}

// The spinner turns in accent green; the served pictures are red.
bool showsSpinner(QWidget *box) {
    return drawsColour(box, AppTheme::accentGreen());
}

bool showsPicture(QWidget *box) {
    return drawsColour(box, Qt::red);
}

} // namespace

// Product pictures: downloaded once, then shown from the disk cache, also without a network.
class TestProductPicture : public QObject {
    Q_OBJECT

    CurrentTheme theme;
    std::unique_ptr<QTemporaryDir> cacheFolder;
    std::unique_ptr<LocalPictureServer> server;

private Q_SLOTS:
    void init() {
        cacheFolder = std::make_unique<QTemporaryDir>();
        server = std::make_unique<LocalPictureServer>();
        server->files.insert(u"/devices/12.png"_s, pngOf(QSize(40, 30)));
        // Has a picture's name but not its contents, so it is served without error and fails only
        // when decoded.
        server->files.insert(u"/devices/13.png"_s, QByteArrayLiteral("<html>no picture</html>"));
    }

    void cleanup() {
        server.reset();
        cacheFolder.reset();
    }

    void aPictureSeenOnceShowsAgainWithoutTheNetwork() {
        const QUrl url = server->urlOf(u"/devices/12.png"_s);
        {
            // The inner scope destroys this loader before the next one is made. The second load
            // thus can't use anything held in memory and has to find the picture in the cache
            // folder.
            ProductPictureLoader loader(cacheFolder->path());
            QCOMPARE(loadNow(loader, url).size(), QSize(40, 30));
        }
        QCOMPARE(server->requests, 1);

        server->stop();
        ProductPictureLoader afterRestart(cacheFolder->path());
        QCOMPARE(loadNow(afterRestart, url).size(), QSize(40, 30));
        // Still one request: the second loader got its image without reaching the server.
        QCOMPARE(server->requests, 1);
    }

    void unavailablePicturesGiveNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("serverRunning");
        QTest::newRow("no address") << QString() << true;
        QTest::newRow("no such file") << u"/devices/99.png"_s << true;
        QTest::newRow("not a picture") << u"/devices/13.png"_s << true;
        // The same picture loads in other tests; here the cache folder is new and the server is
        // stopped, so neither source has it.
        QTest::newRow("nothing cached and no server") << u"/devices/12.png"_s << false;
    }

    void unavailablePicturesGiveNothing() {
        QFETCH(QString, path);
        QFETCH(bool, serverRunning);
        if (!serverRunning)
            server->stop();
        ProductPictureLoader loader(cacheFolder->path());
        // An empty path stands for a device with no picture address and becomes an empty QUrl.
        const QUrl url = path.isEmpty() ? QUrl() : server->urlOf(path);
        QVERIFY(loadNow(loader, url).isNull());
    }

    void boxShowsASpinnerThenThePicture() {
        // Set before the box is made, so the request is already held when it arrives and the
        // spinner stays until release().
        server->holdReplies = true;
        ProductPictureLoader loader(cacheFolder->path());
        ProductPictureBox box(theme, server->urlOf(u"/devices/12.png"_s), loader);
        box.resize(500, ProductPictureBox::boxHeight);
        box.show();
        // Waits until the server has the request, so the spinner is checked while a download is
        // really under way.
        QTRY_COMPARE(server->requests, 1);
        QVERIFY(showsSpinner(&box));
        QVERIFY(!showsPicture(&box));

        server->release();
        QTRY_VERIFY(showsPicture(&box));
        QVERIFY(!showsSpinner(&box));
        QVERIFY(!showsText(&box, u"Imagem indisponível"_s));
    }

    void boxWithoutAPictureSaysSo() {
        // Declared before the box, so it is destroyed after it and outlives the box that uses it.
        ProductPictureLoader loader(cacheFolder->path());
        ProductPictureBox box(theme, server->urlOf(u"/devices/99.png"_s), loader);
        box.show();
        QTRY_VERIFY(showsText(&box, u"Imagem indisponível"_s));
        // The failure has to end the waiting state as well: the message replaces the spinner.
        QVERIFY(!showsSpinner(&box));
    }
};

QTEST_MAIN(TestProductPicture)
#include "tst_product_picture.moc"
