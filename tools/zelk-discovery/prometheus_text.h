#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace zelk::cli {

// Builds Prometheus's text exposition format, one metric family after another.
class PrometheusText {
public:
    using Labels = QList<QPair<QString, QString>>;

    // A label value with backslash, double quote and line feed escaped.
    static QString escapeLabelValue(const QString &value);
    // A HELP text with backslash and line feed escaped.
    static QString escapeHelp(const QString &help);

    void addFamily(const QString &name, const QString &type, const QString &help);
    void addSample(const QString &name, const Labels &labels, double value);

    const QString &text() const { return m_text; }

private:
    QString m_text;
};

} // namespace zelk::cli
