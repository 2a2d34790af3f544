#pragma once

#include <QString>

#include <algorithm>
#include <cstring>

namespace telvor {

// An ordered index from unique string keys to items owned elsewhere.
//
// Keys compare by ordinal UTF-16 code units (QString's operator<), so "10@I1@" comes before
// "1@I1@" and "1@I10@" before "1@I2@"; every walk sees that order.
//
// Underneath is a B+ tree: leaves hold up to 64 sorted keys with their items and are chained
// left to right for walking; inner nodes hold separators. Nothing is ever removed one by one (the
// model only grows until it is cleared whole), which keeps the tree simple. A key costs 32 bytes
// in its leaf plus the slack of part-filled leaves: about 46 bytes for keys in random order or as
// files list them, about 33 for keys in ascending or descending order.
//
// The tree has one cursor: Find and Seek place it, First and Next walk it; Lookup finds without
// moving it. Add leaves the cursor on the same entry, so a walk may add keys as it goes (keys
// added behind the cursor are not visited). A failed Find or Lookup remembers where the key would
// go, and an Add of that key straight after reuses the place instead of searching again.
template <class T>
class NaryTree {
public:
    NaryTree() = default;
    ~NaryTree() { Clear(); }
    NaryTree(const NaryTree &) = delete;
    NaryTree &operator=(const NaryTree &) = delete;

    // Empties the index; the items are not touched.
    void Clear()
    {
        if (m_top)
            freeNode(m_top);
        m_top = nullptr;
        m_first = nullptr;
        m_count = 0;
        m_curNode = nullptr;
        m_curIndex = 0;
        m_lastLeaf = nullptr;
        m_lastIndex = 0;
        m_atLeaf = nullptr;
        forgetFailedSearch();
    }

    qsizetype Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // The item of key, or nullptr. Places the cursor at key, or when absent at the next larger
    // key (at the end when there is none) and remembers the key for a following Add.
    T *Find(const QString &key)
    {
        Leaf *leaf;
        int index;
        T *item = search(key, leaf, index);
        normaliseCursor(leaf, index);
        return item;
    }

    // Like Find, but the cursor stays where it is, so a walk of the tree can look keys up.
    T *Lookup(const QString &key)
    {
        Leaf *leaf;
        int index;
        return search(key, leaf, index);
    }

    // Inserts key with item unless the key is present; returns whether it was inserted.
    bool Add(const QString &key, T *item)
    {
        Leaf *leaf;
        int index;
        if (m_failedLeaf && m_failedKey == key) {
            leaf = m_failedLeaf;
            index = m_failedIndex;
        } else if (m_lastLeaf && !m_lastLeaf->next && m_lastLeaf->count > 0
                   && keyLess(m_lastLeaf->keys[m_lastLeaf->count - 1], key)) {
            // After the largest key, straight after an insert into the last leaf: keys added in
            // ascending order go to the end without a search.
            leaf = m_lastLeaf;
            index = leaf->count;
        } else {
            leaf = leafFor(key);
            if (!leaf) {
                leaf = new Leaf;
                m_top = leaf;
                m_first = leaf;
            }
            index = lowerBound(leaf, key);
            if (index < leaf->count && leaf->keys[index] == key) {
                forgetFailedSearch();
                return false;
            }
        }
        forgetFailedSearch();
        insertIntoLeaf(leaf, index, key, item);
        ++m_count;
        m_atLeaf = nullptr; // positions after the key have moved
        return true;
    }

    // Cursor to the smallest key.
    void First() { normaliseCursor(m_first, 0); }
    // Cursor to the next key; past the last key the cursor is at the end.
    void Next()
    {
        if (m_curNode)
            normaliseCursor(m_curNode, m_curIndex + 1);
    }
    // Cursor to the first key not less than key (the end when there is none).
    void Seek(const QString &key)
    {
        Leaf *leaf = leafFor(key);
        if (leaf)
            normaliseCursor(leaf, lowerBound(leaf, key));
        else
            setCursor(nullptr, 0);
    }

    bool AtEnd() const { return m_curNode == nullptr; }
    // The cursor's key, empty at the end.
    QString CurKey() const { return m_curNode ? m_curNode->keys[m_curIndex] : QString(); }
    // The cursor's item, nullptr at the end.
    T *CurDataLoc() const { return m_curNode ? m_curNode->items[m_curIndex] : nullptr; }

private:
    struct Leaf;

public:
    // An independent position in the tree: any number of them can walk at once, and finds and
    // lookups may run meanwhile, without touching the tree's own cursor. A position is valid while
    // no key is added; past the last key it equals end().
    class Position {
    public:
        Position() = default;
        const QString &key() const { return m_leaf->keys[m_index]; }
        T *item() const { return m_leaf->items[m_index]; }
        T *operator*() const { return item(); }
        Position &operator++()
        {
            if (++m_index >= m_leaf->count) {
                m_leaf = m_leaf->next;
                m_index = 0;
            }
            return *this;
        }
        bool operator==(const Position &other) const { return m_leaf == other.m_leaf && m_index == other.m_index; }
        bool operator!=(const Position &other) const { return !(*this == other); }

    private:
        friend class NaryTree;
        Position(const Leaf *leaf, int index) : m_leaf(leaf), m_index(index) {}
        const Leaf *m_leaf = nullptr;
        int m_index = 0;
    };

    Position begin() const { return normalised(m_first, 0); }
    Position end() const { return Position(); }
    // The first key not less than key (end() when there is none).
    Position LowerBound(const QString &key) const
    {
        const Leaf *leaf = leafFor(key);
        return leaf ? normalised(leaf, lowerBound(leaf, key)) : end();
    }
    // The entry at a position in key order (0 .. Count() - 1), for lists that show rows by number.
    // Nearby positions are found from the last one asked, so walking rows in order costs a step each.
    Position At(qsizetype position) const
    {
        if (position < 0 || position >= m_count)
            return end();
        if (!m_atLeaf || position < m_atBase) {
            m_atLeaf = m_first;
            m_atBase = 0;
        }
        while (position >= m_atBase + m_atLeaf->count) {
            m_atBase += m_atLeaf->count;
            m_atLeaf = m_atLeaf->next;
        }
        return Position(m_atLeaf, int(position - m_atBase));
    }

    // Calls visit(key, item) for every entry in key order without moving the cursor. The tree
    // must not change during the visit.
    template <class Visit>
    void ForEach(Visit &&visit) const
    {
        for (const Leaf *leaf = m_first; leaf; leaf = leaf->next)
            for (int i = 0; i < leaf->count; ++i)
                visit(leaf->keys[i], leaf->items[i]);
    }

private:
    static constexpr int LeafCapacity = 64;
    static constexpr int InnerCapacity = 64; // children per inner node

    struct Inner;
    struct Node {
        Inner *parent = nullptr;
        int count = 0; // keys in a leaf, children in an inner node
        bool isLeaf;
        explicit Node(bool leaf) : isLeaf(leaf) {}
    };
    struct Leaf : Node {
        Leaf() : Node(true) {}
        Leaf *next = nullptr;
        QString keys[LeafCapacity];
        T *items[LeafCapacity];
    };
    struct Inner : Node {
        Inner() : Node(false) {}
        // keys[i] is the smallest key below children[i + 1].
        QString keys[InnerCapacity - 1];
        Node *children[InnerCapacity];
    };

    static void freeNode(Node *node)
    {
        if (node->isLeaf) {
            delete static_cast<Leaf *>(node);
            return;
        }
        Inner *inner = static_cast<Inner *>(node);
        for (int i = 0; i < inner->count; ++i)
            freeNode(inner->children[i]);
        delete inner;
    }

    // The item of key; (leaf, index) is where it is or would be inserted. A miss is remembered.
    T *search(const QString &key, Leaf *&leaf, int &index)
    {
        leaf = leafFor(key);
        index = leaf ? lowerBound(leaf, key) : 0;
        if (leaf && index < leaf->count && leaf->keys[index] == key)
            return leaf->items[index];
        rememberFailedSearch(key, leaf, index);
        return nullptr;
    }

    // The leaf where key is or would be; nullptr for an empty tree.
    Leaf *leafFor(const QString &key) const
    {
        Node *node = m_top;
        if (!node)
            return nullptr;
        while (!node->isLeaf) {
            Inner *inner = static_cast<Inner *>(node);
            const QString *begin = inner->keys;
            const QString *end = inner->keys + inner->count - 1;
            node = inner->children[std::upper_bound(begin, end, key, keyLess) - begin];
        }
        return static_cast<Leaf *>(node);
    }

    static int lowerBound(const Leaf *leaf, const QString &key)
    {
        return int(std::lower_bound(leaf->keys, leaf->keys + leaf->count, key, keyLess) - leaf->keys);
    }

    // QString's ordinal order, inline: a load compares keys tens of millions of times, and keys
    // differ within their first few code units.
    static bool keyLess(const QString &a, const QString &b)
    {
        const char16_t *x = reinterpret_cast<const char16_t *>(a.constData());
        const char16_t *y = reinterpret_cast<const char16_t *>(b.constData());
        const qsizetype n = std::min(a.size(), b.size());
        qsizetype i = 0;
        // Four code units at a time: keys such as citation keys share long beginnings.
        for (; i + 4 <= n; i += 4) {
            quint64 wx, wy;
            std::memcpy(&wx, x + i, sizeof wx);
            std::memcpy(&wy, y + i, sizeof wy);
            if (wx != wy)
                break;
        }
        for (; i < n; ++i)
            if (x[i] != y[i])
                return x[i] < y[i];
        return a.size() < b.size();
    }

    void setCursor(Leaf *leaf, int index)
    {
        m_curNode = leaf;
        m_curIndex = index;
    }

    // Cursor at (leaf, index), moved on to the next leaf when index is past this leaf's keys.
    void normaliseCursor(Leaf *leaf, int index)
    {
        while (leaf && index >= leaf->count) {
            leaf = leaf->next;
            index = 0;
        }
        setCursor(leaf, leaf ? index : 0);
    }

    static Position normalised(const Leaf *leaf, int index)
    {
        while (leaf && index >= leaf->count) {
            leaf = leaf->next;
            index = 0;
        }
        return leaf ? Position(leaf, index) : Position();
    }

    void rememberFailedSearch(const QString &key, Leaf *leaf, int index)
    {
        // A copy of the characters, not a share of the caller's string: callers build keys in a
        // reused buffer, which a share would force to allocate anew for every key.
        m_failedKey.resize(key.size());
        std::copy(key.constData(), key.constData() + key.size(), m_failedKey.data());
        m_failedLeaf = leaf;
        m_failedIndex = index;
    }

    void forgetFailedSearch()
    {
        m_failedKey.truncate(0); // keeps the buffer for the next miss
        m_failedLeaf = nullptr;
        m_failedIndex = 0;
    }

    void insertIntoLeaf(Leaf *leaf, int index, const QString &key, T *item)
    {
        if (leaf->count < LeafCapacity) {
            placeInLeaf(leaf, index, key, item);
            return;
        }
        // Keys placed one after another in the same leaf are a run (ids in the order a file lists
        // them, or the reverse): the split comes at the new key, so that the run leaves full
        // leaves behind wherever in the tree it goes. The part the run leaves behind keeps at
        // least half of the leaf, so no run can leave a trail of near-empty leaves. Anything else
        // splits in halves.
        int keep = LeafCapacity / 2;
        bool newKeyLeft = index < keep;
        if (leaf == m_lastLeaf && index > m_lastIndex) {
            keep = std::clamp(index, LeafCapacity / 2, LeafCapacity - 1);
            newKeyLeft = index < keep;
        } else if (leaf == m_lastLeaf) {
            keep = std::min(index, LeafCapacity / 2);
            newKeyLeft = index <= keep;
        }
        Leaf *right = new Leaf;
        for (int i = keep; i < LeafCapacity; ++i) {
            right->keys[i - keep] = std::move(leaf->keys[i]);
            right->items[i - keep] = leaf->items[i];
        }
        right->count = LeafCapacity - keep;
        leaf->count = keep;
        right->next = leaf->next;
        leaf->next = right;
        if (m_curNode == leaf && m_curIndex >= keep)
            setCursor(right, m_curIndex - keep);
        if (newKeyLeft)
            placeInLeaf(leaf, index, key, item);
        else
            placeInLeaf(right, index - keep, key, item);
        linkSibling(leaf, right->keys[0], right);
    }

    void placeInLeaf(Leaf *leaf, int index, const QString &key, T *item)
    {
        for (int i = leaf->count; i > index; --i) {
            leaf->keys[i] = std::move(leaf->keys[i - 1]);
            leaf->items[i] = leaf->items[i - 1];
        }
        leaf->keys[index] = key;
        leaf->items[index] = item;
        ++leaf->count;
        m_lastLeaf = leaf;
        m_lastIndex = index;
        if (m_curNode == leaf && m_curIndex >= index)
            ++m_curIndex;
    }

    // Hangs right, split off from left, beside it in left's parent; separator is right's
    // smallest key. A full parent splits first, which may climb to a new root.
    void linkSibling(Node *left, const QString &separator, Node *right)
    {
        Inner *parent = left->parent;
        if (!parent) {
            Inner *root = new Inner;
            root->children[0] = left;
            root->children[1] = right;
            root->keys[0] = separator;
            root->count = 2;
            left->parent = root;
            right->parent = root;
            m_top = root;
            return;
        }
        if (parent->count == InnerCapacity) {
            splitInner(parent);
            parent = left->parent;
        }
        int pos = 0;
        while (parent->children[pos] != left)
            ++pos;
        for (int i = parent->count; i > pos + 1; --i) {
            parent->children[i] = parent->children[i - 1];
            parent->keys[i - 1] = std::move(parent->keys[i - 2]);
        }
        parent->children[pos + 1] = right;
        parent->keys[pos] = separator;
        ++parent->count;
        right->parent = parent;
    }

    void splitInner(Inner *node)
    {
        constexpr int keep = InnerCapacity / 2;
        Inner *right = new Inner;
        for (int i = keep; i < InnerCapacity; ++i) {
            right->children[i - keep] = node->children[i];
            right->children[i - keep]->parent = right;
        }
        for (int i = keep; i < InnerCapacity - 1; ++i)
            right->keys[i - keep] = std::move(node->keys[i]);
        right->count = InnerCapacity - keep;
        node->count = keep;
        // keys[keep - 1] separated the two halves; it moves up instead of staying in either.
        const QString separator = std::move(node->keys[keep - 1]);
        node->keys[keep - 1] = QString();
        linkSibling(node, separator, right);
    }

    Node *m_top = nullptr; // root
    Leaf *m_first = nullptr;
    qsizetype m_count = 0;
    // Where At last arrived: the leaf and the position of its first key.
    mutable const Leaf *m_atLeaf = nullptr;
    mutable qsizetype m_atBase = 0;
    Leaf *m_curNode = nullptr;
    int m_curIndex = 0;
    QString m_failedKey;
    Leaf *m_failedLeaf = nullptr;
    int m_failedIndex = 0;
    // Where the last key was placed, to recognise ascending runs.
    Leaf *m_lastLeaf = nullptr;
    int m_lastIndex = 0;
};

} // namespace telvor
