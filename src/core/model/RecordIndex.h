#pragma once

#include "KeyHashIndex.h"
#include "NaryTree.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace telvor {

// The index of one kind of record by key: a hash index answers lookups by key at once, and an
// ordered index (NaryTree) serves walks in key order. A load creates records in the order its files
// name them; putting each into the ordered index there and then reads keys from all over the model
// at every step down the tree. New records therefore wait, and go into the ordered index together,
// sorted, when it is next used: sorting a million keys by their first characters is cheap.
//
// Like NaryTree, the index has one cursor (Find, Seek, First, Next), which Lookup leaves alone, and
// independent positions (begin, LowerBound, At) for walks that must not disturb it.
// Records added during a walk join it at the next step. KeyOf gives a record's key, which must not
// change while the record is indexed.
template <class T, class KeyOf>
class RecordIndex {
public:
    // The record of key, or nullptr; the cursor stays where it is.
    T *Lookup(QStringView key) const { return m_hash.find(key); }
    // The record of key, or nullptr, with the cursor placed as NaryTree::Find places it.
    T *Find(const QString &key)
    {
        settle();
        return m_tree.Find(key);
    }
    // Adds a record whose key is not in the index yet.
    void AddNew(T *record)
    {
        m_hash.insert(record);
        m_pending.push_back(record);
        m_waiting.store(true, std::memory_order_relaxed);
        ++m_count;
    }

    qsizetype Count() const { return m_count; }
    bool IsEmpty() const { return Count() == 0; }

    void First()
    {
        settle();
        m_tree.First();
    }
    void Next()
    {
        settle();
        m_tree.Next();
    }
    void Seek(const QString &key)
    {
        settle();
        m_tree.Seek(key);
    }
    bool AtEnd() const { return m_tree.AtEnd(); }
    QString CurKey() const { return m_tree.CurKey(); }
    T *CurDataLoc() const { return m_tree.CurDataLoc(); }

    // Independent positions in key order (NaryTree::Position): several walks at once, finds and
    // lookups during a walk. Valid while no record is added.
    using Position = typename NaryTree<T>::Position;
    Position begin() const
    {
        settle();
        return m_tree.begin();
    }
    Position end() const { return m_tree.end(); }
    Position LowerBound(const QString &key) const
    {
        settle();
        return m_tree.LowerBound(key);
    }
    // The record at a position in key order (0 .. Count() - 1), for lists that show rows by number.
    Position At(qsizetype position) const
    {
        settle();
        return m_tree.At(position);
    }

    // Calls visit(key, record) for every record in key order; the index must not change meanwhile.
    template <class Visit>
    void ForEach(Visit &&visit) const
    {
        settle();
        m_tree.ForEach(std::forward<Visit>(visit));
    }

    // Sorts the waiting records in now, with pulse called between pieces of the work (taking them,
    // sorting, adding), so that a caller that must stay responsive (the desktop program while it
    // loads) is never held for long.
    void SettleInPieces(const std::function<void()> &pulse) const
    {
        if (!m_waiting.load(std::memory_order_acquire))
            return;
        const std::lock_guard<std::mutex> lock(m_settleLock);
        if (m_pending.empty())
            return;
        const auto step = [&pulse] {
            if (pulse)
                pulse();
        };
        std::vector<Entry> entries = takePending(step);
        sortFrom(entries.begin(), entries.end(), 0, step);
        for (size_t done = 0; done < entries.size(); done += SettlePiece) {
            step();
            const size_t end = std::min(entries.size(), done + SettlePiece);
            for (size_t i = done; i < end; ++i)
                m_tree.Add(KeyOf()(*entries[i].record), entries[i].record);
        }
        m_waiting.store(false, std::memory_order_release);
    }

    void Clear()
    {
        m_tree.Clear();
        m_hash.clear();
        std::vector<T *>().swap(m_pending);
        m_waiting.store(false, std::memory_order_relaxed);
        m_count = 0;
    }

private:
    // A record with eight code units of its key from `depth` on, packed so that comparing the
    // numbers compares the units; `rest` (how many units are left, at most eight) puts a key
    // that ends there before the keys it begins.
    struct Entry {
        quint64 high;
        quint64 low;
        int rest;
        T *record;
    };

    // Sorting the waiting records in does not change what the index holds, so a const walk may do it;
    // walks on several threads at once (the report written on several) settle it once, the first
    // under the lock and the others after it.
    void settle() const
    {
        if (!m_waiting.load(std::memory_order_acquire))
            return;
        const std::lock_guard<std::mutex> lock(m_settleLock);
        if (m_pending.empty())
            return;
        const auto none = [] {};
        std::vector<Entry> entries = takePending(none);
        sortFrom(entries.begin(), entries.end(), 0, none);
        for (const Entry &entry : entries)
            m_tree.Add(KeyOf()(*entry.record), entry.record);
        m_waiting.store(false, std::memory_order_release);
    }

    static constexpr size_t SettlePiece = 16384;

    template <class Pulse>
    std::vector<Entry> takePending(const Pulse &pulse) const
    {
        pulse();
        std::vector<Entry> entries;
        entries.reserve(m_pending.size());
        for (size_t i = 0; i < m_pending.size(); ++i) {
            if (i % SettlePiece == SettlePiece - 1)
                pulse();
            entries.push_back({0, 0, 0, m_pending[i]});
        }
        std::vector<T *>().swap(m_pending);
        return entries;
    }

    using Iterator = typename std::vector<Entry>::iterator;
    struct Run {
        Iterator begin, end;
        qsizetype depth; // the units before are equal throughout the run
    };

    // Sorts the entries by key: by the first eight units, then each run that shares them by the
    // eight after, and so on. Each pass reads the keys of one run in turn instead of two keys per
    // comparison. Runs wait on a list of their own, so keys that share a long beginning cannot
    // exhaust the stack. Pulse is called after every piece of work.
    template <class Pulse>
    static void sortFrom(Iterator first, Iterator last, qsizetype firstDepth, const Pulse &pulse)
    {
        std::vector<Run> runs{{first, last, firstDepth}};
        size_t work = 0; // entries looked at since the last pulse
        const auto worked = [&](std::ptrdiff_t entries) {
            work += size_t(entries);
            if (work >= SettlePiece) {
                work = 0;
                pulse();
            }
        };
        while (!runs.empty()) {
            const Run run = runs.back();
            runs.pop_back();
            sortRun(run, pulse);
            worked(run.end - run.begin);
            for (auto it = run.begin; it != run.end;) {
                auto same = it + 1;
                while (same != run.end && same->high == it->high && same->low == it->low && same->rest == it->rest)
                    ++same;
                // Keys are unique, so several that share eight units go on after them.
                if (same - it > 1 && it->rest == 8)
                    runs.push_back({it, same, run.depth + 8});
                worked(same - it);
                it = same;
            }
        }
    }

    template <class Pulse>
    static void sortRun(const Run &run, const Pulse &pulse)
    {
        const qsizetype size = run.end - run.begin;
        for (auto it = run.begin; it != run.end; ++it) {
            if ((it - run.begin) % SettlePiece == SettlePiece - 1)
                pulse();
            const QString &key = KeyOf()(*it->record);
            const qsizetype rest = std::clamp<qsizetype>(key.size() - run.depth, 0, 8);
            const char16_t *units = rest > 0 ? reinterpret_cast<const char16_t *>(key.constData()) + run.depth : nullptr;
            quint64 high = 0, low = 0;
            for (qsizetype i = 0; i < rest; ++i) {
                if (i < 4)
                    high |= quint64(units[i]) << (48 - 16 * i);
                else
                    low |= quint64(units[i]) << (48 - 16 * (i - 4));
            }
            it->high = high;
            it->low = low;
            it->rest = int(rest);
        }
        const auto less = [](const Entry &a, const Entry &b) {
            if (a.high != b.high)
                return a.high < b.high;
            if (a.low != b.low)
                return a.low < b.low;
            return a.rest < b.rest;
        };
        // A long run is sorted a piece at a time and the pieces merged, pairs of neighbours at a time.
        // Entries that compare equal begin runs sorted further on, so the order among them is free.
        const qsizetype piece = qsizetype(SettlePiece);
        for (qsizetype start = 0; start < size; start += piece) {
            if (size > piece)
                pulse();
            std::sort(run.begin + start, run.begin + std::min(size, start + piece), less);
        }
        for (qsizetype width = piece; width < size; width *= 2) {
            for (qsizetype start = 0; start + width < size; start += 2 * width) {
                pulse();
                std::inplace_merge(run.begin + start, run.begin + start + width,
                                   run.begin + std::min(size, start + 2 * width), less);
            }
        }
    }

    mutable NaryTree<T> m_tree;
    KeyHashIndex<T, KeyOf> m_hash;
    mutable std::vector<T *> m_pending; // added, not yet in m_tree
    mutable std::atomic<bool> m_waiting{false}; // m_pending holds records
    mutable std::mutex m_settleLock;
    qsizetype m_count = 0;
};

} // namespace telvor
