/*
 * Packs response-time statistics into fixed-size chunks of buckets, at three resolutions from five
 * minutes to a day. Each bucket is four little-endian 16-bit fields: a count, then the minimum,
 * mean and maximum as half-precision floats. Callers find the chunk for a time with chunkOf, the
 * bucket within it with bucketIndexOf, and read or replace buckets by index; a count of zero marks
 * an empty bucket.
 */
#include "core/history/connect_time_chunk.h"

#include <QFloat16>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace zelk::history {

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;

// 5-minute buckets for a week, hourly for 90 days, daily for a year: see the README's budget.
const std::array<ConnectTimeChunk::Resolution, 3> allResolutions{{
    {0, minutes(5), 12, days(7)},
    {1, hours(1), 24, days(90)},
    {2, days(1), 32, days(366)},
}};

// 65504 is the largest finite half-precision value; anything above would become infinity.
// Precision falls as values grow: between 2048 and 4096 only even numbers can be held.
quint16 halfBits(double milliseconds) {
    const qfloat16 half(float(std::clamp(milliseconds, 0.0, 65504.0)));
    quint16 bits = 0;
    std::memcpy(&bits, &half, sizeof bits);
    return bits;
}

// memcpy reads the bits as they are; converting the integer would give its numeric value instead.
double fromHalfBits(quint16 bits) {
    qfloat16 half;
    std::memcpy(static_cast<void *>(&half), &bits, sizeof bits);
    return double(float(half));
}

} // namespace

// Rounds down for times before the epoch too, where plain division rounds toward zero. With a
// length of 3600000, -1 gives -3600000 / 3600000 = -1, not chunk 0.
qint64 ConnectTimeChunk::Resolution::chunkOf(qint64 atMs) const {
    const qint64 length = chunkLengthMs();
    return atMs >= 0 ? atMs / length : (atMs - length + 1) / length;
}

const std::array<ConnectTimeChunk::Resolution, 3> &ConnectTimeChunk::resolutions() {
    return allResolutions;
}

// Keeps a pointer to the resolution, which must outlive the chunk. Bytes missing at the end are
// filled with zeros and so read as empty buckets; extra ones are cut off.
ConnectTimeChunk::ConnectTimeChunk(const Resolution &resolution, qint64 chunk, QByteArray bytes)
    : m_resolution(&resolution), m_chunk(chunk), m_bytes(std::move(bytes)) {
    // A chunk written by another layout is read as far as it goes.
    m_bytes.resize(qsizetype(resolution.bucketsPerChunk) * bucketBytes, '\0');
}

// The time must lie within this chunk; the index is not checked.
int ConnectTimeChunk::bucketIndexOf(qint64 atMs) const {
    return int((atMs - startMs()) / m_resolution->bucketLength.count());
}

ConnectTimeChunk::Bucket ConnectTimeChunk::bucket(int index) const {
    const auto *at = reinterpret_cast<const uchar *>(m_bytes.constData()) + index * bucketBytes;
    Bucket bucket;
    bucket.count = qFromLittleEndian<quint16>(at);
    bucket.minimum = fromHalfBits(qFromLittleEndian<quint16>(at + 2));
    bucket.mean = fromHalfBits(qFromLittleEndian<quint16>(at + 4));
    bucket.maximum = fromHalfBits(qFromLittleEndian<quint16>(at + 6));
    return bucket;
}

void ConnectTimeChunk::setBucket(int index, const Bucket &bucket) {
    auto *at = reinterpret_cast<uchar *>(m_bytes.data()) + index * bucketBytes;
    // A count above 65535 stays at 65535 instead of wrapping round to a small number.
    qToLittleEndian<quint16>(
        quint16(std::clamp(bucket.count, 0, int(std::numeric_limits<quint16>::max()))), at);
    qToLittleEndian<quint16>(halfBits(bucket.minimum), at + 2);
    qToLittleEndian<quint16>(halfBits(bucket.mean), at + 4);
    qToLittleEndian<quint16>(halfBits(bucket.maximum), at + 6);
}

void ConnectTimeChunk::appendBuckets(qint64 fromMs, qint64 toMs, QList<ResponseBucket> &out) const {
    const qint64 length = m_resolution->bucketLength.count();
    for (int index = 0; index < m_resolution->bucketsPerChunk; ++index) {
        const qint64 start = startMs() + index * length;
        // Keeps buckets that overlap the range even partly, with the end excluded: a bucket from 0
        // to 300000 is left out when fromMs is 300000 but included whole when it is 299999.
        if (start + length <= fromMs || start >= toMs)
            continue;
        const Bucket found = bucket(index);
        if (found.count == 0)
            continue;
        out.append({start, m_resolution->bucketLength, found.count, found.minimum, found.mean,
                    found.maximum});
    }
}

} // namespace zelk::history
