#include "reactive_region.h"

#include "observable_base.h"
#include "tracking_scope.h"

#include <QVBoxLayout>

namespace zelk::state {

ReactiveRegion::ReactiveRegion(Builder builder, QWidget *parent)
    : QWidget(parent), m_builder(std::move(builder)), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    build();
}

void ReactiveRegion::scheduleRebuild() {
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QMetaObject::invokeMethod(this, &ReactiveRegion::build, Qt::QueuedConnection);
}

void ReactiveRegion::build() {
    m_rebuildPending = false;
    for (const auto &watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();

    QWidget *fresh = nullptr;
    {
        TrackingScope scope;
        fresh = m_builder();
        for (const ObservableBase *observable : scope.observed())
            m_watches.append(connect(observable, &ObservableBase::changed, this,
                                     &ReactiveRegion::scheduleRebuild));
    }

    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = fresh;
    if (fresh) {
        m_layout->addWidget(fresh);
        fresh->show(); // at once, not in a later turn as the layout would
    }
    ++m_buildCount;
    Q_EMIT rebuilt();
}

} // namespace zelk::state
