/*
 * Gets pictures through a network manager with a disk cache attached. load makes up to two passes
 * through fetch, which differ only in how the cache may be used. Failures are not reported
 * separately: each one ends as a null image, which is also what sends load to its second pass.
 */
#include "ui/widgets/discovery/product_picture_loader.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>

#include <QCoroNetworkReply>

#include <memory>

namespace zelk {

namespace {

constexpr qint64 maximumCacheBytes = 50 * 1024 * 1024;

// The coroutine resumes from the reply's own finished signal, where deleting the reply at once
// would destroy an object still emitting; deleteLater waits for the event loop.
struct LaterDeleter {
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

QString ProductPictureLoader::defaultCacheDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/product-pictures");
}

ProductPictureLoader::ProductPictureLoader(const QString &cacheDirectory, QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)) {
    auto *cache = new QNetworkDiskCache(m_network);
    cache->setCacheDirectory(cacheDirectory);
    cache->setMaximumCacheSize(maximumCacheBytes);
    m_network->setCache(cache);
}

QCoro::Task<QImage> ProductPictureLoader::load(QUrl url) {
    if (url.isEmpty() || !url.isValid())
        co_return QImage();
    // PreferCache takes a stored copy while it is still fresh and otherwise goes to the network;
    // AlwaysCache reads only the cache and fails if nothing is stored.
    QImage picture = co_await fetch(url, QNetworkRequest::PreferCache);
    // Without a network the copy kept earlier is shown, however old it is.
    if (picture.isNull())
        picture = co_await fetch(url, QNetworkRequest::AlwaysCache);
    co_return picture;
}

QCoro::Task<QImage> ProductPictureLoader::fetch(QUrl url,
                                                QNetworkRequest::CacheLoadControl source) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, source);
    // The limit of 15000 ms applies to time without any data moving, so a slow but steady download
    // is not cut off.
    request.setTransferTimeout(int(std::chrono::milliseconds(transferTimeout).count()));
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(m_network->get(request));
    co_await reply.get();
    if (reply->error() != QNetworkReply::NoError)
        co_return QImage();
    // Data that does not decode as a picture gives a null image, the same result as a network
    // error.
    co_return QImage::fromData(reply->readAll());
}

} // namespace zelk
