#include "ExportPipeline.h"

#include "ReportStyles.h"

#include <algorithm>

namespace telvor {

namespace {

// Parts waiting for the writer. Enough to keep both sides busy when one runs ahead for a while.
constexpr size_t QueueDepth = 4;
// Items gathered before a part is handed over.
constexpr int PartItems = 4096;

} // namespace

ExportPipeline::ExportPipeline(ExportWriter &writer, SectionLinkPositions resolve)
    : m_writer(writer), m_resolve(std::move(resolve))
{
}

ExportPipeline::~ExportPipeline()
{
    finish();
}

SectionLinkPositions ExportPipeline::writerLinks()
{
    return [this](LocationTag tag) { return positionOf(tag); };
}

void ExportPipeline::start()
{
    m_thread = std::thread([this] { run(); });
}

bool ExportPipeline::hand(const WorkArea &area)
{
    if (m_filling.area.isEmpty()) {
        std::lock_guard lock(m_mutex);
        if (!m_spare.empty()) {
            m_filling = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    // The location records behind the tags go with their section, and the next section's tags
    // start again where these did: in the copy a link's tag becomes the index of its position.
    for (WorkAreaItem item : area.items()) {
        if (item.tag >= 0 && isLinkStyle(item.style)) {
            m_filling.positions.push_back(m_resolve ? m_resolve(item.tag) : -1);
            item.tag = LocationTag(m_filling.positions.size() - 1);
        }
        m_filling.area.addItem(std::move(item));
    }
    // Small sections travel together: one hand-over per section would cost more than the writing.
    return m_filling.area.size() < PartItems || pushFilling();
}

bool ExportPipeline::pushFilling()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.size() < QueueDepth || m_failed; });
    if (m_failed)
        return false;
    m_queue.push_back(std::move(m_filling));
    m_filling = Part();
    m_changed.notify_all();
    return true;
}

bool ExportPipeline::finish()
{
    if (!m_filling.area.isEmpty() && m_thread.joinable())
        pushFilling();
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
    return !m_failed;
}

void ExportPipeline::run()
{
    for (;;) {
        Part part;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_closed; });
            if (m_queue.empty())
                return;
            part = std::move(m_queue.front());
            m_queue.pop_front();
            m_changed.notify_all();
            if (m_failed)
                continue; // drain what was handed before the failure was seen
        }
        m_current = &part;
        const bool written = m_writer.write(part.area);
        m_current = nullptr;
        part.area.clear();
        part.positions.clear();
        std::lock_guard lock(m_mutex);
        if (!written) {
            m_failed = true;
            m_changed.notify_all();
        }
        if (m_spare.size() < QueueDepth)
            m_spare.push_back(std::move(part));
    }
}

int ExportPipeline::positionOf(LocationTag tag) const
{
    if (!m_current || tag < 0 || size_t(tag) >= m_current->positions.size())
        return -1;
    return m_current->positions[size_t(tag)];
}

} // namespace telvor
