#pragma once

#include <QFileDialog>
#include <QStringList>

#include <memory>

struct OpenFileRequest;

// The open-file dialog the programs show: the toolkit's own (the same on
// every desktop and under a bare X server), set up from the request. Each
// filter's description is shown exactly as given; its patterns match letter
// case freely, and "*.*" lists every file, names without a dot included.
std::unique_ptr<QFileDialog> MakeOpenFileDialog(const OpenFileRequest& request, QWidget* parent);

// The descriptions and patterns of a "|"-joined filter, in order. A missing
// last pattern counts as "*.*".
struct FileFilter {
    QString description;
    QStringList patterns;
};
QList<FileFilter> ParseFileFilter(const QString& filter);

// Whether a file name matches one of the patterns (letter case ignored; "*.*"
// and "*" match every name).
bool MatchesFilePatterns(const QString& fileName, const QStringList& patterns);
