/*
 * Parses INI text line by line as raw bytes and edits it by splicing a copy. LineReader cuts the
 * text at each '\n', and classify marks every line as blank, comment, section, key or other,
 * recording the trimmed name and value as offsets into the original buffer. locate walks these
 * lines once to find the key in the first matching section, or else that section's last meaningful
 * line. findValue slices the value out of the text; withValue replaces or inserts a single line
 * and keeps every other byte as it was.
 */
#include "core/IniText.h"

#include <cstring>

namespace initext {

namespace {

enum class LineKind { Blank, Comment, Section, Key, Other };

// One line of the text: [begin, end) is its content without the line break; next is where the
// following line starts. For a section or key line, [nameBegin, nameEnd) is the trimmed name and
// [valueBegin, valueEnd) the trimmed value.
struct Line {
    // All offsets index the text the reader walked, so a Line is only meaningful against that same
    // QByteArray.
    qsizetype begin = 0, end = 0, next = 0;
    LineKind kind = LineKind::Blank;
    qsizetype nameBegin = 0, nameEnd = 0, valueBegin = 0, valueEnd = 0;
};

bool isBlank(char c)
{
    // '\n' is not a blank: it ends a line, and keeping it out of the set stops trimming from
    // crossing line boundaries.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

qsizetype skipBlanks(const char* d, qsizetype from, qsizetype to)
{
    while (from < to && isBlank(d[from]))
        ++from;
    return from;
}

qsizetype trimEnd(const char* d, qsizetype from, qsizetype to)
{
    while (to > from && isBlank(d[to - 1]))
        --to;
    return to;
}

qsizetype findIn(const char* d, qsizetype from, qsizetype to, char c)
{
    // Returns an absolute index into `d`, or -1; `from` must not exceed `to`, or the size cast
    // wraps.
    const void* hit = std::memchr(d + from, c, static_cast<size_t>(to - from));
    return hit ? static_cast<const char*>(hit) - d : -1;
}

void classify(const char* d, Line& line)
{
    const qsizetype start = skipBlanks(d, line.begin, line.end);
    if (start == line.end) {
        line.kind = LineKind::Blank;
    } else if (d[start] == ';') {
        line.kind = LineKind::Comment;
    } else if (const qsizetype close = d[start] == '[' ? findIn(d, start, line.end, ']') : -1; close > 0) {
        line.kind = LineKind::Section;
        line.nameBegin = skipBlanks(d, start + 1, close);
        line.nameEnd = trimEnd(d, line.nameBegin, close);
    } else if (const qsizetype equals = findIn(d, start, line.end, '='); equals >= 0) {
        line.kind = LineKind::Key;
        line.nameBegin = start;
        line.nameEnd = trimEnd(d, start, equals);
        line.valueBegin = skipBlanks(d, equals + 1, line.end);
        line.valueEnd = trimEnd(d, line.valueBegin, line.end);
    } else {
        line.kind = LineKind::Other;
    }
}

// Walks the lines of a text one by one, in a single pass.
class LineReader {
public:
    explicit LineReader(const QByteArray& text) : text_(text)
    {
        // Only a mark at the very start of the text is skipped.
        if (text_.startsWith("\xEF\xBB\xBF"))  // a UTF-8 byte order mark is not part of the first line
            pos_ = 3;
    }

    bool next(Line& line)
    {
        const qsizetype size = text_.size();
        if (pos_ >= size)
            return false;
        const char* d = text_.constData();
        const qsizetype newline = findIn(d, pos_, size, '\n');
        line.begin = pos_;
        line.next = newline < 0 ? size : newline + 1;
        line.end = newline < 0 ? size : newline;
        // Only a '\r' before '\n' is cut here; a final line without '\n' keeps its '\r', which
        // classify then trims as a blank.
        if (newline >= 0 && line.end > line.begin && d[line.end - 1] == '\r')
            --line.end;
        classify(d, line);
        pos_ = line.next;
        return true;
    }

private:
    // A reference, not a copy: the text must outlive the reader.
    const QByteArray& text_;
    qsizetype pos_ = 0;
};

bool nameIs(const QByteArray& text, const Line& line, const QString& name)
{
    // The name is decoded as UTF-8 only for the case-insensitive compare; invalid bytes become
    // replacement characters and cannot match.
    const QByteArray bytes = QByteArray::fromRawData(text.constData() + line.nameBegin, line.nameEnd - line.nameBegin);
    return QString::fromUtf8(bytes).compare(name, Qt::CaseInsensitive) == 0;
}

// Where a key stands in the text, or where it would go.
struct Place {
    std::optional<Line> key;          // the key's line when it exists
    std::optional<Line> sectionLast;  // last line of the section that is not blank or a comment
};

Place locate(const QByteArray& text, const QString& section, const QString& key)
{
    Place place;
    LineReader reader(text);
    Line line;
    bool inSection = false;
    while (reader.next(line)) {
        if (line.kind == LineKind::Section) {
            // Any later header ends the search, even one with the same name.
            if (inSection)
                break;  // only the first section of the name counts
            inSection = nameIs(text, line, section);
            if (inSection)
                place.sectionLast = line;
        } else if (inSection && (line.kind == LineKind::Key || line.kind == LineKind::Other)) {
            place.sectionLast = line;
            if (line.kind == LineKind::Key && nameIs(text, line, key)) {
                place.key = line;
                break;
            }
        }
    }
    return place;
}

QByteArray lineBreakOf(const QByteArray& text)
{
    const qsizetype newline = text.indexOf('\n');
    // The line-break style follows the text's first line: "\r\n" when its first '\n' follows a
    // '\r', otherwise "\n", including for empty text. `newline > 0` keeps the index from reaching
    // -1.
    return newline > 0 && text[newline - 1] == '\r' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

// True when the text ends with '\n' and the line before that break holds only blanks, as in
// "a\n\n" or "a\n  \n".
bool endsWithBlankLine(const QByteArray& text)
{
    qsizetype end = text.size();
    if (end == 0 || text[end - 1] != '\n')
        return false;
    --end;
    while (end > 0 && text[end - 1] != '\n') {
        if (!isBlank(text[end - 1]))
            return false;
        --end;
    }
    return true;
}

}  // namespace

std::optional<QByteArray> findValue(const QByteArray& text, const QString& section, const QString& key)
{
    const Place place = locate(text, section, key);
    if (!place.key)
        return std::nullopt;
    return text.mid(place.key->valueBegin, place.key->valueEnd - place.key->valueBegin);
}

QByteArray withValue(const QByteArray& text, const QString& section, const QString& key, const QByteArray& value)
{
    const Place place = locate(text, section, key);
    const QByteArray eol = lineBreakOf(text);
    QByteArray result = text;
    if (place.key) {
        const Line& line = *place.key;
        // The rewritten line keeps the key's spelling and drops its indentation and the blanks
        // around '='. The line break outside [begin, end) is left in place.
        const QByteArray keyLine = text.mid(line.nameBegin, line.nameEnd - line.nameBegin) + '=' + value;
        return result.replace(line.begin, line.end - line.begin, keyLine);
    }
    const QByteArray keyLine = key.toUtf8() + '=' + value + eol;
    if (place.sectionLast) {
        const Line& last = *place.sectionLast;
        // The last line lacks a break only when it ends the text; the break then goes before the
        // new key line.
        const bool lastHasBreak = last.next > last.end;
        return result.insert(last.next, lastHasBreak ? keyLine : eol + keyLine);
    }
    // Example: "[A]\nx=1" with a new section B and key k=v first gains "\n", then a blank line,
    // then "[B]\nk=v\n". Empty text gets only "[B]\nk=v\n".
    if (!result.isEmpty() && !result.endsWith('\n'))
        result += eol;
    if (!result.isEmpty() && !endsWithBlankLine(result))
        result += eol;
    return result + '[' + section.toUtf8() + ']' + eol + keyLine;
}

}  // namespace initext
