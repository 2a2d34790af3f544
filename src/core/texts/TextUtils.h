#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

// String, number and file helpers shared by the whole program.
// Positions are 1-based; 0 means "not found". Field numbers are 1-based too.
namespace telvor {

// The n-th field of text cut at sep; empty when there are fewer fields (or n < 1).
QString FieldOf(const QString &text, QChar sep, int n);
// The text after the (n-1)-th sep, for n >= 2; empty when there are fewer separators and for n < 2.
QString FieldsFrom(const QString &text, QChar sep, int n);
// The text up to and including the n-th sep; the whole text when there are fewer.
QString UpToField(const QString &text, QChar sep, int n);

// Position of the n-th occurrence of sub in text. Occurrences do not overlap: the search for the
// next one starts after the end of the previous one. 0 when there are fewer, or sub is empty.
qsizetype NthPos(const QString &sub, const QString &text, int n);
// Position of the last occurrence of sub in text; 0 when none (or sub is empty).
qsizetype LastPos(const QString &sub, const QString &text);
bool StartsWith(const QString &prefix, const QString &text);

// Text ending in ":" (or "."): a final ".", ",", ";" or ":" is replaced, otherwise the mark is
// appended. An empty text stays empty.
QString WithColon(const QString &text);
QString WithPeriod(const QString &text);
// Text without a final ".", ",", ";" or ":".
QString WithoutEndPunct(const QString &text);
// The first character (code point) upper-cased by the rules of the user's locale.
QString Capitalized(const QString &text);
// Spaces become no-break spaces and hyphens non-breaking hyphens, so a line never breaks inside.
QString NonBreaking(const QString &text);

// text + " ", text + ", ", " " + text; an empty text stays empty.
QString SpaceAfter(const QString &text);
QString CommaAfter(const QString &text);
QString SpaceBefore(const QString &text);

// n + " " + word, with "s" appended to the word unless n is 1.
QString CountText(qint64 n, const QString &word);
QString ChooseByCount(qint64 n, const QString &one, const QString &many);

// Stored text keeps its line breaks as U+001F so that CR can separate lines; these convert.
QString LineBreaksHidden(const QString &text);
QString LineBreaksShown(const QString &text);

// The value of the decimal digits that end text (the last nine at most); 0 when there are none.
int TrailingNumber(const QString &text);

// A key under which numbers inside text sort by value with a plain ordinal comparison:
// a leading "THE " moves to the end (", THE"), and every run of digits is prefixed by its length
// (one "9" per nine digits, then the remaining count), except digits after a "." which stay as
// they are so that decimal fractions keep their order.
QString NaturalKey(const QString &text);

// A path no longer than maxLength: the last segment is kept whole after "..." and as much of the
// start as fits; when too little of the start would remain the path is cut in the middle instead.
// Both "/" and "\" separate segments.
QString ShortenedPath(const QString &path, int maxLength);

// The number with "," between groups of three digits.
QString GroupedNumber(qint64 n);
// Size in whole kilobytes, rounded up: "1,024 KB".
QString FileSizeKB(qint64 bytes);
// Size for people: "812 bytes", "1.50 KB (1,536 bytes)", "12.3 MB (…)", "345 GB (…)".
QString FileSizeText(qint64 bytes);
// Size of a regular file in bytes; -1 when there is no such file.
qint64 FileSizeOf(const QString &name);
// Last-write time of a file in milliseconds since 1970-01-01 UTC; 0 when there is no such file.
qint64 FileAgeOf(const QString &name);
// Bytes the allocator currently has handed out to this process (heap in use, including large
// mapped blocks); the resident set size when the allocator cannot tell.
qint64 MemoryInUse();

} // namespace telvor
