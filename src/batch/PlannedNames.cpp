/*
 * Works out and compares the thumbnail names of a video without listing them. plannedNames()
 * derives the rule from the item's spacing and the name its first thumbnail gets. contains() and
 * name() test and build single names under that rule, and sharedWith() finds a name two rules
 * share by arithmetic on their prefixes. resolvedPath() brings paths to one form, so these plain
 * string comparisons hold.
 */
#include "batch/PlannedNames.h"

#include "batch/ThumbSpacing.h"
#include "batch/uLibBatchMode.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace batch {

namespace {

const QString kExtension = QStringLiteral(".jpg");

bool allDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int64_t powerOfTen(int exponent)
{
    int64_t value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

int digitsOf(int32_t totalThumbs)
{
    // A single thumbnail gets no number; otherwise the width is the digit count of the total, e.g.
    // 120 thumbnails give 3 digits, 001 to 120.
    return totalThumbs == 1 ? 0 : static_cast<int>(QString::number(totalThumbs).size());
}

}  // namespace

bool PlannedNames::contains(const QString& path) const
{
    if (!path.startsWith(prefix) || !path.endsWith(kExtension))
        return false;
    const QString number = path.mid(prefix.size(), path.size() - prefix.size() - kExtension.size());
    if (digits == 0)
        return number.isEmpty();
    // The width must match exactly, so with 3 digits "01" or "0001" is not a planned name, though
    // its value lies in range.
    if (number.size() != digits || !allDigits(number))
        return false;
    const int64_t value = number.toLongLong();
    return value >= 1 && value <= count;
}

QString PlannedNames::name(int32_t number) const
{
    if (digits == 0)
        return prefix + kExtension;
    return prefix + QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0')) + kExtension;
}

// Two names are equal when the longer prefix is the shorter one followed by digits that, with the
// longer set's own number, make up a number of the shorter set.
std::optional<QString> PlannedNames::sharedWith(const PlannedNames& other) const
{
    const PlannedNames& shorter = prefix.size() <= other.prefix.size() ? *this : other;
    const PlannedNames& longer = prefix.size() <= other.prefix.size() ? other : *this;
    if (!longer.prefix.startsWith(shorter.prefix))
        return std::nullopt;
    const QString lead = longer.prefix.mid(shorter.prefix.size());
    // The extra prefix characters plus the longer set's width must equal the shorter set's width,
    // or no name of one can equal a name of the other.
    if (!allDigits(lead) || lead.size() + longer.digits != shorter.digits)
        return std::nullopt;
    if (shorter.digits == 0)
        return shorter.name(0);  // both single, under one name
    // E.g. shorter "clip", 3 digits, count 250, against longer "clip2", 2 digits, count 40: lead
    // "2", base 200, range 201..240, within 1..250, so "clip201.jpg" is shared.
    int64_t from = lead.toLongLong();  // the longer set's single name
    int64_t to = from;
    if (longer.digits > 0) {
        const int64_t base = from * powerOfTen(longer.digits);
        from = base + 1;
        to = base + longer.count;
    }
    // A lead of zeros, e.g. single "clip00" against two-digit "clip", gives 0, which no numbered
    // name uses, so nothing is shared.
    from = std::max<int64_t>(from, 1);
    to = std::min<int64_t>(to, shorter.count);
    if (from > to)
        return std::nullopt;
    return shorter.name(static_cast<int32_t>(from));
}

PlannedNames plannedNames(const TBatchItem& item)
{
    const ThumbSpacing spacing = ComputeThumbSpacing(item);
    PlannedNames names;
    names.count = spacing.TotalThumbs;
    names.digits = digitsOf(spacing.TotalThumbs);
    const QString single = resolvedPath(ThumbFileName(item, 1, 1));
    // The prefix is in resolvedPath() form, as contains() expects of the paths it tests.
    names.prefix = single.left(single.size() - kExtension.size());
    return names;
}

QString resolvedPath(const QString& path)
{
    const QFileInfo file(path);
    // canonicalFilePath() is empty for a folder that does not exist; the cleaned absolute path is
    // used then, so links are resolved only for existing folders.
    const QString folder = QFileInfo(file.path()).canonicalFilePath();
    const QString base = folder.isEmpty() ? QDir::cleanPath(file.absolutePath()) : folder;
    return base + QLatin1Char('/') + file.fileName();
}

}  // namespace batch
