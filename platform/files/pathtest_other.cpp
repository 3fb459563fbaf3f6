/*
 * Answers the same questions from Windows file attributes: one lookup for a file, a search that
 * ends at the first match for a folder. Hidden and system entries count as absent, and the error
 * code separates a missing path from one that could not be examined.
 */
#include "files/system.h"

#include <QDir>

#include <windows.h>

namespace {

// The errors that mean "not there" rather than "could not look".
bool meansMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY;
}

constexpr DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

} // namespace

PathTest TestOrdinaryFile(const QString& path)
{
    if (path.isEmpty())
        return PathTest::Missing;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return meansMissing(::GetLastError()) ? PathTest::Missing : PathTest::Failed;
    // One mask turns away folders as well as hidden and system files.
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | kHiddenOrSystem))
        return PathTest::Missing;
    return PathTest::Found;
}

PathTest TestFolderHoldsFiles(const QString& folder, bool orFolders)
{
    if (folder.isEmpty())
        return PathTest::Missing;
    QString pattern = QDir::toNativeSeparators(folder);
    // A drive's root such as "C:\" already ends in the separator; "C:\Pictures" needs one before
    // the pattern.
    if (!pattern.endsWith(QLatin1Char('\\')))
        pattern += QLatin1Char('\\');
    // Windows matches "*.*" with every name, those without a dot included.
    pattern += QStringLiteral("*.*");
    WIN32_FIND_DATAW found {};
    HANDLE search = ::FindFirstFileW(pattern.toStdWString().c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || meansMissing(error) ? PathTest::Missing
                                                                     : PathTest::Failed;
    }
    PathTest result = PathTest::Missing;
    do {
        // "." and ".." come up in the search as folders; counted, they would make an empty folder
        // seem to hold one when `orFolders` is set.
        const bool dots = found.cFileName[0] == L'.';
        const bool folderFound = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !dots;
        if (!(found.dwFileAttributes & kHiddenOrSystem) &&
            (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (orFolders && folderFound))) {
            result = PathTest::Found;
            break;
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return result;
}
