// The section dispatch and the sections at the two ends of the report: the header, the contents and
// the trailer.
#include "ReportWriter.h"

#include "MainPeople.h"
#include "PersonEntry.h"
#include "ReportOutline.h"
#include "ReportOutput.h"
#include "ReportStyles.h"
#include "Version.h"
#include "model/Model.h"
#include "texts/TextSource.h"

#include <QLocale>

namespace telvor {

namespace {

// Level-2 entries listed under one level-1 entry of the contents before the rest are summed up.
constexpr int ContentsEntriesListed = 100;
// The unconnected people's section id, which ends a run of summed-up entries.
const QString UnconnectedSectionId = QStringLiteral("XXX-");

// Numbers with thousands separators whatever the locale says about grouping.
QString groupedNumber(double value, int decimals)
{
    // The C locale is replaced by US English, so that 1234567 without decimals becomes 1,234,567.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    // Clearing the options also clears the one that omits group separators.
    locale.setNumberOptions({});
    return locale.toString(value, 'f', decimals);
}

// The id already ends in its dash, so "XXX-" with first number 1 gives "XXX-1".
QString sectionNumber(const ReportSectionRec &section) { return section.SectionID + QString::number(section.FirstDesNum); }

} // namespace

ReportWriter::ReportWriter(Model &model, const TextSource &texts, ReportOutput &output, const ReportOutline &outline,
                           const AncestralLoops &loops, ReportFacts facts)
    : m_model(model), m_texts(texts), m_output(output), m_outline(outline), m_loops(loops), m_facts(std::move(facts)),
      m_labels(model, texts, outline)
{
}

// Defined here, where PersonEntry.h makes PersonEntryWriter a complete type, as deleting the owned
// m_personEntries requires.
ReportWriter::~ReportWriter() = default;

// The entry writer is made at the first person entry and kept, so later entries share one instance
// and whatever state it holds. This object owns it; callers get a reference.
PersonEntryWriter &ReportWriter::personEntries()
{
    if (!m_personEntries) {
        m_personEntries = std::make_unique<PersonEntryWriter>(m_model, m_texts, m_output, m_labels, m_facts.todayDateKey);
        // The callback leads back into this ReportWriter for the reference lists. It captures
        // this, so the entry writer must not be used after this object is gone or has moved.
        m_personEntries->setReferenceListWriter(
            [this](Citation &citation, int indent, int offset) { WriteReferenceList(citation, indent, offset); });
    }
    return *m_personEntries;
}

void ReportWriter::WritePersonEntry(const QString &id) { personEntries().WritePersonEntry(id); }

QString ReportWriter::BuildSectionID(int famNum, const QString &famId) const
{
    // Without a callback the family id and a dash serve as prefix: "F12" gives "F12-".
    return m_facts.sectionId ? m_facts.sectionId(famNum, famId) : famId + u'-';
}

QString ReportWriter::ProgramDescription()
{
    // Ends in "web: " because WriteTrailer adds the site's address right after it as a separate
    // link item.
    return QStringLiteral("Telvor ") + platformText() + QStringLiteral(" version ") + versionText() +
           QStringLiteral(", ") + buildDateText() + QStringLiteral(", web: ");
}

void ReportWriter::writeCentred(const QString &text, int style)
{
    m_output.AddText(text, style, ParagraphStyle::Centred);
}

void ReportWriter::writeLink(const QString &text, const QString &target, int style, int paragraph)
{
    // The target is output state that applies to the text added next. It is cleared again
    // afterwards, or the items that follow would carry this link's target too.
    m_output.SetJumpTarget(target);
    m_output.AddText(text, style, paragraph);
    m_output.SetJumpTarget(QString());
}

// Chooses the section's writer from the form of its id. The order of the tests matters: the
// contents' exact "T" must come before the family headings' prefix T, and an id containing "!"
// must be caught before the prefixes T, R and I, or a record section whose id starts with one of
// these letters would be written as a family heading or a person entry.
void ReportWriter::WriteSection(const QString &id)
{
    if (id == u"H")
        WriteReportHeader();
    else if (id == u"T")
        WriteContents();
    else if (id.startsWith(QStringLiteral("N+")))
        WriteNameIndexSection(id);
    else if (id.startsWith(u'~'))
        WriteHeadingSection(id);
    else if (id == u"B")
        WriteTrailer();
    else if (id.contains(u'!'))
        WriteRecordSection(id);
    else if (id.startsWith(u'T') || id.startsWith(u'R'))
        WriteFamilyHeading(id);
    else if (id.startsWith(u'I'))
        WritePersonEntry(id);
    else if (id == u"L" || id.startsWith(QStringLiteral("L+")))
        WriteLoopsSection(id);
    else
        WriteHeadingSection(id); // labelled as an unknown section
}

void ReportWriter::WriteReportHeader()
{
    // Begun before any text is added, so that the header's items belong to location "H".
    m_output.BeginLocation(QStringLiteral("H"));
    writeCentred(QString(), TextStyle::Heading);
    struct HeaderLine {
        const char16_t *key;
        int style;
    };
    static constexpr HeaderLine lines[] = {
        {u"~HLINE1", TextStyle::Heading},        {u"~HLINE2", TextStyle::Subheading},
        {u"~HLINE3FOR", TextStyle::Subheading},  {u"~HLINE4", TextStyle::Subheading},
        {u"~HLINE5PREP", TextStyle::Subheading}, {u"~HLINE6", TextStyle::Subheading},
        {u"~HLINE7DATE", TextStyle::Subheading}, {u"~HLINE8", TextStyle::Subheading},
    };
    // The lines come out in table order, and one whose print flag is off leaves no gap.
    for (const HeaderLine &line : lines) {
        const QString key = QString::fromUtf16(line.key);
        if (!m_texts.isCustomTextPrinted(key))
            continue;
        const QString text = m_texts.customText(key);
        if (key == u"~HLINE3FOR") {
            // The first group shares a line with the label and each further group gets a centred
            // line of its own: three groups make three lines. With no groups nothing is written,
            // not even the label.
            const QStringList groups = MainPeopleText(m_model, m_texts).split(MainPeopleGroupSeparator, Qt::SkipEmptyParts);
            for (qsizetype i = 0; i < groups.size(); ++i)
                writeCentred(i == 0 ? text + u' ' + groups[i] : groups[i], line.style);
        } else if (key == u"~HLINE5PREP") {
            writeCentred(text + u' ' + m_facts.userName, line.style);
        } else if (key == u"~HLINE7DATE") {
            writeCentred(text + u' ' + m_facts.todayDisplayText, line.style);
        } else {
            writeCentred(text, line.style);
        }
    }
    writeCentred(QString(), TextStyle::Subheading);
}

void ReportWriter::WriteContents()
{
    m_output.BeginLocation(QStringLiteral("T"));
    writeCentred(QString(), TextStyle::Heading);
    writeCentred(m_texts.customText(QStringLiteral("~HTOFC")), TextStyle::Heading);
    // An empty report gets a message between two blank paragraphs. The entries below then write
    // nothing, but the links to the closing sections are still tried.
    if (!m_model.FirstReportSection) {
        writeCentred(QString(), TextStyle::Subheading);
        writeCentred(m_texts.customText(QStringLiteral("~TNODATA")), TextStyle::Subheading);
        writeCentred(QString(), TextStyle::Subheading);
    }
    writeContentsEntries();
    writeContentsLinks();
    if (m_model.FirstReportSection)
        m_output.AddSeparator();
}

// Walks the linked list of report sections once. Headings of level 1 become subheading links, and
// level 2 entries are listed below them up to the limit, after which one line sums up the rest.
// With 250 numbered entries under a heading, 100 are listed and 150 summed up.
void ReportWriter::writeContentsEntries()
{
    int listed = 0; // level-2 entries since the last level-1 entry
    const ReportSectionRec *section = m_model.FirstReportSection;
    while (section) {
        if (section->Level == 1) {
            listed = 0;
            m_output.AddText(QString(), TextStyle::Subheading, ParagraphStyle::FirstLevel);
            writeLink(section->Title, FamilySectionId(*section), TextStyle::SubHeadingJump, ParagraphStyle::FirstLevel);
            section = section->NextReportSection;
            continue;
        }
        // A section whose first number is 0 is passed over here and does not count towards the
        // limit.
        if (section->FirstDesNum == 0) {
            section = section->NextReportSection;
            continue;
        }
        // The unconnected people are listed even when the limit is reached, so their link is not
        // swallowed by a summary line.
        if (listed < ContentsEntriesListed || section->SectionID == UnconnectedSectionId) {
            ++listed;
            writeLink(section->Title, FamilySectionId(*section), TextStyle::Jump, ParagraphStyle::hangingAtDepth(2));
            m_output.AddText(u' ' + sectionNumber(*section), TextStyle::Normal);
            section = section->NextReportSection;
            continue;
        }
        // One line stands for this entry and the level-2 entries after it.
        const ReportSectionRec *firstSkipped = section;
        const ReportSectionRec *lastSkipped = section;
        int skipped = 0;
        // Stops at the next heading, the unconnected people or the end of the list. The first pass
        // takes the entry that led here, so the outer loop moves on, and section is left at the
        // first one not summed up.
        while (section && section->Level == 2 && section->SectionID != UnconnectedSectionId) {
            ++skipped;
            lastSkipped = section;
            section = section->NextReportSection;
        }
        const QString others = m_texts.customText(skipped == 1 ? QStringLiteral("~WOTHER") : QStringLiteral("~WOTHERS"));
        writeLink(m_texts.customText(QStringLiteral("~TDES")) + u' ' + QString::number(skipped) + u' ' + others,
                  FamilySectionId(*firstSkipped), TextStyle::Jump, ParagraphStyle::hangingAtDepth(2));
        // The range names the first number of the first and of the last section summed up, so its
        // right end is where the last section starts, not its last line.
        m_output.AddText(QStringLiteral("  ") + sectionNumber(*firstSkipped) + QStringLiteral("...") +
                             sectionNumber(*lastSkipped),
                         TextStyle::Normal);
        listed = 0;
    }
}

// Links the closing sections in a fixed order: name index, record types before the loops, loops,
// record types after them.
void ReportWriter::writeContentsLinks()
{
    const SectionList &sections = m_outline.sections();
    auto link = [&](const QString &text, const QString &target) {
        m_output.AddText(QString(), TextStyle::Subheading, ParagraphStyle::FirstLevel);
        writeLink(text, target, TextStyle::SubHeadingJump, ParagraphStyle::FirstLevel);
    };
    // Only sections the outline holds are linked, so that no link of the contents leads nowhere.
    auto recordTypeLinks = [&](const std::vector<RecordTypeHeading> &types) {
        for (const RecordTypeHeading &type : types) {
            const QString target = QStringLiteral("~H") + type.type;
            if (!sections.contains(target))
                continue;
            // Custom record types share the heading key "~HDETA", so its text could not tell them
            // apart; their label is made from the type itself.
            link(type.headingKey == u"~HDETA" ? m_labels.CustomRecordTypeLabel(type.type).trimmed()
                                              : m_texts.customText(type.headingKey),
                 target);
        }
    };
    if (sections.contains(QStringLiteral("~HNAME")))
        link(m_texts.customText(QStringLiteral("~HNAME")), QStringLiteral("~HNAME"));
    recordTypeLinks(RecordTypesBeforeLoops(m_model, m_texts));
    if (sections.contains(QStringLiteral("L")))
        link(m_texts.customText(QStringLiteral("~HLOOPS")), QStringLiteral("L"));
    recordTypeLinks(RecordTypesAfterLoops());
}

// Writes up to three closing lines, each under its own print flag: program and web site,
// processing time, memory use.
void ReportWriter::WriteTrailer()
{
    m_output.BeginLocation(QStringLiteral("B"));
    m_output.AddText(QString(), TextStyle::Normal, ParagraphStyle::FirstLevel);
    if (m_texts.isCustomTextPrinted(QStringLiteral("~HTRAIL"))) {
        m_output.AddText(m_texts.customText(QStringLiteral("~HTRAIL")) + u' ' + ProgramDescription(), TextStyle::Normal,
                         ParagraphStyle::FirstLevel);
        // A separate item because a FileJump opens the item's own text, which must therefore be
        // the address alone.
        m_output.AddText(webSiteText(), TextStyle::FileJump);
    }
    if (m_texts.isCustomTextPrinted(QStringLiteral("~HTRAI2"))) {
        // Asked for only now, so the figure can take in the sections written before the trailer;
        // without a callback it is 0. A value of 1234.5678 is shown in US English as "1,234.568
        // seconds."
        const double seconds = m_facts.processingSeconds ? m_facts.processingSeconds() : 0.0;
        m_output.AddText(m_texts.customText(QStringLiteral("~HTRAI2")) + u' ' + groupedNumber(seconds, 3) +
                             QStringLiteral(" seconds."),
                         TextStyle::Normal, ParagraphStyle::FirstLevel);
    }
    if (m_texts.isCustomTextPrinted(QStringLiteral("~HTRAI3"))) {
        // The count is passed on as a double, which holds whole numbers exactly up to 2^53, far
        // beyond any real memory size in kilobytes.
        const qint64 kilobytes = m_facts.memoryKilobytes ? m_facts.memoryKilobytes() : 0;
        QString text = m_texts.customText(QStringLiteral("~HTRAI3")) + u' ' + groupedNumber(double(kilobytes), 0) +
                       QStringLiteral(" KB.");
        if (m_facts.memoryRedlined)
            text += QStringLiteral(" Redlined");
        m_output.AddText(text, TextStyle::Normal, ParagraphStyle::FirstLevel);
    }
}

} // namespace telvor
