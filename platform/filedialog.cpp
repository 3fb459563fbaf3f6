/*
 * Turns a "|"-joined filter string into an open-file dialog that matches names without regard to
 * letter case. ParseFileFilter splits the string; the descriptions go to the dialog and the
 * patterns to a proxy model laid over its file list. Choosing a description hands its patterns to
 * the proxy, which asks MatchesFilePatterns about each file. A folder request returns before the
 * filters are set up. The caller owns the dialog and has to run it.
 */
#include "filedialog.h"

#include "uiservice.h"

#include <QFileSystemModel>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

// Takes the parts two at a time: "Text|*.txt;*.log|All" gives Text with two patterns and All with
// "*.*". An empty filter splits into one empty part, which ends the loop at once and gives an
// empty list.
QList<FileFilter> ParseFileFilter(const QString& filter)
{
    QList<FileFilter> filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        if (i == parts.size() - 1 && parts.at(i).isEmpty())
            break; // a trailing "|"
        const QString description = parts.at(i);
        const QString pattern = i + 1 < parts.size() ? parts.at(i + 1) : QStringLiteral("*.*");
        QStringList patterns;
        for (const QString& p : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << p.trimmed();
        if (patterns.isEmpty())
            patterns << QStringLiteral("*.*");
        filters.push_back({description, patterns});
    }
    return filters;
}

bool MatchesFilePatterns(const QString& fileName, const QStringList& patterns)
{
    for (const QString& pattern : patterns) {
        if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
            return true;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                                        pattern, QRegularExpression::UnanchoredWildcardConversion),
                                    QRegularExpression::CaseInsensitiveOption);
        // Anchored at both ends, the pattern has to cover the whole name: "*.txt" takes "A.TXT"
        // but not "a.txt.bak".
        const QRegularExpression anchored(QRegularExpression::anchoredPattern(re.pattern()),
                                          QRegularExpression::CaseInsensitiveOption);
        if (anchored.match(fileName).hasMatch())
            return true;
    }
    return false;
}

namespace {

// Lists folders and the files our patterns accept. The dialog's own model is
// told to grey out, not hide, what its exact-case patterns reject, so that
// every file reaches this filter, which decides alone.
class PatternProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setPatterns(const QStringList& patterns)
    {
        m_patterns = patterns;
        invalidateFilter();
    }

    // The file model disables files that its own exact-case patterns reject; switching the flags
    // back on lets the user pick what this filter let through.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return QSortFilterProxyModel::flags(index) | Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        // Folders pass whatever the patterns are, or the user could not browse into them.
        if (files->isDir(index))
            return true;
        return MatchesFilePatterns(files->fileName(index), m_patterns);
    }

private:
    QStringList m_patterns;
};

} // namespace

std::unique_ptr<QFileDialog> MakeOpenFileDialog(const OpenFileRequest& request, QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.title);
    // The proxy set below needs Qt's own dialog; a native one would not use it.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (request.folder) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        if (!request.initDir.trimmed().isEmpty())
            dialog->setDirectory(request.initDir);
        return dialog;
    }
    // A typed name need not exist: it is returned as typed.
    dialog->setFileMode(QFileDialog::AnyFile);

    const QList<FileFilter> filters = ParseFileFilter(request.filter);
    QStringList descriptions;
    for (const FileFilter& f : filters)
        descriptions << f.description;
    if (!descriptions.isEmpty())
        dialog->setNameFilters(descriptions);

    // The dialog owns the proxy. setProxyModel() gives it the dialog's file model as its source,
    // so sourceModel() has to be asked after that call.
    auto* proxy = new PatternProxy(dialog.get());
    dialog->setProxyModel(proxy);
    if (auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel()))
        files->setNameFilterDisables(true);
    auto usePatterns = [proxy, filters, descriptions](const QString& description) {
        const qsizetype at = descriptions.indexOf(description);
        proxy->setPatterns(at >= 0 ? filters.at(at).patterns : QStringList{QStringLiteral("*")});
    };
    QObject::connect(dialog.get(), &QFileDialog::filterSelected, proxy, usePatterns);

    if (!filters.isEmpty()) {
        // filterIndex counts from 1: with three filters, 3 picks entry 2, while 0 or 4 falls back
        // to entry 0.
        const int index = request.filterIndex >= 1 && request.filterIndex <= filters.size()
                              ? request.filterIndex - 1
                              : 0;
        dialog->selectNameFilter(descriptions.at(index));
        // filterSelected reports the user's choices, so the starting patterns are set by hand.
        usePatterns(descriptions.at(index));
    } else {
        usePatterns(QString());
    }
    if (!request.initDir.trimmed().isEmpty())
        dialog->setDirectory(request.initDir);
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    return dialog;
}
