#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QLineEdit;

// Small routines shared across the program, and the program-wide message route.

// Value of the integer option `name` among `args` (the arguments without the program path).
int GetParamInt(const QStringList& args, const QString& name, int defaultValue);
// The same over the application's own command line.
int GetParamInt(const QString& name, int defaultValue);

bool SplitAtLast(const QString& text, QChar separator, QString& before, QString& after);
QString GetFileExtLower(const QString& path);
QString GetFileNameNoExt(const QString& path);

bool IsInteger(const QString& text);
bool IsValidFileName(const QString& text);

QString EscapeLineBreaks(const QString& text);
QString UnescapeLineBreaks(const QString& text);

namespace core {

// Converts like IsInteger; returns false (leaving value alone) when the text is not an integer.
bool tryStrToInt(const QString& text, int& value);
// The integer `text` holds, as IsInteger reads it; nothing when it holds none.
std::optional<int> integerIn(const QString& text);

struct SplitTime {
    uint16_t hours = 0;
    uint16_t minutes = 0;
    uint16_t seconds = 0;
    uint16_t milliseconds = 0;
    bool operator==(const SplitTime&) const = default;
};

// "%.2d:%.2d:%.2d.%.3d"
QString formatSplitTime(const SplitTime& time);

// What ClampEditInt makes of `value` (nothing: not an integer): `fallback` without a value, else the
// value within minimum .. maximum, where a maximum of 0 means 10000.
int clampedValue(std::optional<int> value, int minimum, int maximum, int fallback);

// The message route: where warnings and errors are shown. A message box by default; the batch
// worker while a run is live.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual void showMessageText(const QString& text) = 0;
};

void setMessageRoute(MessageTarget* target);
MessageTarget* currentMessageRoute();
// Shows `text` through the route; dropped while the route is empty.
void routeMessage(const QString& text);
void clearMessageRoute();

}  // namespace core

core::SplitTime SplitRefTime(int64_t mediaTime);
core::SplitTime SplitMilliseconds(int64_t milliseconds);

int32_t FileSizeOf(const QString& path);
int ClampEditInt(QLineEdit* edit, int minimum, int maximum, int fallback);

QString GetInprocServerPath(const QString& classId);
void UnregisterInprocServer(const QString& libraryPath);

// The message route's own default target back in place, and what it shows a message with.
void RestoreMessageRoute();
void DefaultShowMessage(const QString& text);
