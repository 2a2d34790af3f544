/*
 * Stores named sections of name and text pairs behind one set of read and write methods, backed
 * either by a text file held in memory or by a QSettings tree. In text mode, load decodes the
 * bytes by their byte order mark and parses them into m_content, and writes change only that
 * memory until save puts it on disk. In registry mode, reads and writes go straight to m_settings,
 * and without one reads yield the fallback and writes do nothing. Both modes read through rawText;
 * the typed readers then judge the text with typeOf. setTextFile and setRegistry choose the mode
 * but load nothing.
 */
#include "SettingsStore.h"

#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>

#include <algorithm>

namespace telvor {

namespace {

// Integers in this section keep their hexadecimal form when read as strings; see ReadString.
const QString reportOptionsSection = QStringLiteral("ReportOptions");
const QString lineEnd = QStringLiteral("\r\n");

// Organize files are a few hundred kilobytes at most; anything far larger is not one, and reading
// it whole would only exhaust memory.
constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

// Characters that no text file holds: C0 controls other than tab, line ends and the four separators
// (U+001C … U+001F) that stored texts may carry.
bool isForeignControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x1C && u != u'\t' && u != u'\n' && u != u'\r';
}

// What the text of a value is, by the reading rules: a boolean, a decimal or hexadecimal integer, or
// anything else (floating point, binary and string values all read back as their text).
struct TypedText {
    enum Kind { Other, Boolean, Decimal, Hexadecimal } kind = Other;
    qint64 number = 0;
};

// A number counts only if writing it out again gives the same text. So "7" is Decimal, but "007"
// and "+7" are Other and keep their exact spelling when read as strings.
TypedText typeOf(const QString &text)
{
    TypedText typed;
    if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text.compare(u"false", Qt::CaseInsensitive) == 0) {
        typed.kind = TypedText::Boolean;
        typed.number = text.compare(u"true", Qt::CaseInsensitive) == 0;
        return typed;
    }
    bool ok = false;
    const int decimal = text.toInt(&ok, 10);
    if (ok && QString::number(decimal) == text) {
        typed.kind = TypedText::Decimal;
        typed.number = decimal;
        return typed;
    }
    const qsizetype prefix = text.startsWith(u"0x") ? 2 : text.startsWith(u'$') ? 1 : 0;
    if (prefix > 0) {
        const QString digits = text.mid(prefix);
        const uint hex = digits.toUInt(&ok, 16);
        // The same round trip for hexadecimal: "$1F" and "0x1F" are both 31, while "$1f" and
        // "$01F" stay Other because the digits would come back as "1F".
        if (ok && !digits.isEmpty() && QString::number(hex, 16).toUpper() == digits) {
            typed.kind = TypedText::Hexadecimal;
            typed.number = qint32(hex); // a 32-bit value: "$FFFFFFFF" is -1
        }
    }
    return typed;
}

// A text as one line of the file: line breaks and foreign controls would split the line or make the
// file unreadable, so each becomes a blank.
QString asOneLine(const QString &text)
{
    QString line = text;
    // CR LF goes first so that the pair becomes one blank; the loop below would turn it into two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : line)
        if (c == u'\r' || c == u'\n' || isForeignControl(c))
            c = u' ';
    return line;
}

// Stateless makes the decoder report a sequence cut off at the end of the bytes as an error
// instead of waiting for more input, which is how a shortened file is noticed.
QString decodeStrict(QStringConverter::Encoding encoding, QByteArrayView bytes, bool *failed)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    *failed = decoder.hasError();
    return text;
}

// The file's text by its byte order mark; an error text when the bytes cannot be its text.
QString decodeFile(const QByteArray &bytes, const AnsiCodePage &codePage, const QString &name, QString *error)
{
    const auto damaged = [&](const char *encoding) {
        *error = name + QStringLiteral(" cannot be read: it is marked as ") + QLatin1String(encoding) +
                 QStringLiteral(" text but is damaged or cut short.");
        return QString();
    };
    bool failed = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QString text = decodeStrict(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3), &failed);
        return failed ? damaged("UTF-8") : text;
    }
    const bool littleEndianMark = bytes.startsWith("\xFF\xFE");
    // Without a mark, a zero second byte also means little-endian UTF-16: a file starting with "["
    // then begins with the bytes 5B 00. Nothing is skipped in that case, whereas a mark takes two
    // bytes.
    if (littleEndianMark || bytes.startsWith("\xFE\xFF") || (bytes.size() >= 2 && bytes.at(1) == 0)) {
        const qsizetype skip = littleEndianMark || bytes.startsWith("\xFE\xFF") ? 2 : 0;
        const QByteArrayView body = QByteArrayView(bytes).sliced(skip);
        const auto encoding = bytes.startsWith("\xFE\xFF") ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
        // UTF-16 units take two bytes each, so an odd length already proves that the text is
        // incomplete.
        if (body.size() % 2 != 0)
            return damaged("UTF-16");
        QString text = decodeStrict(encoding, body, &failed);
        return failed ? damaged("UTF-16") : text;
    }
    return codePage.decode(bytes);
}

// The part of a value line before its comment, and where its first "=" is (-1 for none); double
// quotes switch between inside and outside, where ";" and "=" count only outside.
std::pair<QStringView, qsizetype> scanValueLine(QStringView line)
{
    // For Key="a;b=c";note the first "=" is at 3 and the line ends before the second ";", so the
    // value is "a;b=c" with its quotes kept. An unclosed quote lasts to the end of the line and
    // hides every later ";" and "=".
    bool quoted = false;
    qsizetype equals = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u';') {
            return {line.left(i), equals};
        } else if (!quoted && c == u'=' && equals < 0) {
            equals = i;
        }
    }
    return {line, equals};
}

// Cuts the comment and then the blanks before it, so that "[Tags] ; note" ends in "]" and is seen
// as closed. Quotes have no meaning in a header.
QStringView sectionHeaderText(QStringView line)
{
    const qsizetype comment = line.indexOf(u';');
    QStringView text = comment >= 0 ? line.left(comment) : line;
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

// QSettings separates groups with "/", so "\Software\App" becomes "Software/App". The leading
// separators go because the result is used as the start of longer paths.
QString groupOfKeyPath(const QString &keyPath)
{
    QString group = keyPath;
    group.replace(u'\\', u'/');
    while (group.startsWith(u'/'))
        group.remove(0, 1);
    return group;
}

} // namespace

// Fits the way toBytes writes a header: it adds the first ";" itself, so this text starts without
// one while each later line brings its own.
QString OrganizeFileHeader()
{
    return QStringLiteral(" This is a Telvor Organize file (.tlv), for saving Telvor Organize information.\r\n"
                          "; Thanks for using Telvor.\r\n"
                          ";\r\n"
                          "; Telvor does not do extensive checks on the format of this file.\r\n"
                          "; If you make any manual changes, please be careful, or you may introduce errors.");
}

// ---- Sections in memory ------------------------------------------------------------------------

void TElIniFile::Section::put(const QString &name, const QString &text)
{
    // An existing name keeps its place and only gets the new text, so with duplicate names the
    // last text wins at the position of the first. The index maps a name to its position in
    // values, so both must grow together.
    const auto it = index.constFind(name);
    if (it != index.cend()) {
        values[*it].text = text;
        return;
    }
    index.insert(name, values.size());
    values.append(Value{name, text});
}

const TElIniFile::Value *TElIniFile::Section::find(const QString &name) const
{
    const auto it = index.constFind(name);
    return it == index.cend() ? nullptr : &values[*it];
}

TElIniFile::Section &TElIniFile::Content::section(const QString &name)
{
    // Creates the section when it is missing, and a repeated header continues the earlier section
    // of that name. The returned reference points into the sections list, so adding or removing a
    // section can invalidate it.
    const auto it = index.constFind(name);
    if (it != index.cend())
        return sections[*it];
    index.insert(name, sections.size());
    sections.append(Section{name, {}, {}});
    return sections.back();
}

const TElIniFile::Section *TElIniFile::Content::find(const QString &name) const
{
    const auto it = index.constFind(name);
    return it == index.cend() ? nullptr : &sections[*it];
}

// ---- Mode and path -----------------------------------------------------------------------------

TElIniFile::TElIniFile() = default;
TElIniFile::~TElIniFile() = default;

// Leaves m_content alone: the sections in memory stay until clear or a successful load replaces
// them.
void TElIniFile::setTextFile(const QString &path)
{
    m_mode = Mode::TextFile;
    m_path = path;
    m_settings.reset();
}

void TElIniFile::setRegistry(std::shared_ptr<QSettings> settings, const QString &keyPath)
{
    m_mode = Mode::Registry;
    m_path = keyPath;
    m_settings = std::move(settings);
}

// With the key path "\Software\App", section "Tags" gives "Software/App/Tags", and an empty
// section gives the base group itself.
QString TElIniFile::registryGroup(const QString &section) const
{
    const QString base = groupOfKeyPath(m_path);
    if (section.isEmpty())
        return base;
    return base.isEmpty() ? section : base + u'/' + section;
}

// ---- Text-file mode ----------------------------------------------------------------------------

void TElIniFile::clear() { m_content = Content(); }

StoreResult TElIniFile::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {m_path + QStringLiteral(" cannot be opened: ") + file.errorString()};
    // Checked before readAll, so that an oversized file is refused without being read into memory.
    if (file.size() > maxFileBytes)
        return {m_path + QStringLiteral(" is too large to be an organize file.")};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {m_path + QStringLiteral(" cannot be read: ") + file.errorString()};
    return loadBytes(bytes, m_path);
}

// Decodes, checks and parses in turn, and each step may end with an error text. The control
// character test runs on the decoded text, because valid UTF-16 bytes are full of zeros.
StoreResult TElIniFile::loadBytes(const QByteArray &bytes, const QString &name)
{
    QString error;
    const QString text = decodeFile(bytes, m_codePage, name, &error);
    if (!error.isEmpty())
        return {error};
    if (text.trimmed().isEmpty())
        return {name + QStringLiteral(" is empty.")};
    if (std::any_of(text.cbegin(), text.cend(), isForeignControl))
        return {name + QStringLiteral(" is not a text file.")};
    // Parsing fills a separate Content that replaces m_content only on success, so a failed load
    // leaves the earlier sections as they were.
    Content content;
    const StoreResult parsed = parse(text, name, content);
    if (parsed.ok())
        m_content = std::move(content);
    return parsed;
}

StoreResult TElIniFile::parse(const QString &text, const QString &name, Content &out)
{
    // Values before the first header go to the root. The pointer stays usable although sections
    // may move when one is added, because each header line replaces it right after the addition.
    Section *section = &out.root;
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        // A last line with no line end may be a torn one. It is accepted if it is a comment, a
        // closed header or has an "=" outside quotes; otherwise the whole load fails.
        const bool lastWithoutEnd = end == text.size();
        const QStringView line = QStringView(text).mid(start, end - start);
        ++lineNumber;
        start = end;
        if (start < text.size() && text[start] == u'\r')
            ++start;
        if (start < text.size() && text[start] == u'\n')
            ++start; // LF alone, or the LF of CR LF

        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const QStringView header = sectionHeaderText(line);
            const bool closed = header.endsWith(u']') && header.size() >= 2;
            if (lastWithoutEnd && !closed)
                return {name + QStringLiteral(" ends in the middle of a line: it seems to be cut short.")};
            // An unclosed header inside the file is tolerated: "[Tags" opens the section "Tags".
            section = &out.section((closed ? header.mid(1, header.size() - 2) : header.mid(1)).toString());
            continue;
        }
        const auto [value, equals] = scanValueLine(line);
        if (equals < 0) {
            if (lastWithoutEnd)
                return {name + QStringLiteral(" ends in the middle of a line: it seems to be cut short.")};
            // A line without "=" is kept under a made-up name from its line number, such as "#12",
            // which keeps such lines apart. toBytes leaves names starting with "#" out, so the
            // line is written back as bare text.
            section->put(u'#' + QString::number(lineNumber), value.toString());
        } else {
            // Only the first "=" divides the line: "a=b=c" gives the name "a" and the text "b=c".
            // Blanks around it are not trimmed.
            section->put(value.left(equals).toString(), value.mid(equals + 1).toString());
        }
    }
    return {};
}

QByteArray TElIniFile::toBytes() const
{
    QString text;
    if (!m_header.isEmpty())
        text += u';' + m_header + lineEnd;
    const auto writeValues = [&](const Section &section) {
        for (const Value &value : section.values) {
            if (!value.name.isEmpty() && !value.name.startsWith(u'#'))
                text += asOneLine(value.name) + u'=';
            text += asOneLine(value.text) + lineEnd;
        }
    };
    writeValues(m_content.root);
    for (const Section &section : m_content.sections) {
        // The empty line before each header is for the reader of the file; parse skips empty
        // lines.
        text += lineEnd + u'[' + asOneLine(section.name) + u']' + lineEnd;
        writeValues(section);
    }
    // The mark lets decodeFile recognise UTF-8 on the next load; without it the bytes would go to
    // the code page.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

StoreResult TElIniFile::save() const
{
    if (m_mode != Mode::TextFile || m_path.isEmpty())
        return {QStringLiteral("There is no file to save to.")};
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure at
    // any step leaves the existing file intact.
    QSaveFile file(m_path);
    const QByteArray bytes = toBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {m_path + QStringLiteral(" cannot be saved: ") + reason};
    }
    return {};
}

// ---- Both modes --------------------------------------------------------------------------------

QStringList TElIniFile::sectionNames() const
{
    QStringList names;
    if (isRegistryMode()) {
        if (m_settings) {
            // m_settings is shared, so each beginGroup needs its endGroup; a group left open would
            // shift every later path.
            m_settings->beginGroup(registryGroup(QString()));
            names = m_settings->childGroups();
            m_settings->endGroup();
        }
        return names;
    }
    for (const Section &section : m_content.sections)
        names.append(section.name);
    return names;
}

bool TElIniFile::SectionExists(const QString &section) const
{
    // childGroups lists only the direct children of the key path, so a nested path such as "A/B"
    // is not found here.
    if (isRegistryMode())
        return sectionNames().contains(section);
    return m_content.find(section) != nullptr;
}

QStringList TElIniFile::valueNames(const QString &section) const
{
    QStringList names;
    if (isRegistryMode()) {
        if (m_settings) {
            m_settings->beginGroup(registryGroup(section));
            names = m_settings->childKeys();
            m_settings->endGroup();
        }
        return names;
    }
    if (const Section *s = section.isEmpty() ? &m_content.root : m_content.find(section))
        for (const Value &value : s->values)
            names.append(value.name);
    return names;
}

bool TElIniFile::ValueExists(const QString &section, const QString &name) const
{
    return rawText(section, name).has_value();
}

void TElIniFile::EraseSection(const QString &section)
{
    if (isRegistryMode()) {
        // An empty section would name the base group, and removing that would delete everything
        // below the key path.
        if (m_settings && !section.isEmpty())
            m_settings->remove(registryGroup(section));
        return;
    }
    const auto it = m_content.index.constFind(section);
    if (it == m_content.index.cend())
        return;
    // The position is used before the index is cleared, as clearing ends the iterator. Later
    // sections then move up: after erasing A from A, B, C, B is at 0 and C at 1, so the whole
    // index is rebuilt.
    m_content.sections.removeAt(*it);
    m_content.index.clear();
    for (qsizetype i = 0; i < m_content.sections.size(); ++i)
        m_content.index.insert(m_content.sections[i].name, i);
}

// The one place where the readers meet the storage. An absent value gives nullopt, which differs
// from a value with empty text, so a fallback never replaces a stored empty string.
std::optional<QString> TElIniFile::rawText(const QString &section, const QString &name) const
{
    if (isRegistryMode()) {
        if (!m_settings)
            return std::nullopt;
        const QVariant value = m_settings->value(registryGroup(section) + u'/' + name);
        if (!value.isValid())
            return std::nullopt;
        return value.toString();
    }
    const Section *s = section.isEmpty() ? &m_content.root : m_content.find(section);
    const Value *value = s ? s->find(name) : nullptr;
    if (!value)
        return std::nullopt;
    return value->text;
}

QString TElIniFile::ReadString(const QString &section, const QString &name, const QString &fallback) const
{
    const std::optional<QString> text = rawText(section, name);
    if (!text)
        return fallback;
    if (isRegistryMode())
        return *text; // registry strings are strings; integers come back in decimal
    // Booleans come back in lower case, so "TRUE" reads as "true". "$1F" reads as "31", but as
    // "$1F" in the report options; "$FFFFFFFF" reads as "-1" and, in the report options, unchanged
    // thanks to the unsigned cast.
    const TypedText typed = typeOf(*text);
    switch (typed.kind) {
    case TypedText::Boolean:
        return typed.number ? QStringLiteral("true") : QStringLiteral("false");
    case TypedText::Hexadecimal:
        if (section == reportOptionsSection)
            return u'$' + QString::number(quint32(typed.number), 16).toUpper();
        return QString::number(typed.number);
    case TypedText::Decimal:
    case TypedText::Other:
        break;
    }
    return *text;
}

int TElIniFile::ReadInteger(const QString &section, const QString &name, int fallback) const
{
    const std::optional<QString> text = rawText(section, name);
    if (!text)
        return fallback;
    // A boolean text is not a number here: "true" gives the fallback, not 1.
    const TypedText typed = typeOf(*text);
    if (typed.kind == TypedText::Decimal || typed.kind == TypedText::Hexadecimal)
        return int(typed.number);
    return fallback;
}

bool TElIniFile::ReadBool(const QString &section, const QString &name, bool fallback) const
{
    const std::optional<QString> text = rawText(section, name);
    if (!text)
        return fallback;
    // Numbers count as booleans too, 0 being false and others true. This is what lets the 1 or 0
    // that WriteBool stores in registry mode read back correctly.
    const TypedText typed = typeOf(*text);
    if (typed.kind == TypedText::Other)
        return fallback;
    return typed.number != 0;
}

void TElIniFile::putText(const QString &section, const QString &name, const QString &text)
{
    // The root has no entry in the section index, so an empty section name must be sent to it
    // directly.
    if (section.isEmpty())
        m_content.root.put(name, text);
    else
        m_content.section(section).put(name, text);
}

void TElIniFile::WriteString(const QString &section, const QString &name, const QString &value)
{
    if (isRegistryMode()) {
        if (m_settings)
            m_settings->setValue(registryGroup(section) + u'/' + name, value);
        return;
    }
    putText(section, name, value);
}

void TElIniFile::WriteInteger(const QString &section, const QString &name, int value)
{
    if (isRegistryMode()) {
        if (m_settings)
            m_settings->setValue(registryGroup(section) + u'/' + name, value);
        return;
    }
    putText(section, name, QString::number(value));
}

void TElIniFile::WriteBool(const QString &section, const QString &name, bool value)
{
    if (isRegistryMode()) {
        if (m_settings)
            m_settings->setValue(registryGroup(section) + u'/' + name, value ? 1 : 0);
        return;
    }
    putText(section, name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace telvor
