/*
 * Turns filters written as alternating label and pattern fields separated by '|' into Qt's
 * name-filter string, and builds the movie filter in that same source form. toQtNameFilter walks
 * the fields in pairs, cleaning each label with labelWithoutPatterns and each pattern list with
 * qtPatterns.
 */
#include "platform/FileFilter.h"

#include <QStringList>

namespace platform {

namespace {

// Drops a trailing parenthesized list: "Text files (*.txt)" becomes "Text files". When the '(' is
// at index 0 the whole label is the list, so it is kept.
QString labelWithoutPatterns(QString label)
{
    label = label.trimmed();
    const qsizetype open = label.lastIndexOf(QLatin1Char('('));
    if (label.endsWith(QLatin1Char(')')) && open > 0)
        label = label.left(open).trimmed();
    return label;
}

// Example: "*.avi; *.*;" gives "*.avi *". When no pattern is left the result is "*".
QString qtPatterns(const QString& patterns)
{
    QStringList result;
    for (QString pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        // "*.*" means every file; on Linux it would only match names holding a dot.
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        if (!pattern.isEmpty())
            result << pattern;
    }
    return result.isEmpty() ? QStringLiteral("*") : result.join(QLatin1Char(' '));
}

}  // namespace

QString toQtNameFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (filter.isEmpty())
        return QString();
    QStringList entries;
    // A label with no pattern field after it gets "*". An empty label shows only "(patterns)".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString patterns = i + 1 < parts.size() ? qtPatterns(parts[i + 1]) : QStringLiteral("*");
        const QString label = labelWithoutPatterns(parts[i]);
        entries << (label.isEmpty() ? QStringLiteral("(%1)").arg(patterns)
                                    : QStringLiteral("%1 (%2)").arg(label, patterns));
    }
    return entries.join(QStringLiteral(";;"));
}

QString movieFilesFilter()
{
    const QStringList types = {"avi", "mpg", "mpeg", "wmv", "asf", "mp4", "m4v", "mkv", "mov", "webm",
                               "ts", "m2ts", "mts", "flv", "ogv", "3gp", "3g2", "vob", "mxf"};
    QStringList patterns;
    for (const QString& type : types)
        patterns << QStringLiteral("*.") + type;
    return QStringLiteral("Movie files (%1)|%2|All Files (*.*)|*.*").arg(patterns.join(u','), patterns.join(u';'));
}

}  // namespace platform
