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
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace telvor {

namespace {

// Reorders references to equal names, which are in the order they were made, so that those of one
// person under one name follow his first.
void keepPeopleTogether(const NameIndexDataRec &entry, const std::vector<QString> &shown,
                        std::vector<qsizetype>::iterator begin, std::vector<qsizetype>::iterator end)
{
    QHash<std::pair<const Indi *, QString>, qsizetype> first; // person and name: their first reference
    std::vector<std::pair<qsizetype, qsizetype>> keyed;    // that first reference, the reference
    for (auto at = begin; at != end; ++at) {
        const std::pair<const Indi *, QString> name(entry.XRefList[*at].IndiLoc, shown[size_t(*at)]);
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
// they ignore the case the collator is told to ignore). shown and order are the caller's, so that
// their room is made once for every entry.
void sortReferences(NameIndexDataRec &entry, const PersonNames &names, const QCollator &collator,
                    std::vector<QString> &shown, std::vector<qsizetype> &order, const std::function<void()> &progress)
{
    entry.IsSorted = true;
    const qsizetype count = entry.XRefList.size();
    if (count < 2)
        return;
    shown.clear();
    order.clear();
    for (qsizetype i = 0; i < count; ++i) {
        const IndiReportIndi &ref = entry.XRefList[i];
        shown.push_back(names.FullName(*ref.IndiLoc, ref.NameNum));
        order.push_back(i);
        if (progress && (i + 1) % 2048 == 0)
            progress();
    }
    // A common surname of a large file has hundreds of thousands of references, each comparison
    // going through the collator.
    StableSortInPieces(
        order.begin(), order.end(),
        [&](qsizetype a, qsizetype b) { return collator.compare(shown[size_t(a)], shown[size_t(b)]) < 0; }, 2048,
        [&progress] {
            if (progress)
                progress();
            return true;
        });
    // Among names the collator holds equal (KINCARDINE, Kincardine) a person's references with the same
    // name stay together, after his first one, so that his appearances are one line of the index.
    for (size_t start = 0; start < order.size();) {
        size_t end = start + 1;
        while (end < order.size() && collator.compare(shown[size_t(order[start])], shown[size_t(order[end])]) == 0)
            ++end;
        if (progress && start / 2048 != end / 2048)
            progress();
        if (end - start > 2)
            keepPeopleTogether(entry, shown, order.begin() + qsizetype(start), order.begin() + qsizetype(end));
        start = end;
    }
    QList<IndiReportIndi> sorted;
    sorted.reserve(count);
    for (const qsizetype i : order)
        sorted.append(entry.XRefList[i]);
    entry.XRefList.swap(sorted);
}

// Sorts the references of every entry, once for every writer, the entries shared among as many
// threads as the processor runs at once: each entry is sorted apart, and only reads the model. The
// lists stay for the whole report: without the room they grew. Only the calling thread reports
// progress, also while it waits for the others.
void sortEveryEntry(const std::vector<NameIndexDataRec *> &all, const PersonNames &names,
                    const std::function<void()> &progress)
{
    std::atomic<size_t> next{0};
    const auto sortSome = [&](const std::function<void()> &pulse) {
        QCollator collator{QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<QString> shown;
        std::vector<qsizetype> order;
        for (size_t i = next++; i < all.size(); i = next++) {
            all[i]->XRefList.squeeze();
            sortReferences(*all[i], names, collator, shown, order, pulse);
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

void FillNameIndex(Model &model, const PersonNames &names, const std::function<void()> &progress)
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
                name.entry->XRefList.append({person, name.nameNum, line});
                name.entry->IsSorted = false;
            }
        }
    }
    sortEveryEntry(std::vector<NameIndexDataRec *>(entries.cbegin(), entries.cend()), names, progress);
}

} // namespace telvor
