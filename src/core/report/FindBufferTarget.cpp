/*
 * Appends report text to one flat buffer, where a paragraph number of 0 or more just decides
 * whether the mark goes in first; style and location are dropped.
 */
#include "FindBufferTarget.h"

namespace telvor {

void FindBufferTarget::addText(const QString &text, int, int paragraph, LocationTag)
{
    if (paragraph >= 0)
        m_text += ParagraphMark;
    append(text);
}

bool FindBufferTarget::lastText(QChar &last) const
{
    if (m_text.empty())
        return false;
    last = QChar(m_text.back());
    return true;
}

void FindBufferTarget::addGenerationRule(const QString &, const QString &text, LocationTag)
{
    m_text += ParagraphMark;
    append(text);
}

} // namespace telvor
