/*
 * Runs the builder inside an autorun owned by the widget and swaps each result into a layout
 * without margins.
 */
#include "reactive_region.h"

#include "autorun.h"

#include <QVBoxLayout>

namespace zelk::state {

ReactiveRegion::ReactiveRegion(Builder builder, QWidget *parent)
    : QWidget(parent), m_builder(std::move(builder)), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The first build runs inside this constructor, so the layout must exist by now, and the
    // builder must not call buildCount() yet.
    m_autorun = new Autorun([this] { replaceContent(m_builder()); }, this);
}

int ReactiveRegion::buildCount() const {
    return m_autorun->runCount();
}

void ReactiveRegion::replaceContent(QWidget *fresh) {
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
        // Deletion waits for the event loop, so code of the old content still on the stack can
        // finish.
        m_content->deleteLater();
    }
    m_content = fresh;
    if (fresh) {
        m_layout->addWidget(fresh);
        fresh->show(); // at once, not in a later turn as the layout would
    }
    Q_EMIT rebuilt();
}

} // namespace zelk::state
