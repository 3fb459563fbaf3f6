#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The folders of a slide show, as it walks them: `root` first, then, with
// `subfolders`, every folder below it at any depth, depth first, a folder's
// subfolders in name order (letter case ignored). Hidden folders are left
// out as the desktop hides them; a folder that cannot be read has no
// pictures; a folder reached again through a symbolic link is walked once
// only (so a link loop ends), under its own name where it is also reached
// as itself. `visit` gets each folder's path within the root ("" for the
// root itself, "2019/june") and the names of its pictures in name order,
// possibly none; the walk stops when it returns false.
void WalkPictureFolders(const QString& root, bool subfolders,
                        const std::function<bool(const QString& relative, const QStringList& pictures)>& visit);
