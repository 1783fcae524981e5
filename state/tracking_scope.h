#pragma once

#include <QList>

namespace zelk::state {

class ObservableBase;

// Records every observable read while it is the innermost live scope. Scopes nest: a region
// built inside another region's builder records its reads for itself only.
class TrackingScope {
public:
    TrackingScope();
    ~TrackingScope();
    TrackingScope(const TrackingScope &) = delete;
    TrackingScope &operator=(const TrackingScope &) = delete;

    static void record(const ObservableBase *observable);
    const QList<const ObservableBase *> &observed() const { return m_observed; }

private:
    TrackingScope *m_outer;
    QList<const ObservableBase *> m_observed;
};

} // namespace zelk::state
