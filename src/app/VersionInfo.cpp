/*
 * Turns the built-in version strings into a table once, and answers three-part StringFileInfo
 * paths against any such table.
 */
#include "app/VersionInfo.h"

#include "Version.h"

#include <QStringList>

const app::VersionResource& app::programVersionResource()
{
    // Built on the first call; C++ makes this static initialisation thread-safe.
    static const app::VersionResource resource = [] {
        app::VersionResource entries;
        for (const TVersionString& s : kVersionStrings)
            entries.push_back({QString::fromLatin1(s.table), QString::fromLatin1(s.name), QString::fromLatin1(s.value)});
        return entries;
    }();
    return resource;
}

std::optional<QString> VerQueryValue(const app::VersionResource& resource, const QString& path)
{
    // "StringFileInfo\040904E4\FileVersion" splits into three parts; any other shape, a leading
    // backslash included, gives none.
    const QStringList parts = path.split(u'\\');
    if (parts.size() != 3 || parts[0].compare(QLatin1String("StringFileInfo"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    for (const app::VersionEntry& entry : resource) {
        // All three parts compare without regard to case; with duplicates, the first matching
        // entry wins.
        if (entry.table.compare(parts[1], Qt::CaseInsensitive) == 0 && entry.name.compare(parts[2], Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    return std::nullopt;
}
