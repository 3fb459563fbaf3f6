#include "previewloader.h"

#include "picturebox.h"
#include "pictureloader.h"

#include <QFileInfo>
#include <QMetaObject>

#include <atomic>

// One decode on the pool's thread. Its picture is written there before the
// delivery is posted, and read only by the delivery. `cancelled` stops a
// decode in a helper process once nobody waits for it.
struct PreviewLoader::Decode {
    LoadedPicture picture;
    std::atomic_bool cancelled{false};
};

PreviewLoader::PreviewLoader(QObject* parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

PreviewLoader::~PreviewLoader()
{
    for (Entry& entry : m_entries)
        if (entry.pending)
            entry.pending->cancelled = true;
    // The decodes post to this object: they must be over before it goes.
    m_pool.waitForDone();
}

void PreviewLoader::stamp(Entry& entry)
{
    const QFileInfo info(entry.file);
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
    stamp(loaded);
    PictureRequest request;
    request.scaledSize = preview->size();
    const LoadedPicture picture = LoadPicture(fileName, request);
    if (picture.isNull())
        return false;
    Entry& entry = m_entries[preview];
    if (entry.pending)
        entry.pending->cancelled = true;
    entry = loaded;
    preview->setPicture(picture);
    return true;
}

bool PreviewLoader::loadLater(ImageBox* preview, const QString& fileName)
{
    if (!PictureSize(fileName).isValid())
        return false;
    Entry& entry = m_entries[preview];
    if (entry.pending)
        entry.pending->cancelled = true;
    entry = Entry();
    entry.preview = preview;
    entry.file = fileName;
    stamp(entry);
    auto decode = std::make_shared<Decode>();
    entry.pending = decode;

    PictureRequest request;
    request.scaledSize = preview->size();
    const ImageBox* key = preview;
    m_pool.start([this, key, decode, fileName, request] {
        decode->picture = LoadPicture(fileName, request, &decode->cancelled);
        QMetaObject::invokeMethod(this, [this, key, decode] { deliver(key, decode); }, Qt::QueuedConnection);
    });
    return true;
}

void PreviewLoader::deliver(const ImageBox* key, const std::shared_ptr<Decode>& decode)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || it->pending != decode)
        return;
    it->pending.reset();
    ImageBox* preview = it->preview;
    if (!preview) {
        m_entries.erase(it);
        return;
    }
    if (decode->picture.isNull()) {
        it->file.clear();
        preview->clearPicture();
        return;
    }
    preview->setPicture(decode->picture);
}

bool PreviewLoader::holdsPicture(const ImageBox* preview) const
{
    const auto it = m_entries.constFind(preview);
    if (it != m_entries.constEnd() && it->pending)
        return true;
    return !preview->Picture().isNull();
}

QString PreviewLoader::fileOf(const ImageBox* preview) const
{
    const auto it = m_entries.constFind(preview);
    return it != m_entries.constEnd() && holdsPicture(preview) ? it->file : QString();
}

bool PreviewLoader::busy() const
{
    for (const Entry& entry : m_entries)
        if (entry.pending)
            return true;
    return false;
}
