/*
 * Puts pictures into preview boxes, decoded to fit the box, either at once (load) or through a job
 * whose result comes back to deliver (loadLater). m_entries remembers for each preview the file
 * with its size and time, and m_jobs the one job it reuses. A preview counts as holding a picture
 * while its job is busy, so fileOf and load treat a picture on its way like one shown.
 */
#include "previewloader.h"

#include "pictures/picturebox.h"
#include "pictures/picturejob.h"
#include "pictures/pictureloader.h"

#include <QFileInfo>

PreviewLoader::PreviewLoader(QObject* parent) : QObject(parent) {}

void PreviewLoader::stamp(Entry& entry)
{
    const QFileInfo info(entry.file);
    // -1 marks a file that was not there; unchangedSince refuses such an entry, so the file is
    // read again.
    entry.size = info.exists() ? info.size() : -1;
    entry.modified = info.lastModified();
}

bool PreviewLoader::unchangedSince(const Entry& entry, const QString& fileName) const
{
    if (fileName.isEmpty() || entry.file != fileName || entry.size < 0)
        return false;
    const QFileInfo info(fileName);
    return info.exists() && info.size() == entry.size && info.lastModified() == entry.modified;
}

bool PreviewLoader::pending(const ImageBox* preview) const
{
    const PictureJob* job = m_jobs.value(preview);
    return job && job->isBusy();
}

PictureJob* PreviewLoader::jobFor(const ImageBox* preview)
{
    PictureJob*& job = m_jobs[preview];
    if (!job)
        job = new PictureJob(this);
    return job;
}

namespace {

// A preview shows the whole picture with its proportions, as large as its box
// allows: only that many pixels are decoded.
QSize FittedSize(QSize picture, QSize box)
{
    if (!picture.isValid() || picture.isEmpty())
        return box;
    // A 6000 x 4000 picture in a 300 x 300 box gives 300 x 200. A 10000 x 10 one in 100 x 100
    // would come out 100 x 0, so each side is kept at 1 or more.
    return picture.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace

bool PreviewLoader::load(ImageBox* preview, const QString& fileName)
{
    // A picture on its way from the same file counts as loaded: its header
    // was read when it was sent for.
    const auto known = m_entries.constFind(preview);
    if (known != m_entries.constEnd() && unchangedSince(*known, fileName) && holdsPicture(preview))
        return true;
    Entry loaded;
    loaded.preview = preview;
    loaded.file = fileName;
    // Stamped before the decode: a file changed meanwhile no longer matches and is read again next
    // time.
    stamp(loaded);
    PictureRequest request;
    request.scaledSize = FittedSize(PictureSize(fileName), preview->size());
    const LoadedPicture picture = LoadPicture(fileName, request);
    // Nothing has been changed yet, so the entry, the picture and a decode on its way stay as they
    // were.
    if (picture.isNull())
        return false;
    if (PictureJob* job = m_jobs.value(preview))
        job->cancel(); // the picture on its way is no longer wanted
    m_entries[preview] = loaded;
    preview->setPicture(picture);
    return true;
}

bool PreviewLoader::loadLater(ImageBox* preview, const QString& fileName)
{
    const QSize pictureSize = PictureSize(fileName);
    if (!pictureSize.isValid())
        return false;
    Entry entry;
    entry.preview = preview;
    entry.file = fileName;
    stamp(entry);
    m_entries[preview] = entry;

    PictureRequest request;
    request.scaledSize = FittedSize(pictureSize, preview->size());
    const ImageBox* key = preview;
    // Starting again drops a decode still running for this preview.
    jobFor(preview)->start<LoadedPicture>(
        [fileName, request](const PictureJob::Cancelled& cancelled) {
            return LoadPicture(fileName, request, &cancelled);
        },
        [this, key](LoadedPicture picture) { deliver(key, picture); });
    return true;
}

void PreviewLoader::deliver(const ImageBox* key, const LoadedPicture& picture)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return;
    // The key may be the address of a box already gone; the QPointer tells, so the key is not
    // dereferenced here.
    ImageBox* preview = it->preview;
    if (!preview) {
        m_entries.erase(it);
        return;
    }
    if (picture.isNull()) {
        // With the name forgotten, a later load of the same file reads it again.
        it->file.clear();
        preview->clearPicture();
        return;
    }
    preview->setPicture(picture);
}

bool PreviewLoader::holdsPicture(const ImageBox* preview) const
{
    return pending(preview) || !preview->Picture().isNull();
}

QString PreviewLoader::fileOf(const ImageBox* preview) const
{
    const auto it = m_entries.constFind(preview);
    return it != m_entries.constEnd() && holdsPicture(preview) ? it->file : QString();
}

bool PreviewLoader::busy() const
{
    for (const PictureJob* job : m_jobs)
        if (job->isBusy())
            return true;
    return false;
}
