// The record builder's stack of open pointer lines: each becomes a reference to its citation when it closes.
#include "RecordBuilder.h"

#include "RecordBuilderText.h"
#include "texts/ReaderLog.h"
#include "texts/TextSource.h"

namespace telvor {

using namespace building;

// Opens a stack entry for a pointer line. m_depth counts the open entries, while m_stack keeps
// closed ones so that their buffers can be used again. Each field must therefore be reset here, or
// the last use would leak into this one.
void RecordBuilder::pushPointer(const Line &line)
{
    if (m_depth == int(m_stack.size()))
        m_stack.emplace_back();
    OpenPointer &entry = m_stack[size_t(m_depth++)];
    entry.level = line.level;
    entry.tag = intern(lastSegment(line.tag));
    assign(entry.value, line.value);
    setKey(entry.key, line.pointer);
    clearKeep(entry.text);
    entry.detailPriority = NoPriority;
    clearKeep(entry.detail);
    entry.nested.clear();
    entry.link = false;
    if (line.level == 1) {
        // The full tag path is kept here, while entry.tag holds only its last segment.
        m_level1Tag = intern(line.tag);
        assign(m_level1Value, line.value);
    } else if (line.level == 2 && m_person && is(line.tag, u"FAMC")) {
        m_eventFamilies.emplace_back(m_level1Tag, entry.key);
    }
}

// Needs an open pointer. Levels are rewritten relative to it: a PAGE right under a pointer becomes
// level 3 whether the pointer is at level 1 or 2, so equal citations get equal key text.
void RecordBuilder::addSubordinateLine(const Line &line)
{
    OpenPointer &top = m_stack[size_t(m_depth - 1)];
    const NumberText relative(line.level - top.level + 2);
    const QStringView tag = lastSegment(line.tag);
    const QStringView separator = top.text.isEmpty() ? QStringView() : crText;
    if (line.value.isEmpty()) {
        appendPieces(top.text, {separator, relative.view(), spaceText, tag});
        return;
    }
    appendPieces(top.text, {separator, relative.view(), spaceText, tag, spaceText, line.value});
    if (!is(tag, u"QUAY") && !isTemplateTag(line.tag)) {
        // Depth outweighs rank: directly under the pointer PAGE counts 3000002, ROLE 3000007 and
        // an unranked tag 3999999, while a PAGE one level deeper counts 4000002. Between equals
        // the first line stays.
        const qint64 priority = qint64(line.level - top.level + 2) * 1000000 + detailRank(tag);
        if (priority < top.detailPriority) {
            top.detailPriority = priority;
            // A bare Y takes the priority but leaves the detail text alone.
            if (!is(line.value, u"Y"))
                assign(top.detail, line.value);
        }
    }
}

// Closes from the innermost outwards, because each closing pointer writes itself into its parent's
// text. An entry marked as a link stops the loop whatever its level.
void RecordBuilder::closePointersFrom(int level)
{
    while (m_depth > 0 && m_stack[size_t(m_depth - 1)].level >= level && !m_stack[size_t(m_depth - 1)].link)
        closeTopPointer();
}

void RecordBuilder::closeTopPointer()
{
    OpenPointer &entry = m_stack[size_t(m_depth - 1)];
    QString keyText;
    // A bare pointer is looked up by its key alone, so its tag makes no difference; with a value
    // or lines under it, the tag is part of the key.
    if (entry.text.isEmpty() && entry.value.isEmpty()) {
        keyText = entry.key;
    } else {
        keyText.reserve(entry.key.size() + entry.tag.size() + entry.value.size() + 1 + entry.text.size());
        appendPieces(keyText, {entry.key, entry.tag, entry.value, crText, entry.text});
    }
    const CitationFound found = m_builder.FindOrCreateCitation(keyText);
    Citation *citation = found.citation;
    if (citation->CText != entry.detail)
        citation->CText = entry.detail;
    const NumberText handle(citation->Handle);

    // The outermost pointer goes into the event text with its real level; an inner one goes into
    // its parent's text, and so becomes part of the parent's citation key.
    if (m_depth == 1) {
        const NumberText level(entry.level);
        m_event.append({m_event.isEmpty() ? QStringView() : crText, level.view(), spaceText, entry.tag, spaceText, handleText,
                        handle.view(), entry.value});
        if (!found.extra.isEmpty())
            m_event.append({detailText, found.extra});
        const RefOwner owner = recordOwner();
        if (!owner.isNone()) {
            EventRef *ref;
            // A level-1 pointer belongs to the record itself and is listed under the record's
            // type; a deeper one is listed under its event.
            if (entry.level == 1) {
                ref = m_builder.AddEventRef(m_recordType, displayText(m_recordType), QString(), found.extra, citation, owner);
            } else {
                const auto [text, value] = eventTextAndValue();
                ref = m_builder.AddEventRef(m_level1Tag, text, value, found.extra, citation, owner);
            }
            wantFirstPlace(&ref->FirstPlace);
            wantFirstDate(&ref->FirstDate);
        }
    } else {
        OpenPointer &parent = m_stack[size_t(m_depth - 2)];
        const NumberText relative(entry.level - parent.level + 2);
        appendPieces(parent.text, {parent.text.isEmpty() ? QStringView() : crText, relative.view(), spaceText, entry.tag,
                                   spaceText, handleText, handle.view(), entry.value});
        if (!found.extra.isEmpty())
            appendPieces(parent.text, {crText, found.extra});
        parent.nested.append(citation);
    }

    // The inner citations are referenced only now, because their owner, this entry's citation, was
    // not known until the lookup above.
    if (!entry.nested.isEmpty()) {
        // A pointer line's value is empty unless TYPE, ROLE or RELA lines were joined into it.
        const QString text = entry.value.contains(JoinedPart) ? typedText(entry.value) : displayText(entry.tag);
        for (Citation *inner : std::as_const(entry.nested))
            m_builder.AddEventRef(entry.tag, text, QString(), QString(), inner, RefOwner::of(citation));
    }
    --m_depth;
}

} // namespace telvor
