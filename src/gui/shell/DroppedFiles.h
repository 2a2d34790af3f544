#pragma once

#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace telvor::gui {

// The local files of a drop from the desktop, in the order dropped; other addresses are left out.
inline QStringList DroppedFiles(const QMimeData *data)
{
    QStringList files;
    if (!data)
        return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

} // namespace telvor::gui
