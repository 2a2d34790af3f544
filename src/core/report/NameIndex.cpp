#include "NameIndex.h"

#include "model/Model.h"
#include "model/Names.h"
#include "model/SortInPieces.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace telvor {

namespace {

// What sorting one entry needs besides the entry, kept by each thread so that its room is made once
// for every entry.
struct SortScratch {
    QHash<QString, int> numberOf;  // a name shown: its number
    std::vector<QString> names;    // the names shown, by number
    std::vector<int> nameOf;       // each reference's name number
    std::vector<int> byName;       // name numbers in collation order
    std::vector<int> rankOf;       // a name number's place among the names the collator tells apart
    std::vector<qsizetype> starts; // where each rank's references begin in order
    std::vector<qsizetype> order;  // the references in their new order
};

// Reorders references to one name, which are in the order they were made, so that those of one
// person under one spelling follow his first.
void keepPeopleTogether(const NameIndexDataRec &entry, const std::vector<int> &nameOf,
                        std::vector<qsizetype>::iterator begin, std::vector<qsizetype>::iterator end)
{
    QHash<std::pair<const Indi *, int>, qsizetype> first; // person and name: their first reference
    std::vector<std::pair<qsizetype, qsizetype>> keyed;  // that first reference, the reference
    for (auto at = begin; at != end; ++at) {
        const std::pair<const Indi *, int> name(entry.XRefList[*at].IndiLoc, nameOf[size_t(*at)]);
        auto found = first.constFind(name);
        if (found == first.cend())
            found = first.insert(name, *at);
        keyed.emplace_back(*found, *at);
    }
    std::sort(keyed.begin(), keyed.end());
    for (const auto &key : keyed)
        *begin++ = key.second;
}

// By the name shown, then in the order the references were made. The names are compared as the
// collator compares two names: its sort keys do not always order them alike (without a language
// they ignore the case the collator is told to ignore). A surname's references share far fewer
// names than they are (a common surname of a large file has hundreds of thousands of references),
// so the collator orders each name once, and the references follow their name's rank in one pass.
void sortReferences(NameIndexDataRec &entry, const PersonNames &names, const QCollator &collator,
                    SortScratch &scratch, const std::function<void()> &progress)
{
    entry.IsSorted = true;
    const qsizetype count = entry.XRefList.size();
    if (count < 2)
        return;
    scratch.numberOf.clear();
    scratch.names.clear();
    scratch.nameOf.clear();
    for (qsizetype i = 0; i < count; ++i) {
        const IndiReportIndi &ref = entry.XRefList[i];
        QString name = names.FullName(*ref.IndiLoc, ref.NameNum);
        auto found = scratch.numberOf.constFind(name);
        if (found == scratch.numberOf.cend()) {
            found = scratch.numberOf.insert(name, int(scratch.names.size()));
            scratch.names.push_back(std::move(name));
        }
        scratch.nameOf.push_back(*found);
        if (progress && (i + 1) % 2048 == 0)
            progress();
    }
    const std::vector<QString> &shown = scratch.names;
    std::vector<int> &byName = scratch.byName;
    byName.resize(shown.size());
    std::iota(byName.begin(), byName.end(), 0);
    StableSortInPieces(
        byName.begin(), byName.end(),
        [&](int a, int b) { return collator.compare(shown[size_t(a)], shown[size_t(b)]) < 0; }, 2048,
        [&progress] {
            if (progress)
                progress();
            return true;
        });
    // Names the collator holds equal (KINCARDINE, Kincardine) share a rank: their references stay in
    // the order they were made.
    std::vector<int> &rankOf = scratch.rankOf;
    rankOf.assign(shown.size(), 0);
    int ranks = 0;
    for (size_t k = 0; k < byName.size(); ++k) {
        if (k > 0 && collator.compare(shown[size_t(byName[k - 1])], shown[size_t(byName[k])]) != 0)
            ++ranks;
        rankOf[size_t(byName[k])] = ranks;
    }
    ++ranks;
    std::vector<qsizetype> &starts = scratch.starts;
    starts.assign(size_t(ranks) + 1, 0);
    for (const int name : scratch.nameOf)
        ++starts[size_t(rankOf[size_t(name)]) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<qsizetype> &order = scratch.order;
    order.resize(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        order[size_t(starts[size_t(rankOf[size_t(scratch.nameOf[size_t(i)])])]++)] = i;
    // Among them a person's references with the same name stay together, after his first one, so
    // that his appearances are one line of the index.
    const auto rankAt = [&](qsizetype at) { return rankOf[size_t(scratch.nameOf[size_t(order[size_t(at)])])]; };
    for (qsizetype begin = 0, end = 0; begin < count; begin = end) {
        while (end < count && rankAt(end) == rankAt(begin))
            ++end;
        if (end - begin > 2)
            keepPeopleTogether(entry, scratch.nameOf, order.begin() + begin, order.begin() + end);
        if (progress && begin / 2048 != end / 2048)
            progress();
    }
    QList<IndiReportIndi> sorted;
    sorted.reserve(count);
    for (const qsizetype i : order) {
        sorted.append(entry.XRefList[i]);
        sorted.back().ShownName = scratch.nameOf[size_t(i)];
    }
    entry.XRefList.swap(sorted);
    // The index writes these names again: kept, each once, rather than made again from the people.
    entry.ShownNames = std::move(scratch.names);
    entry.ShownNames.shrink_to_fit();
    entry.ShownNamesKey = names.SettingsKey();
    scratch.names = {};
}

// Sorts the references of every entry, once for every writer, the entries shared among as many
// threads as the processor runs at once: each entry is sorted apart, and only reads the model. The
// lists stay for the whole report: without the room they grew. Only the calling thread reports
// progress, also while it waits for the others.
void sortEveryEntry(const std::vector<NameIndexDataRec *> &all, const PersonNames &names,
                    const std::function<void()> &progress, const std::function<void()> &alongside)
{
    std::atomic<size_t> next{0};
    const auto sortSome = [&](const std::function<void()> &pulse) {
        QCollator collator{QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        SortScratch scratch;
        for (size_t i = next++; i < all.size(); i = next++) {
            all[i]->XRefList.squeeze();
            sortReferences(*all[i], names, collator, scratch, pulse);
            if (pulse)
                pulse();
        }
    };
    std::atomic<int> running{0};
    std::vector<std::thread> helpers;
    const int extra = all.size() > 1 ? QThread::idealThreadCount() - 1 : 0;
    for (int i = 0; i < extra; ++i) {
        try {
            ++running;
            helpers.emplace_back([&] {
                sortSome({});
                --running;
            });
        } catch (const std::system_error &) {
            --running; // no thread to spare: the threads that started do the work
            break;
        }
    }
    if (alongside)
        alongside();
    sortSome(progress);
    while (running.load() > 0) {
        if (progress)
            progress();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace

void FillNameIndex(Model &model, const PersonNames &names, const std::function<void()> &progress,
                   const std::function<void()> &alongside)
{
    constexpr int LinesPerProgress = 256;
    int lines = 0;
    // A person's surnames are the same on each of his lines: his entries are kept, one after
    // another for everyone, rather than a list of names each. A million small blocks freed at the
    // end would be merged by the allocator in one long step at its next large free.
    struct KnownName {
        NameIndexDataRec *entry;
        int nameNum;
    };
    std::vector<KnownName> knownNames;
    QHash<const Indi *, std::pair<qsizetype, qsizetype>> known; // first and count in knownNames
    QHash<QString, NameIndexDataRec *> entries;
    for (const ReportSectionRec *section = model.FirstReportSection; section; section = section->NextReportSection) {
        for (ReportIndiRec *line = section->FirstReportLineLoc; line; line = line->NextLineLoc) {
            if (progress && ++lines % LinesPerProgress == 0)
                progress();
            Indi *person = line->Loc;
            if (!person)
                continue;
            auto found = known.constFind(person);
            if (found == known.cend()) {
                const qsizetype first = qsizetype(knownNames.size());
                for (const NameIndexName &name : names.NameIndexNames(*person)) {
                    NameIndexDataRec *&entry = entries[name.Surname];
                    if (!entry) {
                        entry = model.FindOrCreateNameIndexEntry(name.Surname.toUpper() + QChar(0x1E) + name.Surname);
                        entry->NameIndexed = name.Surname;
                    }
                    knownNames.push_back({entry, name.NameNum});
                }
                found = known.insert(person, {first, qsizetype(knownNames.size()) - first});
            }
            for (qsizetype i = found->first; i < found->first + found->second; ++i) {
                const KnownName &name = knownNames[std::size_t(i)];
                name.entry->XRefList.append({person, name.nameNum, -1, line});
                name.entry->IsSorted = false;
            }
        }
    }
    sortEveryEntry(std::vector<NameIndexDataRec *>(entries.cbegin(), entries.cend()), names, progress, alongside);
}

} // namespace telvor
