/*
 * Filters what the section writers write and hands the rest to one active sink, either the screen
 * or the sink of an open scope. The outcome of the last text item is kept in one flag, which
 * decides whether punctuation and appended text still have something to attach to. Changing the
 * target through a scope clears that flag, and separators and generation rules clear it too, as
 * they are not filtered by style.
 */
#include "ReportOutput.h"

#include "ReportStyles.h"
#include "texts/TextSource.h"

namespace telvor {

namespace {

// Where a writer without a screen (the command line) writes.
class DiscardSink final : public ReportSink {
public:
    OutputTarget target() const override { return OutputTarget::Screen; }
    void addText(const QString &, int, int, LocationTag) override {}
    void addSeparator(LocationTag) override {}
    bool lastText(QChar &) const override { return false; }
    void addPunctuation(QChar) override {}
    void appendToLastItem(const QString &) override {}
    void addGenerationRule(const QString &, const QString &, LocationTag) override {}
};

DiscardSink &discardSink()
{
    static DiscardSink sink;
    return sink;
}

} // namespace

ReportOutput::TargetScope::TargetScope(ReportOutput &output, ReportSink &sink)
    : m_output(output), m_previous(output.m_sink)
{
    output.m_sink = &sink;
    output.m_recordLocations = sink.usesLocations();
    // A text dropped for the previous target must not suppress what is appended in this one.
    output.m_lastDropped = false;
}

ReportOutput::TargetScope::~TargetScope()
{
    m_output.m_sink = m_previous;
    m_output.m_recordLocations = m_previous->usesLocations();
    m_output.m_lastDropped = false;
}

// m_screen is declared before m_sink and so is initialised first; m_sink can copy it here.
ReportOutput::ReportOutput(const TextSource &texts) : m_texts(texts), m_screen(&discardSink()), m_sink(m_screen) {}

void ReportOutput::setScreen(ReportSink *screen)
{
    ReportSink *next = screen ? screen : &discardSink();
    // Equal pointers mean that no other sink has been put in place, so the active one follows the
    // change. The comparison has to come before m_screen is overwritten.
    if (m_sink == m_screen) {
        m_sink = next;
        m_recordLocations = next->usesLocations();
    }
    m_screen = next;
}

bool ReportOutput::written(int style)
{
    m_lastDropped = !m_allTags && isMutedStyle(style);
    return !m_lastDropped;
}

void ReportOutput::AddText(const QString &text, int style, int paragraph, LocationTag tag)
{
    Q_ASSERT(style >= 0 && style < TextStyle::Count);
    Q_ASSERT(paragraph >= -1 && paragraph < ParagraphStyle::Count);
    // written() is asked first, even for an empty text, because it also updates m_lastDropped for
    // later appends.
    if (!written(style) || (paragraph < 0 && text.isEmpty()))
        return;
    m_sink->addText(text, style, paragraph, tag);
}

void ReportOutput::AddSeparator(LocationTag tag)
{
    m_lastDropped = false;
    m_sink->addSeparator(tag);
}

bool ReportOutput::isPunctuationMark(QChar c)
{
    switch (c.unicode()) {
    case u'!':
    case u',':
    case u'.':
    case u':':
    case u';':
    case u'?':
        return true;
    default:
        return false;
    }
}

void ReportOutput::AddPunctuation(QChar c)
{
    QChar last;
    if (m_lastDropped || !m_sink->lastText(last) || isPunctuationMark(last))
        return;
    m_sink->addPunctuation(c);
}

void ReportOutput::AppendToLastItem(const QString &text)
{
    if (m_lastDropped || text.isEmpty())
        return;
    m_sink->appendToLastItem(text);
}

QString ReportOutput::GenerationLabel(const TextSource &texts, int depth)
{
    const QString key = QStringLiteral("~XGEN");
    if (texts.isCustomTextPrinted(key))
        return texts.customText(key) + QString::number(depth + 1);
    // Integer division groups depths by ten: 27 gives (27 - 5) / 10 = 2, then 2 * 10 + 5 = 25, so
    // "+25".
    if (depth > 14)
        return u'+' + QString::number((depth - 5) / 10 * 10 + 5);
    return QString();
}

void ReportOutput::AddGenerationRule(const QString &text, int depth)
{
    m_lastDropped = false;
    m_sink->addGenerationRule(GenerationLabel(m_texts, depth), text, CurrentTag());
}

void ReportOutput::AddMessage(const QString &text)
{
    AddText(QString(), TextStyle::Subheading, ParagraphStyle::Centred);
    AddText(QString(), TextStyle::Subheading, ParagraphStyle::Centred);
    AddText(text, TextStyle::Subheading, ParagraphStyle::Centred);
}

} // namespace telvor
