/*
 * Appends metric families and samples to one growing text, in the order of the calls. The caller
 * adds a family's HELP and TYPE lines before its samples; neither that order nor matching names
 * are checked here.
 */
#include "prometheus_text.h"

#include <QLocale>

namespace zelk::cli {

// Works in a single pass, so the backslashes it adds are not escaped again.
QString PrometheusText::escapeLabelValue(const QString &value) {
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar character : value) {
        if (character == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (character == u'"')
            escaped += QStringLiteral("\\\"");
        else if (character == u'\n')
            escaped += QStringLiteral("\\n");
        else
            escaped += character;
    }
    return escaped;
}

QString PrometheusText::escapeHelp(const QString &help) {
    QString escaped = help;
    // Backslashes go first: done second, this would double the backslash of each "\n" written for
    // a line feed.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'\n', QStringLiteral("\\n"));
    return escaped;
}

void PrometheusText::addFamily(const QString &name, const QString &type, const QString &help) {
    m_text += QStringLiteral("# HELP ") + name + u' ' + escapeHelp(help) + u'\n';
    m_text += QStringLiteral("# TYPE ") + name + u' ' + type + u'\n';
}

void PrometheusText::addSample(const QString &name, const Labels &labels, double value) {
    m_text += name;
    // Without labels the braces are left out, as in "name 1".
    if (!labels.isEmpty()) {
        m_text += u'{';
        for (qsizetype i = 0; i < labels.size(); ++i) {
            if (i > 0)
                m_text += u',';
            m_text += labels.at(i).first + QStringLiteral("=\"") +
                      escapeLabelValue(labels.at(i).second) + u'"';
        }
        m_text += u'}';
    }
    // Shortest text that reads back as the same double.
    m_text += u' ' + QString::number(value, 'g', QLocale::FloatingPointShortest) + u'\n';
}

} // namespace zelk::cli
