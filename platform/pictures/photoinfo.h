#pragma once

#include <QDateTime>
#include <QString>

// What a photo says of itself, read from its tags (Exif, IPTC, XMP) by a
// library of its own, loaded the first time a program asks
// (PhotoInfoReader()), so that a slide show without captions or stars never
// loads the metadata library nor the towns of the world.
//
// Every call may be made on any thread; calls wait for each other.

struct PhotoFacts {
    QDateTime taken;      // when it was taken; invalid when its tags say nothing
    QString city;         // the place, from its own tags; empty when they name none
    QString country;
    bool hasPosition = false; // GPS
    double latitude = 0;      // degrees, north positive
    double longitude = 0;     // degrees, east positive
    int rating = 0;           // stars, 0 to 5 (0: none given, or rejected)
};

class PhotoInfo {
public:
    virtual ~PhotoInfo() = default;
    // The facts of the photo in `path`; all empty for a file without tags or
    // no photo.
    virtual PhotoFacts Read(const QString& path) = 0;
    // The nearest town to a position, with its country ("Lyon, France"), in
    // the user's language where its names hold it; empty when none is known.
    virtual QString NearestTown(double latitude, double longitude) = 0;
};

// The loaded library; null (and a warning, once) when it cannot be loaded.
PhotoInfo* PhotoInfoReader();

// The library's entry point, looked up by this name.
#define LUMIFRAME_PHOTOINFO_ENTRY "lumiframe_photo_info"
using PhotoInfoEntry = PhotoInfo* (*)();
