#pragma once

#include <QImage>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

#include <QCoroTask>

#include <chrono>

class QNetworkAccessManager;

namespace zelk {

// Downloads product pictures and keeps them in a disk cache, so a picture seen once shows
// again without a network (installers often work on isolated networks).
class ProductPictureLoader : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds transferTimeout{15};

    // Where the program keeps the pictures: under the user's cache folder.
    static QString defaultCacheDirectory();

    explicit ProductPictureLoader(const QString &cacheDirectory, QObject *parent = nullptr);

    // The picture at url, or a null image when it cannot be had (no address, no network and
    // nothing cached, no such file, not a picture).
    QCoro::Task<QImage> load(QUrl url);

private:
    QCoro::Task<QImage> fetch(QUrl url, QNetworkRequest::CacheLoadControl source);

    QNetworkAccessManager *const m_network;
};

} // namespace zelk
