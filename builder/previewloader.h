#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class ImageBox;
class PictureJob;
struct LoadedPicture;

// Fills the wizard's previews, each as large as fits with its proportions: a
// 24-megapixel photo is never held whole. A picture the user has just picked
// is loaded at once, so that a file that is none is answered there and then.
// A picture start-up restores is only checked at once (its header) and
// decoded off the window's thread (a PictureJob for each preview), so that
// the window opens without waiting for it; until it arrives the preview
// counts as holding it.
class PreviewLoader : public QObject {
    Q_OBJECT
public:
    explicit PreviewLoader(QObject* parent = nullptr);

    // Loads `fileName` into `preview` now; false, and the preview as it was,
    // when the file is no picture. A preview that already shows (or is
    // decoding) the same file, unchanged since, keeps what it has and is not
    // waited for.
    bool load(ImageBox* preview, const QString& fileName);
    // Reads the header now and the picture later; false when the header is
    // no picture. Should the picture then fail to decode, the preview is
    // left empty.
    bool loadLater(ImageBox* preview, const QString& fileName);
    // The preview shows a picture, or one is on its way.
    bool holdsPicture(const ImageBox* preview) const;
    // The file of the preview's picture (shown or on its way); empty when it
    // has none.
    QString fileOf(const ImageBox* preview) const;
    // Pictures are still on their way.
    bool busy() const;

private:
    struct Entry {
        QPointer<ImageBox> preview;
        QString file;
        // The file as it was read: a change since means it is read again.
        qint64 size = -1;
        QDateTime modified;
    };
    static void stamp(Entry& entry);
    bool unchangedSince(const Entry& entry, const QString& fileName) const;
    bool pending(const ImageBox* preview) const;
    PictureJob* jobFor(const ImageBox* preview);
    // Shows a finished decode.
    void deliver(const ImageBox* preview, const LoadedPicture& picture);

    QHash<const ImageBox*, Entry> m_entries;
    QHash<const ImageBox*, PictureJob*> m_jobs; // children
};
