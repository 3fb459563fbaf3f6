// The photo facts library (../photoinfo.h): tags through exiv2, towns
// through libgeonames's offline list of the world's cities.
// GLib's headers name a member "signals", which Qt makes a keyword: first.
#include <geonames.h>

#include "pictures/photoinfo.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

#include <cmath>
#include <mutex>
#include <vector>

namespace {

// Reads up to the first NUL, so a field padded with NULs or blanks comes out as its words alone.
QString text(const std::string& value) { return QString::fromUtf8(value.c_str()).trimmed(); }

// Key must be the key type that belongs to Data, as each tag family has its own. A missing tag
// gives an empty string, which callers take as "try the next source".
template <class Data, class Key> QString tag(const Data& data, const char* name)
{
    const auto it = data.findKey(Key(name));
    return it == data.end() ? QString() : text(it->toString());
}

// "2023:06:03 14:05:09", as Exif writes a time, in the camera's own clock.
QDateTime exifTime(const QString& value)
{
    // Only the first 19 characters count, so anything after the seconds, such as a fraction, does
    // not spoil the match.
    QDateTime time = QDateTime::fromString(value.left(19), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    // A value whose clock part cannot be read still gives its day, at midnight.
    if (!time.isValid())
        time = QDateTime::fromString(value.left(10), QStringLiteral("yyyy:MM:dd"));
    return time;
}

// Degrees from Exif's three rationals (degrees, minutes, seconds) and the
// hemisphere's letter.
bool degrees(const Exiv2::ExifData& exif, const char* key, const char* refKey, const char* negative,
             double& out)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->count() < 3)
        return false;
    double value = 0, unit = 1;
    for (long i = 0; i < 3; ++i) {
        const Exiv2::Rational part = it->toRational(i);
        if (part.second == 0)
            return i > 0 && (out = value, true);
        // The unit grows from 1 to 60 to 3600: 45, 30 and 36 give 45 + 0.5 + 0.01 = 45.51 degrees.
        value += double(part.first) / part.second / unit;
        unit *= 60;
    }
    // Exif stores the three parts without a sign; the letter alone tells south or west. Without a
    // letter the value stays positive.
    if (tag<Exiv2::ExifData, Exiv2::ExifKey>(exif, refKey).startsWith(QLatin1String(negative), Qt::CaseInsensitive))
        value = -value;
    out = value;
    return std::isfinite(value);
}

// Keeps the index in the library's list instead of the names, which are fetched for the nearest
// town alone.
struct Town {
    double latitude, longitude;
    int index;
};

class Reader final : public PhotoInfo {
public:
    Reader()
    {
        // These three settings are global to Exiv2 and are made before the first file is opened.
        // The XMP parser's set-up is not thread-safe, so it belongs here, where it runs once, and
        // not in Read(). BMFF support lets Exiv2 open HEIF and AVIF containers.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
        Exiv2::enableBMFF(true);
    }

    PhotoFacts Read(const QString& path) override
    {
        // Declared outside the try block, so an exception midway keeps the fields already filled.
        PhotoFacts facts;
        const std::lock_guard lock(m_mutex);
        try {
            const auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
            if (!image.get())
                return facts;
            image->readMetadata();
            const Exiv2::ExifData& exif = image->exifData();
            const Exiv2::IptcData& iptc = image->iptcData();
            const Exiv2::XmpData& xmp = image->xmpData();
            using ExifTag = Exiv2::ExifKey;
            // From the moment of the shot to the file's last change: the first valid time wins.
            for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized", "Exif.Image.DateTime"}) {
                facts.taken = exifTime(tag<Exiv2::ExifData, ExifTag>(exif, key));
                if (facts.taken.isValid())
                    break;
            }
            if (!facts.taken.isValid())
                facts.taken = QDateTime::fromString(tag<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.exif.DateTimeOriginal"),
                                                    Qt::ISODate);
            facts.city = tag<Exiv2::IptcData, Exiv2::IptcKey>(iptc, "Iptc.Application2.City");
            facts.country = tag<Exiv2::IptcData, Exiv2::IptcKey>(iptc, "Iptc.Application2.CountryName");
            // City and country fall back to XMP separately, so one may come from IPTC and the
            // other from XMP.
            if (facts.city.isEmpty())
                facts.city = tag<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.photoshop.City");
            if (facts.country.isEmpty())
                facts.country = tag<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.photoshop.Country");
            // The longitude is read only once the latitude succeeded. The coordinates may hold
            // values even when this ends false, so hasPosition has to be checked before they are
            // used.
            facts.hasPosition = degrees(exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef", "S",
                                        facts.latitude) &&
                                degrees(exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef", "W",
                                        facts.longitude) &&
                                std::abs(facts.latitude) <= 90 && std::abs(facts.longitude) <= 180;
            bool ok = false;
            // Read as a double because XMP may write "4.0", which toInt() would refuse.
            int rating = tag<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.xmp.Rating").toDouble(&ok);
            // Exif is asked only when XMP holds no number: an XMP rating of -1 (rejected) stands
            // and ends as 0 stars.
            if (!ok)
                rating = tag<Exiv2::ExifData, ExifTag>(exif, "Exif.Image.Rating").toInt(&ok);
            facts.rating = ok && rating > 0 ? std::min(rating, 5) : 0;
        } catch (const std::exception&) {
            // No photo the library knows, or damaged tags: what was read stands.
        }
        return facts;
    }

    QString NearestTown(double latitude, double longitude) override
    {
        const std::lock_guard lock(m_mutex);
        // The list is copied on the first lookup and kept for later ones; the lock also covers
        // this filling.
        if (m_towns.empty()) {
            const int count = geonames_get_n_cities();
            m_towns.reserve(std::max(count, 0));
            for (int i = 0; i < count; ++i) {
                GeonamesCity* city = geonames_get_city(i);
                if (!city)
                    continue;
                m_towns.push_back({geonames_city_get_latitude(city), geonames_city_get_longitude(city), i});
                // The city is the caller's to free, and its coordinates are copied by now.
                geonames_city_free(city);
            }
        }
        // On a sphere of the Earth's radius; a town further than this is no
        // answer to "where" (a photo at sea, in the mountains).
        constexpr double kRadiusKm = 6371.0, kFarthestKm = 100.0;
        constexpr double kRadian = 3.14159265358979323846 / 180.0;
        const Town* nearest = nullptr;
        double best = 0;
        for (const Town& town : m_towns) {
            const double dLat = (town.latitude - latitude) * kRadian;
            const double dLon = (town.longitude - longitude) * kRadian;
            // The haversine term, from 0 at the same spot to 1 at the opposite side of the Earth.
            // The squared sines take care of the date line: longitudes 179.9 and -179.9 differ by
            // 359.8 degrees, yet give the same value as 0.2.
            const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                             std::cos(latitude * kRadian) * std::cos(town.latitude * kRadian) *
                                 std::sin(dLon / 2) * std::sin(dLon / 2);
            // The term grows with the distance, so comparing it spares a root and an arcsine for
            // each town.
            if (!nearest || a < best) {
                best = a;
                nearest = &town;
            }
        }
        // Rounding could lift the term just above 1, where asin() gives no number. One degree of
        // latitude is about 111 km, so a town a full degree north is already too far.
        if (!nearest || 2 * kRadiusKm * std::asin(std::sqrt(std::min(best, 1.0))) > kFarthestKm)
            return {};
        GeonamesCity* city = geonames_get_city(nearest->index);
        if (!city)
            return {};
        const QString name = QString::fromUtf8(geonames_city_get_name(city));
        const QString country = QString::fromUtf8(geonames_city_get_country(city));
        // Both names are copied into QStrings before the city that holds them is freed.
        geonames_city_free(city);
        return country.isEmpty() ? name : name + QStringLiteral(", ") + country;
    }

private:
    std::mutex m_mutex;
    std::vector<Town> m_towns;
};

} // namespace

// C linkage keeps the name unmangled; it must match LUMIFRAME_PHOTOINFO_ENTRY, by which the loader
// looks it up.
extern "C" Q_DECL_EXPORT PhotoInfo* lumiframe_photo_info()
{
    // Built on the first call and owned by the library: callers must not delete it.
    static Reader reader;
    return &reader;
}
