/*
 * Builds a synthetic family tree, writes it as GEDCOM text to a file or a byte array, and finds or
 * makes the input that benchmarks read. A Writer appends lines to a buffer: header and sources,
 * then batches of people and families until the target size is reached, then the sons still
 * waiting to marry and the trailer. One random engine feeds the whole run, so the order of draws
 * shapes the output and an extra draw changes what follows. A person is written only once the
 * families that person belongs to are known.
 */
#include "GedcomGenerator.h"

#include "DateSamples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

#include <sys/resource.h>
#include <vector>

namespace telvor::bench {

namespace {

const char *const maleNames[] = {"John", "William", "James", "George", "Charles", "Thomas", "Henry", "Joseph",
                                 "Robert", "Edward", "Samuel", "David", "Peter", "Johann", "Pierre", "Jan",
                                 "Lars", "Giovanni", "Carlos", "Michael", "Frederick", "Albert", "Arthur", "Walter"};
const char *const femaleNames[] = {"Mary", "Elizabeth", "Sarah", "Margaret", "Anna", "Catherine", "Jane", "Emma",
                                   "Alice", "Martha", "Ellen", "Maria", "Johanna", "Marie", "Ingrid", "Rosa",
                                   "Louise", "Charlotte", "Harriet", "Florence", "Edith", "Clara", "Agnes", "Ida"};
// García is split in two literals because a hex escape takes in every hex digit after it, and the
// final a is one.
const char *const surnames[] = {"Smith", "Jones", "Taylor", "Brown", "Williams", "Wilson", "Johnson", "Davies",
                                "Robinson", "Wright", "Thompson", "Evans", "Walker", "White", "Roberts", "Green",
                                "Hall", "Wood", "Jackson", "Clarke", "M\xC3\xBC" "ller", "Schmidt", "Dubois",
                                "Andersson", "Rossi", "Garc\xC3\xAD" "a", "van der Berg", "O'Brien", "MacDonald",
                                "Nowak", "Kowalski", "Jensen", "Hansen", "de la Cruz", "Fischer", "Weber"};
const char *const towns[] = {"Ashford", "Bradford", "Chester", "Dover", "Exeter", "Falmouth", "Gloucester",
                             "Hereford", "Ipswich", "Kendal", "Lincoln", "Malton", "Norwich", "Oxford",
                             "Preston", "Reading", "Salisbury", "Taunton", "Warwick", "York", "Boston",
                             "Springfield", "Hamburg", "Lyon", "Bergen", "Uppsala", "Kraków", "Cork"};
const char *const counties[] = {"Kent", "Yorkshire", "Cheshire", "Devon", "Cornwall", "Norfolk", "Suffolk",
                                "Essex", "Lancashire", "Somerset", "Middlesex", "Suffolk County"};
const char *const countries[] = {"England", "England", "England", "USA", "Germany", "France", "Norway",
                                 "Sweden", "Poland", "Ireland", "Scotland", "Wales"};
const char *const occupations[] = {"Farmer", "Labourer", "Blacksmith", "Carpenter", "Weaver", "Miner",
                                   "Teacher", "Clerk", "Merchant", "Tailor", "Shoemaker", "Servant",
                                   "Baker", "Mariner", "Innkeeper", "Gardener"};
const char *const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char *const noteWords[] = {"the", "family", "lived", "in", "a", "small", "cottage", "near", "church",
                                 "parish", "records", "show", "that", "he", "she", "was", "baptised", "and",
                                 "married", "there", "according", "to", "census", "of", "1851", "with", "their",
                                 "children", "moved", "later", "town", "where", "worked", "as", "for", "many",
                                 "years", "before", "emigrating", "letters", "kept", "by", "descendants"};

template <typename T, size_t N>
const T &pick(std::mt19937_64 &rng, const T (&list)[N])
{
    return list[rng() % N];
}

int below(std::mt19937_64 &rng, int n) { return int(rng() % unsigned(n)); }
bool chance(std::mt19937_64 &rng, int percent) { return below(rng, 100) < percent; }

// One individual as it will be written. Zero in famc means no parents' family, which works because
// ids start at 1; surname points into the static name table, so copies need no ownership.
struct Person {
    qint64 id = 0;
    bool male = true;
    int birthYear = 1800;
    const char *surname = "Smith";
    qint64 famc = 0;
    std::vector<qint64> fams;
};

struct Family {
    qint64 id = 0;
    qint64 husband = 0;
    qint64 wife = 0;
    int marriageYear = 1820;
    std::vector<qint64> children;
};

// Day and month are drawn even for forms that leave them out. The limits are cumulative: 55
// percent are full dates, a draw of 60 gives month and year, and the last 3 percent come from
// realWorldDate, which does not use the given year.
std::string dateText(std::mt19937_64 &rng, int year)
{
    std::string day = std::to_string(1 + below(rng, 28));
    std::string month = pick(rng, months);
    std::string y = std::to_string(year);
    const int form = below(rng, 100);
    if (form < 55)
        return day + " " + month + " " + y;
    if (form < 65)
        return month + " " + y;
    if (form < 75)
        return y;
    if (form < 82)
        return "ABT " + y;
    if (form < 86)
        return "BEF " + day + " " + month + " " + y;
    if (form < 89)
        return "AFT " + y;
    if (form < 92)
        return "BET " + y + " AND " + std::to_string(year + 1 + below(rng, 5));
    if (form < 94)
        return "EST " + y;
    if (form < 95)
        return "CAL " + y;
    if (form < 96)
        return "FROM " + y + " TO " + std::to_string(year + 1 + below(rng, 10));
    // The next year is written digit by digit to keep a leading zero: 1899 gives 1900 % 100 = 0,
    // hence 1899/00, while 1850 gives 1850/51.
    if (form < 97)
        return day + " " + month + " " + std::to_string(year) + "/" + std::to_string((year + 1) % 100 / 10) +
               std::to_string((year + 1) % 10);
    // The rest: every shape people really write, typos and foreign months included.
    return realWorldDate(rng).toStdString();
}

std::string placeText(std::mt19937_64 &rng)
{
    std::string place = pick(rng, towns);
    place += ", ";
    place += pick(rng, counties);
    place += ", ";
    place += pick(rng, countries);
    return place;
}

// Holds the state of one generation run. Options are kept by reference and the file by pointer, so
// both must outlive the writer. An instance serves a single run, since ids, counts and written
// bytes are not reset.
class Writer {
public:
    Writer(const GeneratorOptions &options, QFile *file) : m_options(options), m_file(file), m_rng(options.seed) {}

    GeneratedStats run(QByteArray *memory);

private:
    // A call counts as one line, so the text must not contain a line break.
    void line(const std::string &text)
    {
        m_out += text;
        m_out += '\n';
        ++m_stats.lines;
    }
    void flush(bool force);
    void writeHeader();
    void writeSources();
    void writeBatch();
    void writePerson(const Person &p, std::mt19937_64 &rng);
    void writeFamily(const Family &f, std::mt19937_64 &rng);
    void writeNote(int level, const char *tag, std::mt19937_64 &rng);
    void writeCitation(int level, std::mt19937_64 &rng);
    void event(int level, const char *tag, int year, std::mt19937_64 &rng);
    std::string indiId(qint64 n) const { return "@I" + std::to_string(n) + "@"; }
    std::string famId(qint64 n) const { return "@F" + std::to_string(n) + "@"; }

    const GeneratorOptions &m_options;
    QFile *m_file;
    QByteArray *m_memory = nullptr;
    std::mt19937_64 m_rng;
    std::string m_out;
    GeneratedStats m_stats;
    qint64 m_written = 0;
    qint64 m_nextPerson = 1;
    qint64 m_nextFamily = 1;
    // writeSources defines this many records and writeCitation draws from the same range, so
    // citations point to existing sources.
    int m_sources = 200;
    std::vector<Person> m_waiting;   // children of earlier families who may marry later
};

void Writer::flush(bool force)
{
    // Waits until at least 1 MiB (1 << 20 bytes) is buffered, unless forced, so that output goes
    // out in large pieces.
    if (!force && m_out.size() < (1u << 20))
        return;
    if (m_file)
        m_file->write(m_out.data(), qint64(m_out.size()));
    if (m_memory)
        m_memory->append(m_out.data(), qsizetype(m_out.size()));
    m_written += qint64(m_out.size());
    m_out.clear();
}

void Writer::writeHeader()
{
    // The byte order mark bypasses line() because it must stand directly before the first record,
    // with no line break between.
    m_out += "\xEF\xBB\xBF";
    line("0 HEAD");
    line("1 SOUR TELVOR_GENERATOR");
    line("2 VERS 1.0");
    line("2 NAME Telvor test file generator");
    line("1 DEST ANY");
    line("1 DATE 14 DEC 2026");
    line("1 SUBM @U1@");
    line("1 FILE generated.ged");
    line("1 GEDC");
    line("2 VERS 5.5.1");
    line("2 FORM LINEAGE-LINKED");
    line("1 CHAR UTF-8");
    line("0 @U1@ SUBM");
    line("1 NAME Generated Submitter");
    line("0 @R1@ REPO");
    line("1 NAME County Record Office");
    line("1 ADDR Record Office");
    line("2 CITY Chester");
}

void Writer::writeSources()
{
    for (int s = 1; s <= m_sources; ++s) {
        line("0 @S" + std::to_string(s) + "@ SOUR");
        line("1 TITL Parish registers of " + std::string(pick(m_rng, towns)) + ", volume " + std::to_string(s));
        line("1 AUTH " + std::string(pick(m_rng, surnames)) + " Historical Society");
        line("1 PUBL Published " + std::to_string(1900 + below(m_rng, 120)));
        line("1 REPO @R1@");
    }
}

// Gathers words until the text passes 60 characters, then writes 50 of them under the tag or CONT
// and the rest under CONC. At level 1 a long note reads 1 NOTE, 2 CONC, 2 CONT, 2 CONC and so on.
// At least eight words are drawn, so the tag's own line is always written.
void Writer::writeNote(int level, const char *tag, std::mt19937_64 &rng)
{
    std::string text;
    const int words = 8 + below(rng, 40);
    const std::string lv = std::to_string(level);
    const std::string sub = std::to_string(level + 1);
    std::string first = lv + " " + tag + " ";
    bool firstLine = true;
    for (int w = 0; w < words; ++w) {
        text += pick(rng, noteWords);
        text += ' ';
        if (text.size() > 60) {
            // Break in the middle of a word, as exporting programs do with CONC.
            const std::string head = text.substr(0, 50);
            const std::string tail = text.substr(50);
            line((firstLine ? first : sub + " CONT ") + head);
            firstLine = false;
            line(sub + " CONC " + tail);
            text.clear();
        }
    }
    if (!text.empty())
        line((firstLine ? first : sub + " CONT ") + text);
}

void Writer::writeCitation(int level, std::mt19937_64 &rng)
{
    line(std::to_string(level) + " SOUR @S" + std::to_string(1 + below(rng, m_sources)) + "@");
    line(std::to_string(level + 1) + " PAGE Page " + std::to_string(1 + below(rng, 400)) + ", entry " +
         std::to_string(1 + below(rng, 40)));
    if (chance(rng, 30))
        line(std::to_string(level + 1) + " QUAY " + std::to_string(below(rng, 4)));
}

// Details sit one level below the tag and the citation's own details one deeper: for an event at
// level 1, DATE, PLAC and SOUR are at 2 and PAGE at 3.
void Writer::event(int level, const char *tag, int year, std::mt19937_64 &rng)
{
    line(std::to_string(level) + " " + tag);
    line(std::to_string(level + 1) + " DATE " + dateText(rng, year));
    if (chance(rng, 75))
        line(std::to_string(level + 1) + " PLAC " + placeText(rng));
    if (chance(rng, 20))
        writeCitation(level + 1, rng);
}

void Writer::writePerson(const Person &p, std::mt19937_64 &rng)
{
    // With deviations off, chance is not called and no draw is used up, so the two settings give
    // files that differ in more than the odd lines, even with the same seed.
    const bool deviate = m_options.deviations && chance(rng, 2);
    line("0 " + indiId(p.id) + " INDI");
    const char *given = p.male ? pick(rng, maleNames) : pick(rng, femaleNames);
    std::string name = given;
    // Most people in large files are known by little more than a name, a sex and a year.
    const bool sparse = chance(rng, 60);
    if (!sparse && chance(rng, 30))
        name += std::string(" ") + (p.male ? pick(rng, maleNames) : pick(rng, femaleNames));
    line("1 NAME " + name + " /" + p.surname + "/");
    line(std::string("1 SEX ") + (p.male ? "M" : "F"));
    if (sparse) {
        if (chance(rng, 70)) {
            line("1 BIRT");
            line("2 DATE " + (chance(rng, 70) ? std::to_string(p.birthYear) : dateText(rng, p.birthYear)));
        }
    } else {
        if (chance(rng, 20)) {
            line("2 GIVN " + name);
            line("2 SURN " + std::string(p.surname));
        }
        event(1, chance(rng, 80) ? "BIRT" : "CHR", p.birthYear, rng);
        if (chance(rng, 35))
            line("1 OCCU " + std::string(pick(rng, occupations)));
        if (chance(rng, 10)) {
            line("1 RESI");
            line("2 DATE " + std::to_string(p.birthYear + 20 + below(rng, 30)));
            line("2 PLAC " + placeText(rng));
        }
        // The limit keeps the year passed for a death at 1929 + 1 + 89 = 2019 at the latest.
        if (p.birthYear < 1930 && chance(rng, 70)) {
            event(1, "DEAT", p.birthYear + 1 + below(rng, 90), rng);
            if (chance(rng, 30))
                event(1, "BURI", p.birthYear + 2 + below(rng, 90), rng);
        }
        if (chance(rng, 5)) {
            line("1 _MILT");
            line("2 DATE " + std::to_string(p.birthYear + 18 + below(rng, 10)));
            line("2 PLAC " + placeText(rng));
        }
        if (chance(rng, 15))
            writeNote(1, "NOTE", rng);
        if (chance(rng, 25))
            writeCitation(1, rng);
    }
    for (qint64 f : p.fams)
        line("1 FAMS " + famId(f));
    if (p.famc)
        line("1 FAMC " + famId(p.famc));
    if (!sparse && chance(rng, 30)) {
        line("1 CHAN");
        line("2 DATE " + std::to_string(1 + below(rng, 28)) + " " + pick(rng, months) + " 20" +
             std::to_string(10 + below(rng, 16)));
    }
    // About one person in fifty gets an odd addition after the rest of the record: a lower-case
    // tag, an empty or indented line, a FAMS with no pointer, a line of 7 + 300 = 307 characters,
    // a birth on 31 FEB or an EMAIL line.
    if (deviate) {
        switch (below(rng, 7)) {
        case 0: line("1 occu Farmer"); break;
        case 1: line(""); break;
        case 2: line("  1 NOTE indented line"); break;
        case 3: line("1 FAMS"); break;
        case 4: line("1 NOTE " + std::string(300, 'x')); break;
        case 5: line("1 BIRT"); line("2 DATE 31 FEB 1850"); break;
        case 6: line("1 EMAIL someone@example.org"); break;
        }
    }
}

// A spouse id of 0 leaves out the HUSB or WIFE line. The ids written here must mirror the FAMS and
// FAMC lines of the people; writeBatch sets both sides together.
void Writer::writeFamily(const Family &f, std::mt19937_64 &rng)
{
    line("0 " + famId(f.id) + " FAM");
    if (f.husband)
        line("1 HUSB " + indiId(f.husband));
    if (f.wife)
        line("1 WIFE " + indiId(f.wife));
    event(1, "MARR", f.marriageYear, rng);
    for (qint64 c : f.children)
        line("1 CHIL " + indiId(c));
    if (chance(rng, 5))
        line("1 NCHI " + std::to_string(f.children.size()));
}

// A batch of families: spouses come from earlier batches' children where possible, so the file holds
// lines of descent over several generations.
void Writer::writeBatch()
{
    std::vector<Person> people;
    std::vector<Family> families;
    // Returns an index, not a reference, because later push_back calls may move the vector's
    // elements.
    auto newPerson = [&](bool male, int birthYear, const char *surname) {
        Person p;
        p.id = m_nextPerson++;
        p.male = male;
        p.birthYear = birthYear;
        p.surname = surname;
        people.push_back(p);
        return people.size() - 1;
    };
    for (int i = 0; i < 500; ++i) {
        Family f;
        f.id = m_nextFamily++;
        size_t husband;
        size_t wife;
        // In 60 percent of cases, if a son is waiting, the one added last marries, even when born
        // to an earlier family of this same batch, which makes for long lines of descent. He
        // leaves m_waiting as he enters people, so his record is written once.
        if (!m_waiting.empty() && chance(m_rng, 60)) {
            people.push_back(m_waiting.back());
            m_waiting.pop_back();
            husband = people.size() - 1;
            people[husband].male = true;
        } else {
            husband = newPerson(true, 1700 + below(m_rng, 250), pick(m_rng, surnames));
        }
        // below(10) - 3 runs from -3 to 6: with a husband born in 1800, the wife is born from 1797
        // to 1806.
        wife = newPerson(false, people[husband].birthYear + below(m_rng, 10) - 3, pick(m_rng, surnames));
        f.husband = people[husband].id;
        f.wife = people[wife].id;
        f.marriageYear = people[husband].birthYear + 20 + below(m_rng, 15);
        people[husband].fams.push_back(f.id);
        people[wife].fams.push_back(f.id);
        const int children = below(m_rng, 7);
        for (int c = 0; c < children; ++c) {
            Person child;
            child.id = m_nextPerson++;
            child.male = chance(m_rng, 50);
            // Children come two years apart from the year after the marriage: 1820 gives 1821,
            // 1823, 1825.
            child.birthYear = f.marriageYear + 1 + 2 * c;
            child.surname = people[husband].surname;
            child.famc = f.id;
            f.children.push_back(child.id);
            // A child goes into exactly one of the two lists, as being in both would write the
            // record twice. About half the sons wait for a marriage; the limit of 4000 bounds how
            // many are held back for later.
            if (child.male && chance(m_rng, 50) && m_waiting.size() < 4000)
                m_waiting.push_back(child);
            else
                people.push_back(child);
        }
        families.push_back(std::move(f));
    }
    // Written only now, after the last marriage of the batch, because a person's FAMS link is
    // added after the person is created and a written record cannot be amended.
    for (const Person &p : people)
        writePerson(p, m_rng);
    for (const Family &f : families)
        writeFamily(f, m_rng);
    m_stats.people += qint64(people.size());
    m_stats.families += qint64(families.size());
    flush(false);
}

GeneratedStats Writer::run(QByteArray *memory)
{
    m_memory = memory;
    writeHeader();
    writeSources();
    // Buffered bytes count too, as flush may not have passed them on yet. The size is checked only
    // between batches of 500 families, so the result runs past the target rather than falling
    // short.
    while (m_written + qint64(m_out.size()) < m_options.targetBytes)
        writeBatch();
    // Children still waiting for a spouse get their records too, so that no link dangles.
    for (const Person &p : m_waiting)
        writePerson(p, m_rng);
    m_stats.people += qint64(m_waiting.size());
    m_waiting.clear();
    line("0 TRLR");
    // Forced, so that a remainder below the flush limit is not lost, and done before m_written is
    // taken as the final size.
    flush(true);
    m_stats.bytes = m_written;
    return m_stats;
}

} // namespace

QString generatedDateValue(std::mt19937_64 &rng)
{
    return realWorldDate(rng);
}

GeneratedStats generateGedcomFile(const QString &path, const GeneratorOptions &options)
{
    QFile file(path);
    // A failed open returns zeroed statistics. A completed run has a byte count above zero, as the
    // header alone adds some, so callers can tell the two apart by it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    Writer writer(options, &file);
    return writer.run(nullptr);
}

QByteArray generateGedcom(const GeneratorOptions &options, GeneratedStats *stats)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(options.targetBytes + options.targetBytes / 8));
    Writer writer(options, nullptr);
    const GeneratedStats s = writer.run(&bytes);
    if (stats)
        *stats = s;
    return bytes;
}

QString cachedGeneratedFile(const QString &folder, qint64 targetBytes)
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/generated-") + QString::number(targetBytes / 1000000) + QStringLiteral("mb.ged");
    const QFileInfo info(path);
    // A larger file is accepted because generation overshoots the target; a shorter one, such as
    // an interrupted run leaves, is made anew. Only the size is checked, so after a change to the
    // generator an existing file must be deleted before the change shows.
    if (!info.exists() || info.size() < targetBytes) {
        GeneratorOptions options;
        options.targetBytes = targetBytes;
        generateGedcomFile(path, options);
    }
    return path;
}

QString benchmarkInputFile()
{
    const QByteArray chosen = qgetenv("TELVOR_BENCH_FILE");
    if (!chosen.isEmpty())
        return QString::fromLocal8Bit(chosen);
    // Gives 0 when the variable is unset or not a number, which like a negative value falls back
    // to 100. The cast to qint64 comes before the multiplication, so sizes above 2147 MB do not
    // overflow an int.
    const int megabytes = qEnvironmentVariableIntValue("TELVOR_BENCH_MB");
    return cachedGeneratedFile(QStringLiteral("bench-data"), qint64(megabytes > 0 ? megabytes : 100) * 1000 * 1000);
}

double peakMemoryBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, hence the factor of 1024. It is a peak for the whole
    // process and never falls, so earlier work in the same run counts in it.
    return double(usage.ru_maxrss) * 1024.0;
}

} // namespace telvor::bench
