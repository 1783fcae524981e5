#pragma once

#include "core/history/history_records.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <chrono>

namespace zelk::history {

// The connect times of one device over one stretch of time ("chunk"), as a row of fixed-size
// buckets (count, minimum, mean, maximum). Each result is summed into a bucket of every
// resolution at once, so no down-sampling pass is needed: older data is kept only at the
// coarser resolutions, and pruning deletes whole chunks.
//
// A bucket takes 8 bytes: the count as a 16-bit integer (saturating) and the three times as
// half-precision floats in milliseconds (about three significant digits, up to 65 s).
class ConnectTimeChunk {
public:
    struct Resolution {
        int id;
        std::chrono::milliseconds bucketLength;
        int bucketsPerChunk;
        // How long chunks of this resolution are kept.
        std::chrono::milliseconds kept;

        qint64 chunkLengthMs() const { return bucketLength.count() * bucketsPerChunk; }
        qint64 chunkOf(qint64 atMs) const;
    };
    static constexpr int bucketBytes = 8;
    static const std::array<Resolution, 3> &resolutions();

    struct Bucket {
        int count = 0;
        double minimum = 0;
        double mean = 0;
        double maximum = 0;
    };

    ConnectTimeChunk() = default;
    ConnectTimeChunk(const Resolution &resolution, qint64 chunk, QByteArray bytes = {});

    const Resolution &resolution() const { return *m_resolution; }
    qint64 chunk() const { return m_chunk; }
    qint64 startMs() const { return m_chunk * m_resolution->chunkLengthMs(); }
    const QByteArray &bytes() const { return m_bytes; }

    // The bucket that holds atMs, which must lie in this chunk.
    int bucketIndexOf(qint64 atMs) const;
    Bucket bucket(int index) const;
    void setBucket(int index, const Bucket &bucket);
    // The buckets with checks that overlap [fromMs, toMs).
    void appendBuckets(qint64 fromMs, qint64 toMs, QList<ResponseBucket> &out) const;

private:
    const Resolution *m_resolution = nullptr;
    qint64 m_chunk = 0;
    QByteArray m_bytes;
};

} // namespace zelk::history
