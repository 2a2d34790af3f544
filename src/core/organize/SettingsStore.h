#pragma once

#include "texts/AnsiCodePage.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

namespace telvor {

// What a load or save of the store came to: empty `error` when it worked, else why not (one
// sentence naming the file, fit to show the user).
struct StoreResult {
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The settings store: named sections, each an ordered list of named values. It works in one of two
// modes:
//  - text-file mode, with a path: the content is kept in memory, loaded from and saved to the file
//    as a whole;
//  - registry mode: every read and write goes at once to a QSettings group named by a key path
//    ("\Software\Telvor\OrganizeInfoLastProcessed" is the group "Software/Telvor/OrganizeInfoLastProcessed";
//    a section is a group below it). Strings are stored as strings, integers and booleans as
//    integers (booleans 0 or 1).
//
// The text format: a header of comment lines (";"), then for each section an empty line, "[name]"
// and one "name=value" line per value; every line ends with CR LF, and the file is UTF-8 behind a
// byte order mark. Reading accepts files with a UTF-8 or UTF-16 mark, files whose second byte is
// zero (UTF-16 little-endian without a mark) and unmarked files in the ANSI code page, which is how
// earlier versions wrote them. Values are typed by their text when read; see ReadString.
//
// No operation throws; a file that cannot be read leaves the store as it was.
class TElIniFile {
public:
    enum class Mode { TextFile, Registry };

    TElIniFile();
    ~TElIniFile();
    TElIniFile(const TElIniFile &) = delete;
    TElIniFile &operator=(const TElIniFile &) = delete;

    Mode mode() const { return m_mode; }
    bool isRegistryMode() const { return m_mode == Mode::Registry; }
    // The file path (text-file mode) or the key path (registry mode).
    const QString &path() const { return m_path; }

    // Text-file mode with a path. What the store holds is kept: load() reads the file.
    void setTextFile(const QString &path);
    // Registry mode on a key path of `settings`, which the store shares (the program passes the
    // user's settings; tests pass a file in a temporary folder).
    void setRegistry(std::shared_ptr<QSettings> settings, const QString &keyPath);

    // The comment written at the top of a saved file (its line breaks each followed by ";").
    void setHeader(const QString &header) { m_header = header; }
    // The code page of files without a byte order mark; Windows-1252 unless set.
    void setAnsiCodePage(const AnsiCodePage &page) { m_codePage = page; }

    // ---- Text-file mode ---------------------------------------------------------------------

    // Empties the store.
    void clear();
    // Replaces the content with the file at path(). A missing, unreadable, empty, binary or
    // cut-short file is refused and the content stays as it was.
    StoreResult load();
    // The same for bytes already read; `name` names them in the error.
    StoreResult loadBytes(const QByteArray &bytes, const QString &name);
    // Writes the content to path() through a temporary file beside it that replaces the old file
    // only when complete: a failed save leaves the old file as it was.
    StoreResult save() const;
    // The bytes save() writes.
    QByteArray toBytes() const;

    // ---- Both modes ---------------------------------------------------------------------------

    QStringList sectionNames() const;
    bool SectionExists(const QString &section) const;
    // The names of a section's values, in order.
    QStringList valueNames(const QString &section) const;
    bool ValueExists(const QString &section, const QString &name) const;
    // Removes a section and its values (a missing one is no error).
    void EraseSection(const QString &section);

    // A value's text, or `fallback` when missing. The text comes back as written, except that
    // "true" and "false" in any letter case come back in lower case, and an integer written in
    // hexadecimal ("0x1F", "$1F") comes back in decimal ("31") — in the section "ReportOptions" as
    // "$" and upper-case hexadecimal ("$1F"), so that keys like "$C2" come back unchanged.
    QString ReadString(const QString &section, const QString &name, const QString &fallback = QString()) const;
    // A value that is an integer; `fallback` for a missing value or one of another type.
    int ReadInteger(const QString &section, const QString &name, int fallback) const;
    // A value that is a boolean (or an integer: non-zero is true); `fallback` otherwise.
    bool ReadBool(const QString &section, const QString &name, bool fallback) const;

    // A value with the same name in the section replaces the earlier one in its place; a new value
    // comes last; a new section comes after the others.
    void WriteString(const QString &section, const QString &name, const QString &value);
    void WriteInteger(const QString &section, const QString &name, int value);
    void WriteBool(const QString &section, const QString &name, bool value);

private:
    struct Value {
        QString name;
        QString text;
    };
    struct Section {
        QString name;
        QList<Value> values;
        QHash<QString, qsizetype> index;
        void put(const QString &name, const QString &text);
        const Value *find(const QString &name) const;
    };
    struct Content {
        Section root; // values before the first section
        QList<Section> sections;
        QHash<QString, qsizetype> index;
        Section &section(const QString &name);
        const Section *find(const QString &name) const;
    };

    void putText(const QString &section, const QString &name, const QString &text);
    std::optional<QString> rawText(const QString &section, const QString &name) const;
    QString registryGroup(const QString &section) const;
    static StoreResult parse(const QString &text, const QString &name, Content &out);

    Mode m_mode = Mode::TextFile;
    QString m_path;
    std::shared_ptr<QSettings> m_settings;
    QString m_header;
    AnsiCodePage m_codePage = AnsiCodePage::standard();
    Content m_content;
};

// The header of organize files.
QString OrganizeFileHeader();

} // namespace telvor
