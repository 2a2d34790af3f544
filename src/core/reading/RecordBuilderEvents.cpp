// The record builder's assembly of events: their lines as stored text, first dates and places, and the fields they fill.
#include "RecordBuilder.h"

#include "RecordBuilderText.h"
#include "texts/ReaderLog.h"
#include "texts/TextSource.h"

namespace telvor {

using namespace building;

// Returns the index in m_event where the value begins, which event() keeps to cut the first date
// and place out later. With an empty value the index points at the pointer, or past the end of the
// text when there is none, so a caller may use it only for a line that has a value.
qsizetype RecordBuilder::appendEventLine(int level, QStringView tag, QStringView value, QStringView pointer)
{
    const NumberText number(level);
    const QStringView separator = m_event.isEmpty() ? QStringView() : crText;
    const qsizetype valueAt = m_event.size() + separator.size() + number.view().size() + 1 + tag.size() + 1;
    if (value.isEmpty() && pointer.isEmpty())
        m_event.append({separator, number.view(), spaceText, tag});
    else if (pointer.isEmpty())
        m_event.append({separator, number.view(), spaceText, tag, spaceText, value});
    else if (value.isEmpty())
        m_event.append({separator, number.view(), spaceText, tag, spaceText, pointer});
    else
        m_event.append({separator, number.view(), spaceText, tag, spaceText, value, spaceText, pointer});
    return valueAt;
}

// The first date and place go to the model's store: they become summary fields and reference
// fields of hundreds of thousands of records, and one string allocation each would cost more
// than the text.
StoredText RecordBuilder::firstDate()
{
    // The text is stored once and then reused. The offset counts into m_event, so the first call
    // has to come before clearEvent() empties the buffer. An event without a date gives empty
    // text.
    if (m_firstDate.isEmpty() && m_firstDateAt >= 0)
        m_firstDate = m_builder.model().StoreText(m_event.view().mid(m_firstDateAt, m_firstDateLength));
    return m_firstDate;
}

// The event's first date as a part of its stored lines; one too long to be a part, or of an event
// that is not kept, is kept on its own.
StoredText RecordBuilder::datePart(StoredText lines)
{
    const StoredText date = lines.part(m_firstDateAt, m_firstDateLength);
    return date.isEmpty() ? firstDate() : date;
}

// Only queues the address: fillWantedFields() writes the date once the event's lines are stored.
// The field must stay where it is until then. If no date has been seen yet, nothing is queued and
// the field is left as it is.
void RecordBuilder::wantFirstDate(StoredText *field)
{
    if (m_firstDateAt >= 0)
        m_dateWanted.push_back(field);
}

void RecordBuilder::wantFirstPlace(StoredText *field)
{
    if (m_firstPlaceAt >= 0)
        m_placeWanted.push_back(field);
}

void RecordBuilder::fillWantedFields(StoredText lines)
{
    // Leaves before datePart() and firstPlace(), which may store a string of their own that no
    // field would use.
    if (m_dateWanted.empty() && m_placeWanted.empty() && m_summaryWanted == 0)
        return;
    const StoredText date = datePart(lines);
    StoredText place = lines.part(m_firstPlaceAt, m_firstPlaceLength);
    if (place.isEmpty())
        place = firstPlace();
    for (StoredText *field : m_dateWanted)
        *field = date;
    for (StoredText *field : m_placeWanted)
        *field = place;
    if (m_person) {
        if (m_summaryWanted & Birthdate)
            ModelBuilder::SetBirthdate(m_person, date);
        if (m_summaryWanted & Deathdate)
            ModelBuilder::SetDeathdate(m_person, date);
        if (m_summaryWanted & Birthplace)
            ModelBuilder::SetBirthplace(m_person, place);
    } else if (m_family) {
        if (m_summaryWanted & MarriageDate)
            ModelBuilder::SetMarriageDate(m_family, date);
        if (m_summaryWanted & DivorceDate)
            ModelBuilder::SetDivorceDate(m_family, date);
    }
    // The queued addresses are good for one event only; a later call must not write another
    // event's date through them.
    m_dateWanted.clear();
    m_placeWanted.clear();
    m_summaryWanted = 0;
}

StoredText RecordBuilder::firstPlace()
{
    if (m_firstPlace.isEmpty() && m_firstPlaceAt >= 0)
        m_firstPlace = m_builder.model().StoreText(m_event.view().mid(m_firstPlaceAt, m_firstPlaceLength));
    return m_firstPlace;
}

// The lines under the event's first level-2 PLAC line (its map, form and the like).
QString RecordBuilder::placeExtra() const
{
    const QStringView event = m_event.view();
    // m_placeLineEnd is the index just behind the PLAC line, where the next line's separator goes.
    // If the text ends there, nothing followed the place.
    if (m_placeLineEnd < 0 || m_placeLineEnd >= event.size())
        return QString();
    const qsizetype start = m_placeLineEnd + 1;
    qsizetype end = m_placeLineEnd;
    qsizetype pos = start;
    // Takes whole lines as long as their level is above 2. For "1 BIRT", "2 PLAC Rome", "3 MAP",
    // "4 LATI N41", "2 DATE 1900" the PLAC line ends at 18, the scan starts at 19, end moves to 24
    // and then 35, and the DATE line stops it. The result is the MAP and LATI lines with the
    // separator between them.
    while (pos < event.size()) {
        int level = 0;
        qsizetype p = pos;
        while (p < event.size() && event[p].isDigit())
            level = level * 10 + event[p++].digitValue();
        // A line that does not begin with a digit ends the run as well.
        if (p == pos || level <= 2)
            break;
        const qsizetype lineEnd = event.indexOf(CR, pos);
        // The last line has no separator behind it; pos then lands beyond the text and the loop
        // ends.
        end = lineEnd < 0 ? event.size() : lineEnd;
        pos = end + 1;
    }
    return end > m_placeLineEnd ? event.mid(start, end - start).toString() : QString();
}

// Stores the finished event and hands its date and place to the waiting fields. It reads m_event
// through the saved offsets and does not reset them, so clearEvent() has to come after it.
void RecordBuilder::flushEvent()
{
    // A CHAN event of a person or family is not kept among the events: only its date survives, in
    // Changed. Waiting fields are filled from an empty StoredText, which makes them fall back to
    // separately stored strings.
    if ((m_person || m_family) && is(m_level1Tag, u"CHAN")) {
        fillWantedFields(StoredText());
        (m_person ? m_person->Changed : m_family->Changed) = firstDate();
        return;
    }
    StoredText lines;
    if (m_person || m_family || m_structure) {
        // The text goes to the model's store; the sort date is the part of it that holds the date.
        lines = m_builder.model().StoreText(m_event.view());
        m_recordEvents.push_back(TEventLines{datePart(lines), lines});
    }
    if (m_placeCitation) {
        const RefOwner owner = recordOwner();
        if (!owner.isNone()) {
            const auto [text, value] = eventTextAndValue();
            // Has to run before fillWantedFields() below, because the new reference's FirstDate is
            // only queued here.
            wantFirstDate(&m_builder.AddEventRef(m_level1Tag, text, value, placeExtra(), m_placeCitation, owner)->FirstDate);
        }
    }
    fillWantedFields(lines);
}

// Appends all events gathered for the current record in one call. It must run while m_person,
// m_family or m_structure still names their owner.
void RecordBuilder::commitEvents()
{
    if (m_recordEvents.empty())
        return;
    EventList *events = m_person ? &m_person->EventLines
                        : m_family ? &m_family->EventLines
                        : m_structure ? &m_structure->EventLines
                                      : nullptr;
    if (events)
        m_builder.model().AppendEvents(*events, m_recordEvents.data(), qsizetype(m_recordEvents.size()));
    m_recordEvents.clear();
}

// Drops waiting fields without writing them, so flushEvent() must have run first if they are to be
// filled. The level-1 tag and value and the flags for dates already taken are not reset here.
void RecordBuilder::clearEvent()
{
    m_event.clear();
    m_firstDateAt = m_firstPlaceAt = -1;
    m_firstDate = StoredText();
    m_firstPlace = StoredText();
    m_dateWanted.clear();
    m_placeWanted.clear();
    m_summaryWanted = 0;
    m_placeLineEnd = -1;
    m_placeCitation = nullptr;
}

// The pairs come from pushPointer(): a level-2 FAMC pointer in a person's record, with the tag of
// the level-1 line above it.
void RecordBuilder::applyEventFamilies()
{
    if (m_person)
        for (const auto &[tag, familyKey] : m_eventFamilies)
            m_builder.SetLinkEventTag(m_person, familyKey, tag);
    m_eventFamilies.clear();
}

void RecordBuilder::event(const Line &line)
{
    const int level = line.level;
    QStringView tag = line.tag;
    QStringView value = line.value;
    // Declared outside the block because tag may become a view of it and is used until the end of
    // the method.
    QString renamed;

    if (level == 1) {
        // Later events of the kinds with a summary field keep their lines under a tag of their own.
        if (m_family) {
            // The first MARR keeps its tag, the second becomes ALT-MARR-1, the third ALT-MARR-2.
            // The counter moves only on a MARR line, since && skips the increment otherwise.
            if (is(tag, u"MARR") && ++m_marriages > 1)
                renamed = QStringLiteral("ALT-MARR-") + QString::number(m_marriages - 1);
            else if (is(tag, u"DIV") && ++m_divorces > 1)
                renamed = QStringLiteral("ALT-DIV-") + QString::number(m_divorces - 1);
        } else if (m_person) {
            if (is(tag, u"BIRT") && ++m_births > 1)
                renamed = QStringLiteral("ALT-BIRT-") + QString::number(m_births - 1);
            else if (is(tag, u"DEAT") && ++m_deaths > 1)
                renamed = QStringLiteral("ALT-DEAT-") + QString::number(m_deaths - 1);
        }
        if (!renamed.isEmpty())
            tag = renamed;
        // Holds the renamed tag, so the checks for BIRT, DEAT, MARR and DIV further down match
        // only the first event of each kind.
        m_level1Tag = intern(tag);
        assign(m_level1Value, value);

        if (m_person && is(line.tag, u"SEX")) {
            // A second SEX line stays among the events, but the first value is the person's.
            if (m_sexSeen) {
                if (m_log)
                    m_log->logMessage(QStringLiteral("~MSEXD"));
            } else {
                m_sexSeen = true;
                if (!is(value, u"M") && !is(value, u"F") && !is(value, u"U")) {
                    if (m_log)
                        m_log->logMessage(QStringLiteral("~MSEX"));
                    // Replaced before the line is appended, so the stored event line says U too,
                    // not just the person's field.
                    value = u"U";
                    assign(m_level1Value, value);
                }
                ModelBuilder::SetSex(m_person, value);
            }
        } else if ((m_person || m_family) && is(line.tag, u"ADDR") && m_log) {
            m_log->logMessage(QStringLiteral("~MADDR"));
        }
    }

    if (m_family) {
        // Tests the tag as read, so a repeated marriage also sets the flags. The NOT MARRIED note
        // is honoured only under the first MARR, as later ones have an ALT-MARR tag in
        // m_level1Tag.
        if (is(line.tag, u"MARR")) {
            m_family->Married = true;
            m_family->UseMarriedName = true;
        } else if (level == 2 && is(line.tag, u"NOTE") && is(m_level1Tag, u"MARR") &&
                   value.compare(u"NOT MARRIED", Qt::CaseInsensitive) == 0) {
            m_family->Married = false;
            m_family->UseMarriedName = false;
        }
    } else if (m_person && is(line.tag, u"DEAT")) {
        m_person->Died = true;
    }

    const bool place = is(tag, u"PLAC");
    if (m_placeDefinition && level == 1) {
        const QStringView last = lastSegment(tag);
        if (is(last, u"PLAC") || is(last, u"NAME")) {
            // The gathered events belong to the structure in use so far, so they must be appended
            // before setStructure() changes it.
            commitEvents();
            setStructure(m_builder.AddStructure(
                QStringLiteral("PLAC!0") + (value.isEmpty() ? m_unspecifiedPlace : value.toString()), QString()));
            appendEventLine(1, tag, value, line.pointer);
            return;
        }
    }
    if (place) {
        if (value.isEmpty()) {
            if (m_log)
                m_log->logMessage(QStringLiteral("~MNOPLAC"));
            // From here the citation, the stored line and the first place all use this substitute
            // text.
            value = m_unspecifiedPlace;
        }
        m_placeCitation = placeCitation(value);
        const qsizetype at = appendEventLine(level, u"PLAC", value, {});
        if (level == 2 && m_firstPlaceAt < 0) {
            m_firstPlaceAt = at;
            m_firstPlaceLength = value.size();
            // Taken right after the append, so it marks the end of the PLAC line for placeExtra().
            m_placeLineEnd = m_event.size();
            if (m_person && is(m_level1Tag, u"BIRT"))
                m_summaryWanted |= Birthplace;
        }
        return;
    }

    // A lower number wins and 0 switches the search off. A level-1 NOTE counts 1001, a TITL then
    // replaces it with 7 and an ABBR with 2; a later TITL changes nothing. Between equals the
    // first stays.
    if (m_titlePriority != 0 && !value.isEmpty() && m_structure) {
        const int rank = titleRank(lastSegment(tag));
        const qint64 priority = rank ? rank : level + 1000;
        if (priority < m_titlePriority) {
            m_titlePriority = priority;
            m_structure->SText = value.toString();
        }
    }
    if (m_person && level == 1 && is(tag, u"NAME"))
        m_builder.AddGedcomName(m_person, value);
    const qsizetype at = appendEventLine(level, tag, value, line.pointer);

    // The value must not be empty, or the index from appendEventLine() would not point at a date.
    if (level == 2 && is(line.tag, u"DATE") && !value.isEmpty() && m_firstDateAt < 0) {
        m_firstDateAt = at;
        m_firstDateLength = value.size();
        if (m_person) {
            if (is(m_level1Tag, u"BIRT") && !m_birthDateTaken) {
                m_birthDateTaken = true;
                // Only marks the field; fillWantedFields() sets it after the lines are stored, so
                // the date can be a part of them.
                m_summaryWanted |= Birthdate;
            } else if (is(m_level1Tag, u"DEAT") && !m_deathDateTaken) {
                m_deathDateTaken = true;
                m_summaryWanted |= Deathdate;
            }
        } else if (m_family) {
            if (is(m_level1Tag, u"MARR") && !m_marriageDateTaken) {
                m_marriageDateTaken = true;
                m_summaryWanted |= MarriageDate;
            } else if (is(m_level1Tag, u"DIV") && !m_divorceDateTaken) {
                m_divorceDateTaken = true;
                m_summaryWanted |= DivorceDate;
            }
        }
    }
}

} // namespace telvor
