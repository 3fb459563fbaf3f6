#include "picturefolders.h"

#include "mediakinds.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <vector>

void WalkPictureFolders(const QString& root, bool subfolders,
                        const std::function<bool(const QString& relative, const QStringList& pictures)>& visit)
{
    // The subfolders of a folder are pushed in reverse, so that the first
    // of them is walked next.
    struct Pending {
        QString path;     // absolute
        QString relative; // within the root
    };
    std::vector<Pending> pending{{root, QString()}};
    QSet<QString> walked{QFileInfo(root).canonicalFilePath()};
    while (!pending.empty()) {
        const Pending folder = std::move(pending.back());
        pending.pop_back();
        const QDir dir(folder.path);
        QStringList pictures = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        pictures.removeIf([](const QString& name) { return !IsPictureFileName(name); });
        if (!visit(folder.relative, pictures) || !subfolders)
            return;
        const QStringList below = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        // A folder reached both as itself and through a link here is taken
        // under its own name.
        std::vector<bool> taken(std::size_t(below.size()), false);
        for (const bool links : {false, true}) {
            for (qsizetype i = 0; i < below.size(); ++i) {
                const QFileInfo info(dir.filePath(below[i]));
                if (info.isSymLink() != links)
                    continue;
                const QString canonical = info.canonicalFilePath();
                if (canonical.isEmpty() || walked.contains(canonical))
                    continue;
                walked.insert(canonical);
                taken[std::size_t(i)] = true;
            }
        }
        for (qsizetype i = below.size() - 1; i >= 0; --i) {
            if (taken[std::size_t(i)])
                pending.push_back({dir.filePath(below[i]),
                                   folder.relative.isEmpty() ? below[i] : folder.relative + '/' + below[i]});
        }
    }
}
