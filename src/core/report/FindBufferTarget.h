#pragma once

#include "ReportSink.h"

#include <QString>

namespace telvor {

// The text that find searches: one string of what the report shows, each paragraph begun by U+001C
// and continued text appended directly; separators leave nothing, a generation rule only its text.
//
// Ownership: the target owns its text. Find writes one section at a time and empties it between
// sections (clear() keeps the memory).
class FindBufferTarget final : public ReportSink {
public:
    static constexpr char16_t ParagraphMark = u'\x1C';

    const QString &text() const { return m_text; }
    void clear() { m_text.truncate(0); }
    void reserve(qsizetype size) { m_text.reserve(size); }

    OutputTarget target() const override { return OutputTarget::FindBuffer; }
    bool usesLocations() const override { return false; }
    void addText(const QString &text, int style, int paragraph, LocationTag tag) override;
    void addSeparator(LocationTag) override {}
    bool lastText(QChar &last) const override;
    void addPunctuation(QChar c) override { m_text += c; }
    void appendToLastItem(const QString &text) override { m_text += text; }
    void addGenerationRule(const QString &label, const QString &text, LocationTag tag) override;

private:
    QString m_text;
};

} // namespace telvor
