// The name index: one section per surname spelling, each person's appearances on one line.
#include "ReportOutline.h"
#include "ReportOutput.h"
#include "ReportStyles.h"
#include "ReportWriter.h"
#include "model/DateFormatting.h"
#include "model/Model.h"
#include "model/Names.h"
#include "texts/TextSource.h"


namespace telvor {

namespace {

constexpr QChar FieldSeparator = QChar(0x1E);
const QString FourBlanks = QStringLiteral("    ");

QString indexKey(const QString &surname) { return surname.toUpper() + FieldSeparator + surname; }

} // namespace

void ReportWriter::WriteNameIndexSection(const QString &id)
{
    m_output.BeginLocation(id);
    const QString surname = id.mid(2);
    const QString key = indexKey(surname);
    auto at = m_model.NameIndexTree.LowerBound(key);
    if (at == m_model.NameIndexTree.end())
        return;
    NameIndexDataRec *entry = *at;
    const QString entryKey = at.key();

    // Initial letters are set apart: a blank line before the first surname of each letter.
    const SectionList &sections = m_outline.sections();
    const int position = sections.SectionIndexOf(id);
    const QString previous = position > 0 ? sections.at(position - 1) : QString();
    const bool newLetter = !previous.startsWith(QStringLiteral("N+")) ||
                           indexKey(previous.mid(2)).left(1) != entryKey.left(1);
    if (newLetter)
        m_output.AddText(QString(), TextStyle::Normal, ParagraphStyle::FirstLevel);
    m_output.AddText(entry->NameIndexed, TextStyle::Name, ParagraphStyle::FirstLevel);

    // FillNameIndex has sorted the references.
    const PersonNames names(m_texts);
    const bool years = m_texts.isCustomTextPrinted(QStringLiteral("~XNIYRS"));
    const bool links = m_output.recordsLocations();
    const Indi *lastPerson = nullptr;
    int lastNameNum = 0;
    QString lastName;
    QStringList lastNumbers; // of the line being written
    // The name a reference shows: kept by the sort, made again for an entry it did not sort or when
    // a text the names are made with has changed since (a refresh writes the index again).
    const bool keptNames = !entry->ShownNames.empty() && entry->ShownNamesKey == names.SettingsKey();
    const auto shownName = [&](const IndiReportIndi &ref) {
        return keptNames && ref.ShownName >= 0 ? entry->ShownNames[size_t(ref.ShownName)]
                                               : names.FullName(*ref.IndiLoc, ref.NameNum);
    };
    for (const IndiReportIndi &ref : std::as_const(entry->XRefList)) {
        const Indi *person = ref.IndiLoc;
        if (!person || !ref.ReportIndiLoc)
            continue;
        // The same name of the same person again (his next line) is not made again.
        const bool sameName =
            person == lastPerson && (ref.NameNum == lastNameNum || shownName(ref) == lastName);
        const QString number = LineNumber(*ref.ReportIndiLoc);
        if (sameName) {
            // A name written twice in the person's record names the same appearances again.
            if (lastNumbers.contains(number))
                continue;
            lastNumbers << number;
            m_output.AddText(QStringLiteral(", "), TextStyle::Normal);
            writeLink(number, links ? LineSectionId(*ref.ReportIndiLoc) : QString(), TextStyle::Jump);
            continue;
        }
        const QString name = shownName(ref);
        lastPerson = person;
        lastNameNum = ref.NameNum;
        lastName = name;
        lastNumbers = {number};
        m_output.AddText(FourBlanks, TextStyle::Normal, ParagraphStyle::FirstLevel);
        writeLink(name.isEmpty() ? surname : name, links ? u'I' + person->IndiKey : QString(),
                  person->FamC ? TextStyle::Jump : TextStyle::SubHeadingJump);
        if (years) {
            const QString life = lifeYearsText(person->Birthdate, person->Deathdate, m_texts);
            if (!life.isEmpty())
                m_output.AddText(QStringLiteral(" (") + life + u')', TextStyle::Normal);
        }
        m_output.AddText(FourBlanks + number, TextStyle::Normal);
    }

    // The index ends with a separator after its last surname.
    ++at;
    if (at == m_model.NameIndexTree.end())
        m_output.AddSeparator();
}

} // namespace telvor
