/*
 * Keeps the user's settings as typed reads and writes over one TElIniFile, which the constructor
 * switches to the platform settings under "\Software\Telvor". Reads supply a default for a missing
 * value, or report it as absent where the caller must know the difference. Each save method writes
 * the same sections and names that its reader uses, so the two must be changed together. Lists are
 * stored as numbered values, and their savers erase the section before writing.
 */
#include "UserSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace telvor::gui {

namespace {

// These section names are built during static initialization, so static initializers in other
// source files must not read or write settings through this class.
const QString View = QStringLiteral("View");
const QString Toolbar = QStringLiteral("Toolbar");
const QString File = QStringLiteral("File");
const QString RecentFiles = QStringLiteral("RecentFiles");
const QString FindHistory = QStringLiteral("FindHistory");
const QString OrganizePages = QStringLiteral("OrganizePages");

// A list kept as Name+1, Name+2, … in order: read until the first missing value.
QStringList readNumbered(const TElIniFile &store, const QString &section, const QString &name)
{
    // Counting starts at 1 and a gap ends the list: with String1, String2 and String4 stored, two
    // values come back.
    QStringList values;
    for (int n = 1; store.ValueExists(section, name + QString::number(n)); ++n)
        values.append(store.ReadString(section, name + QString::number(n)));
    return values;
}

} // namespace

// m_settings is declared before m_store and so is ready when the body hands it over; the store and
// the callers of settings() then share one QSettings object.
UserSettings::UserSettings() : m_settings(open()) { m_store.setRegistry(m_settings, QStringLiteral("\\Software\\Telvor")); }

std::shared_ptr<QSettings> UserSettings::open()
{
    return std::make_shared<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Telvor"),
                                       QStringLiteral("Telvor"));
}

QRect UserSettings::windowRect() const
{
    // NormWidth alone decides whether a rectangle was saved; if one of the other values is
    // missing, its default fills in.
    if (!m_store.ValueExists(View, QStringLiteral("NormWidth")))
        return {};
    return QRect(m_store.ReadInteger(View, QStringLiteral("NormLeft"), 92), m_store.ReadInteger(View, QStringLiteral("NormTop"), 92),
                 m_store.ReadInteger(View, QStringLiteral("NormWidth"), 960),
                 m_store.ReadInteger(View, QStringLiteral("NormHeight"), 704));
}

int UserSettings::windowState() const { return m_store.ReadInteger(View, QStringLiteral("WindowState"), 0); }

// Tells a saved state of 0 from none at all, which windowState() reads alike as 0.
bool UserSettings::hasWindowState() const { return m_store.ValueExists(View, QStringLiteral("WindowState")); }

void UserSettings::saveWindow(const QRect &rect, int state)
{
    m_store.WriteInteger(View, QStringLiteral("WindowState"), state);
    m_store.WriteInteger(View, QStringLiteral("NormLeft"), rect.left());
    // Left, top, width and height are stored because QRect's right() is left + width - 1;
    // windowRect() rebuilds the rectangle from the same four values.
    m_store.WriteInteger(View, QStringLiteral("NormTop"), rect.top());
    m_store.WriteInteger(View, QStringLiteral("NormWidth"), rect.width());
    m_store.WriteInteger(View, QStringLiteral("NormHeight"), rect.height());
}

UserSettings::OrganizePlacement UserSettings::organizePlacement() const
{
    // The existence test comes first so that a stored 0 stays distinct from a missing value.
    const auto value = [this](const QString &name) -> std::optional<int> {
        if (!m_store.ValueExists(OrganizePages, name))
            return std::nullopt;
        return m_store.ReadInteger(OrganizePages, name, 0);
    };
    OrganizePlacement placement;
    placement.state = value(QStringLiteral("WindowState"));
    placement.page = value(QStringLiteral("ActivePage"));
    const std::optional<int> width = value(QStringLiteral("NormWidth"));
    const std::optional<int> height = value(QStringLiteral("NormHeight"));
    // A width without a height, or the reverse, gives no size at all.
    if (width && height)
        placement.size = QSize(*width, *height);
    const std::optional<int> left = value(QStringLiteral("NormLeft"));
    const std::optional<int> top = value(QStringLiteral("NormTop"));
    if (placement.state && left && top)
        placement.position = QPoint(*left, *top);
    return placement;
}

void UserSettings::saveOrganizePlacement(const std::optional<QRect> &normalRect, int state, int page)
{
    m_store.WriteInteger(OrganizePages, QStringLiteral("WindowState"), state);
    m_store.WriteInteger(OrganizePages, QStringLiteral("ActivePage"), page);
    // Without a normal rectangle the four stored values stay as they were, so the last normal
    // placement survives a save made in another state.
    if (!normalRect)
        return;
    m_store.WriteInteger(OrganizePages, QStringLiteral("NormLeft"), normalRect->left());
    m_store.WriteInteger(OrganizePages, QStringLiteral("NormTop"), normalRect->top());
    m_store.WriteInteger(OrganizePages, QStringLiteral("NormWidth"), normalRect->width());
    m_store.WriteInteger(OrganizePages, QStringLiteral("NormHeight"), normalRect->height());
}

bool UserSettings::treeOnTop() const { return m_store.ReadInteger(View, QStringLiteral("TBorLR"), 2) == 1; }

void UserSettings::saveTreeOnTop(bool onTop) { m_store.WriteInteger(View, QStringLiteral("TBorLR"), onTop ? 1 : 2); }

int UserSettings::treeHeight() const { return m_store.ReadInteger(View, QStringLiteral("TBTreeHeight"), 120); }

void UserSettings::saveTreeHeight(int height) { m_store.WriteInteger(View, QStringLiteral("TBTreeHeight"), height); }

int UserSettings::treeWidth(int defaultWidth) const
{
    return m_store.ReadInteger(View, QStringLiteral("LRTreeWidth"), defaultWidth);
}

void UserSettings::saveTreeWidth(int width) { m_store.WriteInteger(View, QStringLiteral("LRTreeWidth"), width); }

// Each coordinate falls back to -1 by itself.
QPoint UserSettings::findPosition() const
{
    return {m_store.ReadInteger(View, QStringLiteral("FindLeft"), -1), m_store.ReadInteger(View, QStringLiteral("FindTop"), -1)};
}

void UserSettings::saveFindPosition(const QPoint &at)
{
    m_store.WriteInteger(View, QStringLiteral("FindLeft"), at.x());
    m_store.WriteInteger(View, QStringLiteral("FindTop"), at.y());
}

QStringList UserSettings::findHistory() const { return readNumbered(m_store, FindHistory, QStringLiteral("String")); }

void UserSettings::saveFindHistory(const QStringList &newestFirst)
{
    // Without the erase, saving three entries over five would leave String4 and String5 behind,
    // and readNumbered would run on into them.
    m_store.EraseSection(FindHistory);
    for (qsizetype i = 0; i < newestFirst.size(); ++i)
        m_store.WriteString(FindHistory, QStringLiteral("String") + QString::number(i + 1), newestFirst[i]);
}

bool UserSettings::allTags() const { return m_store.ReadBool(View, QStringLiteral("Numbering"), true); }

bool UserSettings::allTagsChecked() const { return m_store.ReadBool(Toolbar, QStringLiteral("AllTagsChecked"), true); }

// The flag and the check state lie in different sections and are read separately, so both are
// written here.
void UserSettings::saveTagMode(bool allTags, bool checked)
{
    m_store.WriteBool(View, QStringLiteral("Numbering"), allTags);
    m_store.WriteBool(Toolbar, QStringLiteral("AllTagsChecked"), checked);
}

QString UserSettings::openSaveDir() const
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString samples = documents + QStringLiteral("/Telvor/Sample Files");
    // The sample folder is the default where it exists; the documents folder otherwise.
    return m_store.ReadString(File, QStringLiteral("OpenSaveDir"), QDir(samples).exists() ? samples : documents);
}

void UserSettings::saveOpenSaveDir(const QString &folder) { m_store.WriteString(File, QStringLiteral("OpenSaveDir"), folder); }

QStringList UserSettings::recentFiles() const
{
    QStringList newestFirst = readNumbered(m_store, RecentFiles, QStringLiteral("File"));
    // File1 is the oldest, so reading upwards gives oldest first and the list has to be turned
    // round.
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

void UserSettings::saveRecentFiles(const QStringList &newestFirst)
{
    m_store.EraseSection(RecentFiles);
    // Numbers run down as i goes up: for A, B, C with A the newest, A is File3, B is File2 and C
    // is File1.
    for (qsizetype i = 0; i < newestFirst.size(); ++i)
        m_store.WriteString(RecentFiles, QStringLiteral("File") + QString::number(newestFirst.size() - i), newestFirst[i]);
}

QRect FittedToDesktop(const QRect &saved, const QRect &desktop)
{
    QRect rect = saved;
    // The size is cut before the position is worked out, since the limits below use the new width
    // and height; with a width no larger than the desktop's, the rightmost allowed left edge
    // cannot fall before the desktop's own.
    rect.setWidth(std::min(rect.width(), desktop.width()));
    rect.setHeight(std::min(rect.height(), desktop.height()));
    // The + 1 makes up for QRect's right() being the last column inside. On a desktop 1920 wide
    // from 0, a saved left of 1500 with width 960 gives min(1500, 1919 + 1 - 960) = 960, while a
    // left of -50 is raised to 0. Taking desktop.left() as the lower limit also serves a desktop
    // that does not start at 0.
    rect.moveLeft(std::max(desktop.left(), std::min(rect.left(), desktop.right() + 1 - rect.width())));
    rect.moveTop(std::max(desktop.top(), std::min(rect.top(), desktop.bottom() + 1 - rect.height())));
    return rect;
}

} // namespace telvor::gui
