// The record builder's handling of GEDCOM 1 and GEDCOM 2.0 lines: events, names and links in their old forms.
#include "RecordBuilder.h"

#include "RecordBuilderText.h"
#include "texts/ReaderLog.h"
#include "texts/TextSource.h"

namespace telvor {

using namespace building;

// GEDCOM 1 date and place lines stand for events: BD, TB and BP at level 1 are the lines of one
// BIRT event, and so on. Such a line becomes the event's level-1 line (unless it continues the
// event of the line before) and a level-2 line under it. Names become NAME lines.
bool RecordBuilder::expandGedcom1Line(const ParsedLine &parsed)
{
    const QStringView tag = parsed.tag;
    if (parsed.level == 1) {
        const QStringView eventTag = gedcom1EventOf(tag);
        if (!eventTag.isEmpty()) {
            if (m_gedcom1Event != eventTag || m_event.isEmpty()) {
                process(Line{1, {}, eventTag, {}, {}});
                m_gedcom1Event = eventTag.toString();
            }
            process(Line{2, {}, gedcom1LineTag(tag), parsed.value, parsed.pointer});
            return true;
        }
        if (m_person && is(tag, u"NM")) {
            const QString name = gedcom1Name(parsed.value);
            process(Line{1, {}, u"NAME", name, {}});
            return true;
        }
        if (m_person && is(tag, u"SX"))
            ModelBuilder::SetSex(m_person, parsed.value); // taken as written, without the SEX checks
    }
    const QStringView mapped = gedcom1LineTag(tag);
    if (mapped.utf16() != tag.utf16()) {
        process(Line{parsed.level, parsed.xref, mapped, parsed.value, parsed.pointer});
        return true;
    }
    return false;
}

// GEDCOM 2.0 writes links one level down: RFN under FAMI, PARE, HUSB or WIFE, YOUN under CHIL,
// OLD under SIBL, OTHE under HUSB or WIFE.
bool RecordBuilder::gedcom20Link(const Line &line)
{
    if (line.level != 2 || line.pointer.isEmpty())
        return false;
    const QString key = m_inputPrefix + line.pointer.toString();
    if (m_person) {
        if (is(line.tag, u"RFN") && is(m_level1Tag, u"FAMI")) {
            m_builder.LinkFamS(m_person, key);
        } else if (is(line.tag, u"RFN") && is(m_level1Tag, u"PARE")) {
            m_builder.LinkFamC(m_person, key);
        } else if (is(line.tag, u"OLD") && is(m_level1Tag, u"SIBL")) {
            m_legacy.rememberOlderSibling(m_person, key);
            m_builder.ForgetCurrentLink();
        } else {
            return false;
        }
    } else if (m_family) {
        const bool underSpouse = is(m_level1Tag, u"HUSB") || is(m_level1Tag, u"WIFE");
        if (is(line.tag, u"YOUN") && is(m_level1Tag, u"CHIL")) {
            m_builder.LinkChild(m_family, key);
        } else if (is(line.tag, u"RFN") && underSpouse) {
            m_builder.LinkSpouse(is(m_level1Tag, u"HUSB") ? TIndiFamLink::HUSB : TIndiFamLink::WIFE, m_family, key);
            m_gedcom20Spouse = key;
        } else if (is(line.tag, u"OTHE") && underSpouse) {
            if (!m_gedcom20Spouse.isEmpty())
                m_legacy.rememberOtherFamily(key, m_gedcom20Spouse);
            m_builder.ForgetCurrentLink();
        } else {
            return false;
        }
    } else {
        return false;
    }
    startLinkMode(line.level, line.tag);
    return true;
}

// GEDCOM 1 family records name their spouses (HU, WF) and the spouses' next families (HO, WO);
// person records their parents, own family, oldest child and younger siblings. Only the spouse
// lines are links here; the others are remembered for the end of the input and stay pointer lines.
bool RecordBuilder::gedcom1Link(const Line &line)
{
    if (line.level != 1 || line.pointer.isEmpty())
        return false;
    const QString key = m_inputPrefix + line.pointer.toString();
    if (m_family) {
        if (is(line.tag, u"HU") || is(line.tag, u"WF")) {
            m_builder.LinkSpouse(is(line.tag, u"HU") ? TIndiFamLink::HUSB : TIndiFamLink::WIFE, m_family, key);
            startLinkMode(line.level, line.tag);
            return true;
        }
        if (is(line.tag, u"HO") || is(line.tag, u"WO"))
            m_legacy.rememberNextFamily(m_family, is(line.tag, u"HO"), key);
    } else if (m_person) {
        m_legacy.rememberPersonPointer(m_person, line.tag, key);
    }
    return false;
}

} // namespace telvor
