#pragma once

namespace telvor {

// One node of a list that only refers to records; the nodes live in the model's stores.
template <class T>
struct ReferenceNode {
    T *Ref = nullptr;
    ReferenceNode *Next = nullptr;
};

template <class T>
class ReferenceIterator {
public:
    explicit ReferenceIterator(const ReferenceNode<T> *node) : m_node(node) {}
    T *operator*() const { return m_node->Ref; }
    ReferenceIterator &operator++()
    {
        m_node = m_node->Next;
        return *this;
    }
    bool operator==(const ReferenceIterator &other) const = default;

private:
    const ReferenceNode<T> *m_node;
};

// A list of references that grows at its head (newest first). One pointer wide.
template <class T>
struct ReferenceList {
    ReferenceNode<T> *First = nullptr;

    bool IsEmpty() const { return First == nullptr; }
    void PushFront(ReferenceNode<T> *node)
    {
        node->Next = First;
        First = node;
    }
    ReferenceIterator<T> begin() const { return ReferenceIterator<T>(First); }
    ReferenceIterator<T> end() const { return ReferenceIterator<T>(nullptr); }
};

// A list of references that grows at its tail (oldest first).
template <class T>
struct ReferenceQueue {
    ReferenceNode<T> *First = nullptr;
    ReferenceNode<T> *Last = nullptr;

    bool IsEmpty() const { return First == nullptr; }
    void PushBack(ReferenceNode<T> *node)
    {
        node->Next = nullptr;
        if (Last)
            Last->Next = node;
        else
            First = node;
        Last = node;
    }
    ReferenceIterator<T> begin() const { return ReferenceIterator<T>(First); }
    ReferenceIterator<T> end() const { return ReferenceIterator<T>(nullptr); }
};

} // namespace telvor
