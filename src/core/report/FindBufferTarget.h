#pragma once

#include "ReportSink.h"

#include <QString>
#include <QStringView>

#include <string>

namespace telvor {

// The text that find searches: one string of what the report shows, each paragraph begun by U+001C
// and continued text appended directly; separators leave nothing, a generation rule only its text.
//
// Ownership: the target owns its text. Find writes one section at a time and empties it between
// sections (clear() keeps the memory).
class FindBufferTarget final : public ReportSink {
public:
    static constexpr char16_t ParagraphMark = u'\x1C';

    // The text written since the last clear(), as a string of its own.
    QString text() const { return view().toString(); }
    // The same without a copy, valid until the next write.
    QStringView view() const { return QStringView(m_text.data(), qsizetype(m_text.size())); }
    void clear() { m_text.clear(); }
    void reserve(qsizetype size) { m_text.reserve(size_t(size)); }

    OutputTarget target() const override { return OutputTarget::FindBuffer; }
    bool usesLocations() const override { return false; }
    void addText(const QString &text, int style, int paragraph, LocationTag tag) override;
    void addSeparator(LocationTag) override {}
    bool lastText(QChar &last) const override;
    void addPunctuation(QChar c) override { m_text += c.unicode(); }
    void appendToLastItem(const QString &text) override { append(text); }
    void addGenerationRule(const QString &label, const QString &text, LocationTag tag) override;

private:
    void append(const QString &text) { m_text.append(reinterpret_cast<const char16_t *>(text.constData()), size_t(text.size())); }

    // A plain buffer: the writers append a few characters at a time, millions of times, and a
    // string's sharing checks would cost more than the copying.
    std::u16string m_text;
};

} // namespace telvor
