#pragma once

#include "organize/SettingsStore.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

namespace telvor::gui {

// The user's own settings, kept between runs under the key "\Software\Telvor" of the settings
// store in registry mode (the platform's native settings of the user "Telvor"): where the window
// was, where the contents tree sits, the tag mode, the dialogs' folder, the recent files, and the
// find dialog's place and history. A missing value reads as its default.
//
// Ownership: it shares the platform settings object with any store that is switched to registry
// mode through `settings()` (the organize state kept at exit).
class UserSettings {
public:
    UserSettings();

    // The platform's settings for this user, as every registry-mode store of the program uses them.
    static std::shared_ptr<QSettings> open();
    std::shared_ptr<QSettings> settings() const { return m_settings; }
    // The store on "\Software\Telvor", for settings kept by other windows.
    TElIniFile &store() { return m_store; }

    // Window placement ("\View"): the saved rectangle, or an empty one when none was saved;
    // WindowState 0 normal, 1 minimized, 2 maximized.
    QRect windowRect() const;
    int windowState() const;
    bool hasWindowState() const;
    void saveWindow(const QRect &rect, int state);

    // The Organize window's placement and page ("\OrganizePages"): each part only when it was saved;
    // the position counts only where a window state was saved with it.
    struct OrganizePlacement {
        std::optional<QPoint> position;
        std::optional<QSize> size;
        std::optional<int> state;
        std::optional<int> page;
    };
    OrganizePlacement organizePlacement() const;
    // The state and page are always written, the rectangle only for a window in its normal state.
    void saveOrganizePlacement(const std::optional<QRect> &normalRect, int state, int page);

    // Where the contents tree sits ("\View"): above the report ("TBorLR" 1) or at its left (any
    // other value, 2 by default), with the height it has above ("TBTreeHeight") and the width it has
    // at the left ("LRTreeWidth"; the default differs between start-up and the tiling commands).
    bool treeOnTop() const;
    void saveTreeOnTop(bool onTop);
    int treeHeight() const;
    void saveTreeHeight(int height);
    int treeWidth(int defaultWidth) const;
    void saveTreeWidth(int width);

    // Where the find dialog was ("\View" "FindLeft", "FindTop"); (−1, −1) when never placed.
    QPoint findPosition() const;
    void saveFindPosition(const QPoint &at);

    // The find history, newest first ("\FindHistory" "String"+n, the newest with n = 1).
    QStringList findHistory() const;
    void saveFindHistory(const QStringList &newestFirst);

    // The tag mode: the all-tags flag ("\View" "Numbering") and the command's check state
    // ("\Toolbar" "AllTagsChecked"), both true unless saved otherwise.
    bool allTags() const;
    bool allTagsChecked() const;
    void saveTagMode(bool allTags, bool checked);

    // The open and save dialogs' folder ("\File" "OpenSaveDir").
    QString openSaveDir() const;
    void saveOpenSaveDir(const QString &folder);

    // The recent files, newest first ("\RecentFiles" "File"+n, the newest with the highest n).
    QStringList recentFiles() const;
    void saveRecentFiles(const QStringList &newestFirst);

private:
    std::shared_ptr<QSettings> m_settings;
    TElIniFile m_store;
};

// A saved window rectangle made to fit the desktop: no wider or taller, its right and bottom edges on it.
QRect FittedToDesktop(const QRect &saved, const QRect &desktop);

} // namespace telvor::gui
